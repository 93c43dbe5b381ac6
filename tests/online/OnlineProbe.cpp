// Looks at the running programs of the online end-to-end test from outside.
// A program is named by a screen point inside its main window.
//   online_probe count SECONDS N      waits until N main windows exist; prints "windows <n>"
//   online_probe view X Y             the game view's client area: "view <x> <y> <w> <h>"
//   online_probe rect X Y ID          control ID of the side panel: "rect <x> <y> <w> <h>"
//   online_probe text X Y ID          the control's text (in the program's code page, GBK)
//   online_probe box SECONDS X Y ID   waits for a message box (or dialog) of that program; prints
//                                     "box <text>" (GBK) and clicks its button ID (BM_CLICK), none for 0
//   online_probe settext X Y ID FILE  WM_SETTEXT of the file's bytes (GBK) to the control
//   online_probe menu SECONDS         waits for a popup menu on the screen; prints "menu"
//   online_probe syscommand X Y CMD   posts WM_SYSCOMMAND CMD to that program's main window
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "GameViewFinder.h"
#include "RemoteMemory.h"

namespace {

BOOL CALLBACK CountMain(HWND wnd, LPARAM param) {
    char cls[64] = {};
    GetClassNameA(wnd, cls, sizeof cls);
    if (!std::strcmp(cls, testing_support::kMainWindowClass) && IsWindowVisible(wnd)) ++*reinterpret_cast<int*>(param);
    return TRUE;
}

int Count(int seconds, int want) {
    int n = 0;
    for (int i = 0; i < seconds * 10; ++i) {
        n = 0;
        EnumWindows(CountMain, reinterpret_cast<LPARAM>(&n));
        if (n == want) break;
        Sleep(100);
    }
    std::printf("windows %d\n", n);
    return n == want ? 0 : 1;
}

HWND MainAt(int x, int y) {
    POINT p = {x, y};
    HWND w = WindowFromPoint(p);
    return w ? GetAncestor(w, GA_ROOT) : nullptr;
}

struct Find {
    int id;
    HWND found;
};

BOOL CALLBACK FindId(HWND wnd, LPARAM param) {
    Find* f = reinterpret_cast<Find*>(param);
    if (GetDlgCtrlID(wnd) == f->id && !f->found) f->found = wnd;
    return TRUE;
}

void PrintClient(const char* what, HWND w) {
    RECT c;
    GetClientRect(w, &c);
    POINT origin = {0, 0};
    ClientToScreen(w, &origin);
    std::printf("%s %ld %ld %ld %ld\n", what, origin.x, origin.y, c.right, c.bottom);
}

struct BoxSearch {
    POINT at;
    HWND found;
};

// A message box: a visible dialog whose owner is a main window holding the point.
BOOL CALLBACK FindBox(HWND wnd, LPARAM param) {
    BoxSearch* s = reinterpret_cast<BoxSearch*>(param);
    char cls[64] = {};
    GetClassNameA(wnd, cls, sizeof cls);
    HWND owner = GetWindow(wnd, GW_OWNER);
    if (std::strcmp(cls, "#32770") != 0 || !IsWindowVisible(wnd) || !owner) return TRUE;
    GetClassNameA(owner, cls, sizeof cls);
    RECT r;
    GetWindowRect(owner, &r);
    if (std::strcmp(cls, testing_support::kMainWindowClass) == 0 && PtInRect(&r, s->at)) {
        s->found = wnd;
        return FALSE;
    }
    return TRUE;
}

int AnswerBox(int seconds, int x, int y, int id) {
    BoxSearch s = {{x, y}, nullptr};
    for (int i = 0; i < seconds * 10 && !s.found; ++i) {
        EnumWindows(FindBox, reinterpret_cast<LPARAM>(&s));
        if (!s.found) Sleep(100);
    }
    if (!s.found) return std::printf("no box\n"), 1;
    char text[512] = {};
    GetDlgItemTextA(s.found, 0xFFFF, text, sizeof text);
    std::printf("box %s\n", text);
    if (id == 0) return 0;
    HWND button = GetDlgItem(s.found, id);
    if (!button) return std::printf("no button\n"), 1;
    SendMessageA(button, BM_CLICK, 0, 0);
    return 0;
}

BOOL CALLBACK FindMenu(HWND wnd, LPARAM param) {
    char cls[64] = {};
    GetClassNameA(wnd, cls, sizeof cls);
    if (std::strcmp(cls, "#32768") != 0 || !IsWindowVisible(wnd)) return TRUE;
    *reinterpret_cast<HWND*>(param) = wnd;
    return FALSE;
}

int WaitMenu(int seconds) {
    HWND menu = nullptr;
    for (int i = 0; i < seconds * 10 && !menu; ++i) {
        EnumWindows(FindMenu, reinterpret_cast<LPARAM>(&menu));
        if (!menu) Sleep(100);
    }
    std::printf(menu ? "menu\n" : "no menu\n");
    return menu ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && !std::strcmp(argv[1], "count")) return Count(std::atoi(argv[2]), std::atoi(argv[3]));
    if (argc >= 6 && !std::strcmp(argv[1], "box"))
        return AnswerBox(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]));
    if (argc >= 3 && !std::strcmp(argv[1], "menu")) return WaitMenu(std::atoi(argv[2]));
    if (argc < 4) {
        std::fprintf(stderr, "usage: online_probe count SECONDS N | view X Y | rect X Y ID | text X Y ID | "
                             "box SECONDS X Y ID | settext X Y ID FILE | menu SECONDS | syscommand X Y CMD\n");
        return 2;
    }
    HWND main = MainAt(std::atoi(argv[2]), std::atoi(argv[3]));
    char cls[64] = {};
    if (main) GetClassNameA(main, cls, sizeof cls);
    if (!main || std::strcmp(cls, testing_support::kMainWindowClass) != 0) {
        std::printf("no window\n");
        return 1;
    }
    if (!std::strcmp(argv[1], "syscommand") && argc >= 5) {
        PostMessageA(main, WM_SYSCOMMAND, static_cast<WPARAM>(std::atoi(argv[4])), 0);
        return 0;
    }
    if (!std::strcmp(argv[1], "view")) {
        HWND view = testing_support::FindGameView(main);
        if (!view) return std::printf("no view\n"), 1;
        PrintClient("view", view);
        return 0;
    }
    if (argc < 5) return 2;
    Find f = {std::atoi(argv[4]), nullptr};
    EnumChildWindows(main, FindId, reinterpret_cast<LPARAM>(&f));
    if (!f.found) return std::printf("no control\n"), 1;
    if (!std::strcmp(argv[1], "rect")) {
        RECT r;
        GetWindowRect(f.found, &r);
        std::printf("rect %ld %ld %ld %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
        return 0;
    }
    if (!std::strcmp(argv[1], "settext") && argc >= 6) {
        std::ifstream in(argv[5], std::ios::binary);
        if (!in) return std::printf("no file\n"), 1;
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        LRESULT ok = SendMessageA(f.found, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
        std::printf("settext %d %u\n", static_cast<int>(ok), static_cast<unsigned>(text.size()));
        return ok ? 0 : 1;
    }
    if (!std::strcmp(argv[1], "text")) {
        char cls[64] = {};
        GetClassNameA(f.found, cls, sizeof cls);
        std::string text;
        if (!std::strncmp(cls, "RichEdit", 8)) {
            text = RichEditText(f.found);
        } else {
            LRESULT n = SendMessageA(f.found, WM_GETTEXTLENGTH, 0, 0);
            text.assign(static_cast<size_t>(n) + 1, '\0');
            SendMessageA(f.found, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0]));
            text.resize(std::strlen(text.c_str()));
        }
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::printf("\n");
        return 0;
    }
    return 2;
}
