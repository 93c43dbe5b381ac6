// Looks at the running program from outside for the end-to-end test:
//   play_probe view SECONDS   waits for the main window; prints
//                             "view <x> <y> <w> <h>", the game view's client
//                             area in screen coordinates
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct Leftmost {
    HWND found = nullptr;
    LONG left = 0;
};

// The game view is the leftmost dialog-class pane inside the main window.
BOOL CALLBACK FindView(HWND wnd, LPARAM param) {
    char cls[64] = {};
    GetClassNameA(wnd, cls, sizeof cls);
    if (std::strcmp(cls, "#32770") != 0)
        return TRUE;
    RECT r;
    GetWindowRect(wnd, &r);
    Leftmost* best = reinterpret_cast<Leftmost*>(param);
    if (!best->found || r.left < best->left) {
        best->found = wnd;
        best->left = r.left;
    }
    return TRUE;
}

int View(int seconds) {
    for (int i = 0; i < seconds * 10; ++i) {
        if (HWND main = FindWindowA("Tessmark.Class", nullptr)) {
            Leftmost view;
            EnumChildWindows(main, FindView, reinterpret_cast<LPARAM>(&view));
            if (view.found) {
                RECT c;
                GetClientRect(view.found, &c);
                POINT origin = {0, 0};
                ClientToScreen(view.found, &origin);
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
