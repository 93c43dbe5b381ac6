// The program's entry: the framework runs the application object theApp.
#include "Framework.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR cmdLine, int show) {
    return AfxWinMain(instance, previous, cmdLine, show);
}
