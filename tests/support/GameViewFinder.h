// Finds the game view of a running program from outside (the probes of the
// end-to-end tests): the leftmost dialog-class pane inside the main window.
#pragma once

#include <windows.h>

#include <cstring>

namespace testing_support {

const char kMainWindowClass[] = "Tessmark.Class";

struct LeftmostPane {
    HWND found = nullptr;
    LONG left = 0;
};

inline BOOL CALLBACK KeepLeftmostPane(HWND wnd, LPARAM param) {
    char cls[64] = {};
    GetClassNameA(wnd, cls, sizeof cls);
    if (std::strcmp(cls, "#32770") != 0) return TRUE;
    RECT r;
    GetWindowRect(wnd, &r);
    LeftmostPane* best = reinterpret_cast<LeftmostPane*>(param);
    if (!best->found || r.left < best->left) {
        best->found = wnd;
        best->left = r.left;
    }
    return TRUE;
}

inline HWND FindGameView(HWND main) {
    LeftmostPane best;
    EnumChildWindows(main, KeepLeftmostPane, reinterpret_cast<LPARAM>(&best));
    return best.found;
}

}  // namespace testing_support
