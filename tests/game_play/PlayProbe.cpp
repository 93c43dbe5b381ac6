// Looks at the running program from outside for the end-to-end test:
//   play_probe view SECONDS   waits for the main window; prints
//                             "view <x> <y> <w> <h>", the game view's client
//                             area in screen coordinates
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "GameViewFinder.h"

namespace {

int View(int seconds) {
    for (int i = 0; i < seconds * 10; ++i) {
        if (HWND main = FindWindowA(testing_support::kMainWindowClass, nullptr)) {
            if (HWND view = testing_support::FindGameView(main)) {
                RECT c;
                GetClientRect(view, &c);
                POINT origin = {0, 0};
                ClientToScreen(view, &origin);
                std::printf("view %ld %ld %ld %ld\n", origin.x, origin.y, c.right, c.bottom);
                return 0;
            }
        }
        Sleep(100);
    }
    std::printf("no view\n");
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && !std::strcmp(argv[1], "view"))
        return View(std::atoi(argv[2]));
    std::fprintf(stderr, "usage: play_probe view SECONDS\n");
    return 2;
}
