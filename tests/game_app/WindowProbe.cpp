// Looks at the windows of a running Brevant.exe for the end-to-end test:
//   probe title SECONDS        waits for the main window; prints "title <text>"
//   probe boxes N SECONDS      answers up to N message boxes with OK; prints
//                              "box <caption>|<text>" for each, then "boxes <n>"
//   probe close SECONDS        asks the main window to close; "closed" once it is gone
//   probe about                opens About through the system menu; prints the
//                              menu item, then "about <caption>|<1001>|<1006>|<1007>"
//   probe shrink W H           sizes the main window to W x H; prints
//                              "frame <w> <h> splitter <w> view <w>"
//   probe drag X               drags the splitter's bar to client x X; prints
//                              "view <w> side <w> client <w>"
//   probe frame                prints "frame <x> <y> <w> <h> want <w> <h>", the
//                              main window's rectangle and the size it starts with
//   probe quiet SECONDS        prints "window <class>|<text>" for any window of
//                              the program that shows within the time, else "quiet"
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

namespace {

const char kMainClass[] = "Tessmark.Class";

std::string Text(HWND w) {
    char buffer[1024] = {};
    GetWindowTextA(w, buffer, sizeof buffer);
    return buffer;
}

std::string ClassOf(HWND w) {
    char buffer[256] = {};
    GetClassNameA(w, buffer, sizeof buffer);
    return buffer;
}

struct Found {
    std::set<HWND>* seen;
    HWND box;
};

BOOL CALLBACK FindBox(HWND w, LPARAM lp) {
    Found* f = reinterpret_cast<Found*>(lp);
    if (IsWindowVisible(w) && ClassOf(w) == "#32770" && !f->seen->count(w)) {
        f->box = w;
        return FALSE;
    }
    return TRUE;
}

struct Shown {
    HWND wnd;
};

BOOL CALLBACK FindShown(HWND w, LPARAM lp) {
    std::string cls = ClassOf(w);
    if (IsWindowVisible(w) && (cls == kMainClass || cls == "#32770")) {
        reinterpret_cast<Shown*>(lp)->wnd = w;
        return FALSE;
    }
    return TRUE;
}

int Title(int seconds) {
    for (DWORD start = GetTickCount(); GetTickCount() - start < static_cast<DWORD>(seconds) * 1000; Sleep(100)) {
        HWND main = FindWindowA(kMainClass, nullptr);
        if (main && IsWindowVisible(main)) {
            std::printf("title %s\n", Text(main).c_str());
            return 0;
        }
    }
    std::printf("no main window\n");
    return 1;
}

int Boxes(int wanted, int seconds) {
    std::set<HWND> seen;
    int answered = 0;
    for (DWORD start = GetTickCount();
         answered < wanted && GetTickCount() - start < static_cast<DWORD>(seconds) * 1000; Sleep(100)) {
        Found f = {&seen, nullptr};
        EnumWindows(&FindBox, reinterpret_cast<LPARAM>(&f));
        if (!f.box) continue;
        Sleep(200);  // let the box finish drawing its text
        char text[1024] = {};
        GetDlgItemTextA(f.box, 0xFFFF, text, sizeof text);
        std::printf("box %s|%s\n", Text(f.box).c_str(), text);
        std::fflush(stdout);
        seen.insert(f.box);
        PostMessageA(f.box, WM_COMMAND, IDOK, 0);
        ++answered;
    }
    std::printf("boxes %d\n", answered);
    return 0;
}

int Close(int seconds) {
    HWND main = FindWindowA(kMainClass, nullptr);
    if (!main) {
        std::printf("no main window\n");
        return 1;
    }
    PostMessageA(main, WM_CLOSE, 0, 0);
    for (DWORD start = GetTickCount(); GetTickCount() - start < static_cast<DWORD>(seconds) * 1000; Sleep(100)) {
        if (!IsWindow(main)) {
            std::printf("closed\n");
            return 0;
        }
    }
    std::printf("still open\n");
    return 1;
}

HWND WaitForOwnedBox(HWND owner, int seconds) {
    for (DWORD start = GetTickCount(); GetTickCount() - start < static_cast<DWORD>(seconds) * 1000; Sleep(100)) {
        for (HWND w = FindWindowA("#32770", nullptr); w; w = FindWindowExA(nullptr, w, "#32770", nullptr))
            if (IsWindowVisible(w) && GetWindow(w, GW_OWNER) == owner) return w;
    }
    return nullptr;
}

std::string ItemText(HWND dlg, int id) {
    char text[1024] = {};
    GetDlgItemTextA(dlg, id, text, sizeof text);
    return text;
}

int About() {
    HWND main = FindWindowA(kMainClass, nullptr);
    if (!main) {
        std::printf("no main window\n");
        return 1;
    }
    char item[256] = {};
    GetMenuStringA(GetSystemMenu(main, FALSE), 106, item, sizeof item, MF_BYCOMMAND);
    std::printf("menu %s\n", item);
    // Other bits with the command are not the About command.
    PostMessageA(main, WM_SYSCOMMAND, 106 | 0x8000, 0);
    if (HWND stray = WaitForOwnedBox(main, 2)) {
        std::printf("opened by 106|0x8000: %s\n", Text(stray).c_str());
        PostMessageA(stray, WM_COMMAND, IDOK, 0);
        Sleep(500);
    }
    PostMessageA(main, WM_SYSCOMMAND, 106, 0);
    HWND dlg = WaitForOwnedBox(main, 10);
    if (!dlg) {
        std::printf("no about dialog\n");
        return 1;
    }
    Sleep(200);
    std::printf("about %s|%s|%s|%s\n", Text(dlg).c_str(), ItemText(dlg, 1001).c_str(), ItemText(dlg, 1006).c_str(),
                ItemText(dlg, 1007).c_str());
    PostMessageA(dlg, WM_COMMAND, IDOK, 0);
    for (int i = 0; i < 50 && IsWindow(dlg); ++i) Sleep(100);
    std::printf(IsWindow(dlg) ? "about stays\n" : "about closed\n");
    return 0;
}

int Shrink(int width, int height) {
    HWND main = FindWindowA(kMainClass, nullptr);
    if (!main) {
        std::printf("no main window\n");
        return 1;
    }
    SetWindowPos(main, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
    Sleep(500);
    RECT frame, splitter = {}, view = {};
    GetWindowRect(main, &frame);
    HWND split = GetDlgItem(main, 0xE900);
    if (split) {
        GetWindowRect(split, &splitter);
        GetWindowRect(GetDlgItem(split, 0xE900), &view);
    }
    std::printf("frame %ld %ld splitter %ld view %ld\n", frame.right - frame.left, frame.bottom - frame.top,
                splitter.right - splitter.left, view.right - view.left);
    return 0;
}

int Drag(int to) {
    HWND main = FindWindowA(kMainClass, nullptr);
    HWND split = main ? GetDlgItem(main, 0xE900) : nullptr;
    HWND view = split ? GetDlgItem(split, 0xE900) : nullptr;
    HWND side = split ? GetDlgItem(split, 0xE901) : nullptr;
    if (!view || !side) {
        std::printf("no panes\n");
        return 1;
    }
    RECT v, client;
    GetWindowRect(view, &v);
    POINT bar = {v.right + 2, v.top + 100};
    ScreenToClient(split, &bar);
    // Sent, not posted: each is handled before the next, as a real drag would be.
    SendMessageA(split, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(bar.x, bar.y));
    SendMessageA(split, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to, bar.y));
    SendMessageA(split, WM_LBUTTONUP, 0, MAKELPARAM(to, bar.y));
    Sleep(300);
    RECT s;
    GetWindowRect(view, &v);
    GetWindowRect(side, &s);
    GetClientRect(split, &client);
    std::printf("view %ld side %ld client %ld\n", v.right - v.left, s.right - s.left, client.right);
    return 0;
}

int Frame() {
    HWND main = FindWindowA(kMainClass, nullptr);
    if (!main) {
        std::printf("no main window\n");
        return 1;
    }
    RECT r;
    GetWindowRect(main, &r);
    int w = GetSystemMetrics(SM_CXMAXIMIZED) - GetSystemMetrics(SM_CXEDGE) - GetSystemMetrics(SM_CXFIXEDFRAME) -
            GetSystemMetrics(SM_CXBORDER);
    int h = GetSystemMetrics(SM_CYMAXIMIZED) - GetSystemMetrics(SM_CYEDGE) - GetSystemMetrics(SM_CYFIXEDFRAME);
    // Windows keeps a new window within the largest tracking size.
    if (w > GetSystemMetrics(SM_CXMAXTRACK)) w = GetSystemMetrics(SM_CXMAXTRACK);
    if (h > GetSystemMetrics(SM_CYMAXTRACK)) h = GetSystemMetrics(SM_CYMAXTRACK);
    std::printf("frame %ld %ld %ld %ld want %d %d\n", r.left, r.top, r.right - r.left, r.bottom - r.top, w, h);
    return 0;
}

int Quiet(int seconds) {
    for (DWORD start = GetTickCount(); GetTickCount() - start < static_cast<DWORD>(seconds) * 1000; Sleep(50)) {
        Shown s = {nullptr};
        EnumWindows(&FindShown, reinterpret_cast<LPARAM>(&s));
        if (s.wnd) {
            std::printf("window %s|%s\n", ClassOf(s.wnd).c_str(), Text(s.wnd).c_str());
            return 0;
        }
    }
    std::printf("quiet\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && !std::strcmp(argv[1], "title")) return Title(std::atoi(argv[2]));
    if (argc >= 4 && !std::strcmp(argv[1], "boxes")) return Boxes(std::atoi(argv[2]), std::atoi(argv[3]));
    if (argc >= 3 && !std::strcmp(argv[1], "close")) return Close(std::atoi(argv[2]));
    if (argc >= 2 && !std::strcmp(argv[1], "about")) return About();
    if (argc >= 4 && !std::strcmp(argv[1], "shrink")) return Shrink(std::atoi(argv[2]), std::atoi(argv[3]));
    if (argc >= 2 && !std::strcmp(argv[1], "frame")) return Frame();
    if (argc >= 3 && !std::strcmp(argv[1], "drag")) return Drag(std::atoi(argv[2]));
    if (argc >= 3 && !std::strcmp(argv[1], "quiet")) return Quiet(std::atoi(argv[2]));
    std::fprintf(stderr, "usage: probe title S | boxes N S | close S | about | frame | drag X | shrink W H | quiet S\n");
    return 2;
}
