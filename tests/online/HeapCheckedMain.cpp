// Brevant as the lifetime tests run it: the program's own entry, then every
// heap of the process validated before it exits (under Wine a write into a
// freed block shows only then). A damaged heap is traced and the exit code
// becomes 3.
#include "Framework.h"
#include "HeapCheck.h"

#include <string>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR cmdLine, int show) {
    int code = AfxWinMain(instance, previous, cmdLine, show);
    std::string damaged = testing_support::DamagedHeaps();
    ::OutputDebugStringA(damaged.empty() ? "heaps valid at exit\n" : ("heaps damaged at exit: " + damaged).c_str());
    return damaged.empty() ? code : 3;
}
