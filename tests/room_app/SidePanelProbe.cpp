// Looks at the side panel of a running Brevant.exe for its end-to-end test:
//   probe main SECONDS        waits for the main window; "main <w> <h>"
//   probe controls            "control <id> <class> <visible> <x> <y> <w> <h>" for every
//                             control of the side panel (relative to the panel), then "panel <w> <h>"
//   probe rows                "row <i> <cell0>|<cell1>|...|<cell4>" for every row of the user list
//   probe output              the chat output's text, one "line <text>" per line
//   probe colour TEXT         "colour <RRGGBB>" of the first character of TEXT in the chat output
//   probe focus               "focus <id>": the control of the panel that has the keyboard, "focus table"
//                             for the game view, "focus none" for anything else
//   probe dialog SECONDS      "dialog <caption>" once a dialog of the program shows, else "no dialog"
//   probe where ID...         "where <x> <y> <w> <h>" per ID: the control's rectangle on the screen
//   probe close SECONDS       asks the main window to close; "closed" once it is gone
//   probe target              "target <index> <text>": the talk-target combo's selection
//   probe row I               "row <x> <y>": the screen point in the middle of the user list's row I
//   probe menu SECONDS        "menu shown" once a popup menu is on the screen, else "no menu"
//   probe headings            "heading <i> <x> <y> <w> <h>": the screen rectangle of each of the
//                             user list's column headings
//   probe print ID FILE       "print <x> <y> <w> <h>": the control's client area on the screen; the
//                             control's own rendering of it (WM_PRINTCLIENT) goes to FILE (PPM)
//   probe scroll              "scroll <first> <last> <text end> <min> <max> <page> <pos>": the chat
//                             output's visible lines, the line of its text's end, its scroll bar
//   probe minimise SECONDS    minimises the main window (its system command); "iconic 1" once it is
//   probe restore SECONDS     restores it; "iconic 0" once it is no longer minimised
//   probe dialogrect          "dialogrect <x> <y> <w> <h>": the program's shown dialog on the screen
// print and scroll ask the probe's hook inside the program (ProbeHook.cpp).
// With several programs on the display, BREVANT_PROBE_X picks the main window
// that holds that screen column.
#include <windows.h>
#include <commctrl.h>
#include <richedit.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "GameViewFinder.h"
#include "ProbeHookBlock.h"
#include "RemoteMemory.h"

namespace {

using testing_support::kMainWindowClass;
const int kPanelControls[] = {1005, 1006, 1014, 1013, 1001, 1000, 1016, 1002, 1003, 1015, 1008, 1004};

std::string ClassOf(HWND w) {
    char buffer[128] = {};
    GetClassNameA(w, buffer, sizeof buffer);
    return buffer;
}

struct Pick {
    int x;
    HWND found;
};

BOOL CALLBACK PickMain(HWND w, LPARAM lp) {
    Pick* p = reinterpret_cast<Pick*>(lp);
    RECT r;
    if (ClassOf(w) == kMainWindowClass && IsWindowVisible(w) && GetWindowRect(w, &r) && p->x >= r.left &&
        p->x < r.right) {
        p->found = w;
        return FALSE;
    }
    return TRUE;
}

HWND MainWindow() {
    const char* x = std::getenv("BREVANT_PROBE_X");
    if (!x) return FindWindowA(kMainWindowClass, nullptr);
    Pick p = {std::atoi(x), nullptr};
    EnumWindows(&PickMain, reinterpret_cast<LPARAM>(&p));
    return p.found;
}

struct Find {
    HWND panel;
};

BOOL CALLBACK FindPanel(HWND w, LPARAM lp) {
    // The side panel is the form that holds the user list.
    if (GetDlgItem(w, 1006) && GetDlgItem(w, 1016)) {
        reinterpret_cast<Find*>(lp)->panel = w;
        return FALSE;
    }
    return TRUE;
}

HWND Panel() {
    Find f = {nullptr};
    HWND main = MainWindow();
    if (main) EnumChildWindows(main, &FindPanel, reinterpret_cast<LPARAM>(&f));
    return f.panel;
}

int Main(int seconds) {
    for (DWORD start = GetTickCount(); GetTickCount() - start < static_cast<DWORD>(seconds) * 1000; Sleep(100)) {
        HWND main = MainWindow();
        if (main && IsWindowVisible(main) && Panel()) {
            RECT r;
            GetWindowRect(main, &r);
            std::printf("main %ld %ld\n", r.right - r.left, r.bottom - r.top);
            return 0;
        }
    }
    std::printf("no main window\n");
    return 1;
}

int Controls() {
    HWND panel = Panel();
    if (!panel) return std::printf("no panel\n"), 1;
    for (int id : kPanelControls) {
        HWND c = GetDlgItem(panel, id);
        if (!c) {
            std::printf("control %d missing\n", id);
            continue;
        }
        RECT r;
        GetWindowRect(c, &r);
        MapWindowPoints(nullptr, panel, reinterpret_cast<POINT*>(&r), 2);
        std::printf("control %d %s %d %ld %ld %ld %ld\n", id, ClassOf(c).c_str(), IsWindowVisible(c) ? 1 : 0, r.left,
                    r.top, r.right - r.left, r.bottom - r.top);
    }
    RECT p;
    GetClientRect(panel, &p);
    std::printf("panel %ld %ld\n", p.right, p.bottom);
    return 0;
}

int Rows() {
    HWND panel = Panel();
    HWND list = panel ? GetDlgItem(panel, 1006) : nullptr;
    if (!list) return std::printf("no list\n"), 1;
    Remote mem(list, sizeof(LVITEMA) + 256);
    if (!mem.Ok()) return std::printf("no remote memory\n"), 1;
    int rows = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < rows; ++i) {
        std::string line;
        for (int col = 0; col < 5; ++col) {
            LVITEMA item = {};
            item.iSubItem = col;
            item.pszText = mem.At(sizeof item);
            item.cchTextMax = 255;
            mem.Write(0, &item, sizeof item);
            SendMessageA(list, LVM_GETITEMTEXTA, i, reinterpret_cast<LPARAM>(mem.At(0)));
            char cell[256] = {};
            mem.Read(sizeof item, cell, 255);
            line += (col ? "|" : "") + std::string(cell);
        }
        std::printf("row %d %s\n", i, line.c_str());
    }
    return 0;
}

int Output() {
    HWND panel = Panel();
    HWND out = panel ? GetDlgItem(panel, 1016) : nullptr;
    if (!out) return std::printf("no output\n"), 1;
    std::string text = RichEditText(out);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        if (end > start) std::printf("line %s\n", text.substr(start, end - start).c_str());
        start = end + 1;
    }
    return 0;
}

// Characters the control counts before `byte` of its text as RichEditText
// gives it (a line break is one character there).
int ControlChars(const std::string& text, size_t byte) {
    std::string before = text.substr(0, byte);
    int chars = MultiByteToWideChar(CP_ACP, 0, before.c_str(), -1, nullptr, 0) - 1;
    for (size_t i = 0; i + 1 < before.size(); ++i)
        if (before[i] == '\r' && before[i + 1] == '\n') --chars;
    return chars;
}

int Colour(const char* needle) {
    HWND panel = Panel();
    HWND out = panel ? GetDlgItem(panel, 1016) : nullptr;
    if (!out) return std::printf("no output\n"), 1;
    std::string text = RichEditText(out);
    size_t at = text.find(needle);
    if (at == std::string::npos) return std::printf("not found\n"), 1;
    int chars = ControlChars(text, at);
    Remote mem(out, sizeof(CHARFORMATA) + sizeof(CHARRANGE));
    if (!mem.Ok()) return std::printf("no remote memory\n"), 1;
    CHARRANGE range = {chars, chars + 1};
    mem.Write(0, &range, sizeof range);
    SendMessageA(out, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(mem.At(0)));
    CHARFORMATA format = {};
    format.cbSize = sizeof format;
    mem.Write(sizeof range, &format, sizeof format);
    SendMessageA(out, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(mem.At(sizeof range)));
    mem.Read(sizeof range, &format, sizeof format);
    SendMessageA(out, EM_SETSEL, static_cast<WPARAM>(-1), -1);
    std::printf("colour %06lX\n", static_cast<unsigned long>(format.crTextColor & 0xFFFFFF));
    return 0;
}

int Focus() {
    HWND panel = Panel();
    if (!panel) return std::printf("no panel\n"), 1;
    DWORD thread = GetWindowThreadProcessId(panel, nullptr);
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(thread, &info);
    HWND focus = info.hwndFocus;
    for (int c : kPanelControls) {
        HWND control = GetDlgItem(panel, c);
        if (focus && (control == focus || IsChild(control, focus))) return std::printf("focus %d\n", c), 0;
    }
    // The game view is the panel's sibling in the splitter.
    HWND splitter = GetParent(panel);
    if (focus && focus != panel && GetParent(focus) == splitter) return std::printf("focus table\n"), 0;
    char cls[64] = "";
    if (focus) GetClassNameA(focus, cls, sizeof cls);
    std::printf("focus none%s%s%s\n", focus ? " (" : "", cls, focus ? ")" : "");
    return 0;
}

struct Dialog {
    DWORD pid;
    HWND wnd;
};

BOOL CALLBACK FindDialog(HWND w, LPARAM lp) {
    Dialog* d = reinterpret_cast<Dialog*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (pid == d->pid && IsWindowVisible(w) && ClassOf(w) == "#32770") {
        d->wnd = w;
        return FALSE;
    }
    return TRUE;
}

int WaitDialog(int seconds) {
    HWND main = MainWindow();
    Dialog d = {0, nullptr};
    if (main) GetWindowThreadProcessId(main, &d.pid);
    for (DWORD start = GetTickCount(); GetTickCount() - start < static_cast<DWORD>(seconds) * 1000; Sleep(100)) {
        EnumWindows(&FindDialog, reinterpret_cast<LPARAM>(&d));
        if (d.wnd) {
            char caption[256] = {};
            GetWindowTextA(d.wnd, caption, sizeof caption);
            return std::printf("dialog %s\n", caption), 0;
        }
    }
    std::printf("no dialog\n");
    return 1;
}

int Where(int argc, char** argv) {
    HWND panel = Panel();
    for (int i = 2; i < argc; ++i) {
        HWND c = panel ? GetDlgItem(panel, std::atoi(argv[i])) : nullptr;
        if (!c) return std::printf("no control\n"), 1;
        RECT r;
        GetWindowRect(c, &r);
        std::printf("where %ld %ld %ld %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
    return 0;
}

int Target() {
    HWND panel = Panel();
    HWND combo = panel ? GetDlgItem(panel, 1003) : nullptr;
    if (!combo) return std::printf("no combo\n"), 1;
    int index = static_cast<int>(SendMessageA(combo, CB_GETCURSEL, 0, 0));
    // The window system carries this one's text between the processes itself.
    // (as wide text: the ANSI form comes back garbled between processes here)
    wchar_t wide[256] = {};
    char text[512] = {};
    if (index >= 0 && SendMessageW(combo, CB_GETLBTEXTLEN, index, 0) < 256) {
        SendMessageW(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(wide));
        WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof text, nullptr, nullptr);
    }
    std::printf("target %d %s\n", index, text);
    return 0;
}

int RowPoint(int row) {
    HWND panel = Panel();
    HWND list = panel ? GetDlgItem(panel, 1006) : nullptr;
    if (!list) return std::printf("no list\n"), 1;
    Remote mem(list, sizeof(RECT));
    RECT r = {LVIR_LABEL, 0, 0, 0};
    mem.Write(0, &r, sizeof r);
    if (!mem.Ok() || !SendMessageA(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(mem.At(0))))
        return std::printf("no row\n"), 1;
    mem.Read(0, &r, sizeof r);
    POINT p = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(list, &p);
    std::printf("row %ld %ld\n", p.x, p.y);
    return 0;
}

int Headings() {
    HWND panel = Panel();
    HWND list = panel ? GetDlgItem(panel, 1006) : nullptr;
    HWND header = list ? reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0)) : nullptr;
    if (!header) return std::printf("no header\n"), 1;
    Remote mem(header, sizeof(RECT));
    if (!mem.Ok()) return std::printf("no remote memory\n"), 1;
    int n = static_cast<int>(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        RECT r = {};
        if (!SendMessageA(header, HDM_GETITEMRECT, i, reinterpret_cast<LPARAM>(mem.At(0)))) continue;
        mem.Read(0, &r, sizeof r);
        MapWindowPoints(header, nullptr, reinterpret_cast<POINT*>(&r), 2);
        std::printf("heading %d %ld %ld %ld %ld\n", i, r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
    return 0;
}

int Menu(int seconds) {
    for (DWORD start = GetTickCount(); GetTickCount() - start < static_cast<DWORD>(seconds) * 1000; Sleep(100)) {
        HWND menu = FindWindowA("#32768", nullptr);
        if (menu && IsWindowVisible(menu)) return std::printf("menu shown\n"), 0;
    }
    std::printf("no menu\n");
    return 1;
}

int Close(int seconds) {
    HWND main = MainWindow();
    if (!main) return std::printf("closed\n"), 0;
    PostMessageA(main, WM_CLOSE, 0, 0);
    for (DWORD start = GetTickCount(); GetTickCount() - start < static_cast<DWORD>(seconds) * 1000; Sleep(100))
        if (!IsWindow(main)) return std::printf("closed\n"), 0;
    std::printf("still open\n");
    return 1;
}

// ---- repaint checks ----

// Runs one request of the hook inside the program (ProbeHook.cpp) on the
// window's UI thread; `answer` sees the filled block. False when the program
// did not answer within 10 s.
template <typename Read>
bool AskHook(HWND w, int request, Read answer) {
    HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(ProbeHookBlock),
                                        kProbeHookMapping);
    ProbeHookBlock* block = mapping ? static_cast<ProbeHookBlock*>(
                                          MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(ProbeHookBlock)))
                                    : nullptr;
    HMODULE hook = LoadLibraryA("probe_hook.dll");
    HOOKPROC proc =
        hook ? reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(GetProcAddress(hook, "ProbeHookProc"))) : nullptr;
    DWORD thread = GetWindowThreadProcessId(w, nullptr);
    HHOOK installed = block && proc ? SetWindowsHookExA(WH_GETMESSAGE, proc, hook, thread) : nullptr;
    bool ok = false;
    if (installed) {
        block->request = request;
        block->window = static_cast<unsigned>(reinterpret_cast<UINT_PTR>(w));
        block->done = 0;
        PostMessageA(w, RegisterWindowMessageA(kProbeHookMessage), 0, 0);
        for (DWORD start = GetTickCount(); !block->done && GetTickCount() - start < 10000;) Sleep(20);
        ok = block->done != 0;
        if (ok) answer(*block);
        UnhookWindowsHookEx(installed);
    }
    if (hook) FreeLibrary(hook);
    if (block) UnmapViewOfFile(block);
    if (mapping) CloseHandle(mapping);
    return ok;
}

// A window's own rendering of its client area (0xRRGGBB, rows top first).
bool PrintOwn(HWND w, std::vector<unsigned>* pixels, int* width, int* height) {
    bool printed = false;
    AskHook(w, kProbePrint, [&](const ProbeHookBlock& block) {
        if (block.width <= 0) return;
        *width = block.width;
        *height = block.height;
        pixels->assign(block.pixels, block.pixels + static_cast<size_t>(*width) * *height);
        for (unsigned& p : *pixels) p &= 0xFFFFFF;
        printed = true;
    });
    return printed;
}

// "print <x> <y> <w> <h>": the control's client area on the screen; its own
// rendering of that area goes to FILE as a binary PPM.
int Print(int id, const char* file) {
    HWND panel = Panel();
    HWND c = panel ? GetDlgItem(panel, id) : nullptr;
    if (!c) return std::printf("no control\n"), 1;
    std::vector<unsigned> pixels;
    int w = 0, h = 0;
    if (!PrintOwn(c, &pixels, &w, &h)) return std::printf("no print\n"), 1;
    FILE* f = std::fopen(file, "wb");
    if (!f) return std::printf("cannot write %s\n", file), 1;
    std::fprintf(f, "P6\n%d %d\n255\n", w, h);
    for (unsigned p : pixels) {
        unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                                static_cast<unsigned char>(p)};
        std::fwrite(rgb, 1, 3, f);
    }
    std::fclose(f);
    POINT corner = {0, 0};
    ClientToScreen(c, &corner);
    std::printf("print %ld %ld %d %d\n", corner.x, corner.y, w, h);
    return 0;
}

// "iconic <0|1>": whether the main window is minimised, once it is as wanted
// or SECONDS have passed.
int WaitIconic(int seconds, int want) {
    HWND main = MainWindow();
    if (!main) return std::printf("no main window\n"), 1;
    for (DWORD start = GetTickCount(); GetTickCount() - start < static_cast<DWORD>(seconds) * 1000; Sleep(50))
        if ((IsIconic(main) ? 1 : 0) == want) return std::printf("iconic %d\n", want), 0;
    std::printf("iconic %d\n", want ? 0 : 1);
    return 1;
}

// The minimise button and the taskbar's restore: the system commands they
// send (the display has no window manager to click on); then as WaitIconic.
int SystemCommand(WPARAM command, int seconds) {
    HWND main = MainWindow();
    if (!main) return std::printf("no main window\n"), 1;
    PostMessageA(main, WM_SYSCOMMAND, command, 0);
    return WaitIconic(seconds, command == SC_MINIMIZE ? 1 : 0);
}

// "scroll <first> <last> <text end> <min> <max> <page> <pos>": the chat
// output's first and last visible lines, the line of its last character
// that is not a line break (-1 for none) and its vertical scroll bar (-1s
// when it has none).
int Scroll() {
    HWND panel = Panel();
    HWND out = panel ? GetDlgItem(panel, 1016) : nullptr;
    if (!out) return std::printf("no output\n"), 1;
    int first = static_cast<int>(SendMessageA(out, EM_GETFIRSTVISIBLELINE, 0, 0));
    // The window system carries EM_GETRECT's rectangle between the processes
    // itself; the rich edit's own point (EM_CHARFROMPOS) needs its memory.
    RECT format = {};
    SendMessageA(out, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    Remote mem(out, sizeof(POINTL));
    if (!mem.Ok()) return std::printf("no remote memory\n"), 1;
    POINTL bottom = {format.left + 1, format.bottom - 2};
    mem.Write(0, &bottom, sizeof bottom);
    LRESULT at = SendMessageA(out, EM_CHARFROMPOS, 0, reinterpret_cast<LPARAM>(mem.At(0)));
    int last = static_cast<int>(SendMessageA(out, EM_EXLINEFROMCHAR, 0, at));
    std::string text = RichEditText(out);
    size_t end = text.find_last_not_of("\r\n");
    int textEnd = end == std::string::npos
                      ? -1
                      : static_cast<int>(SendMessageA(out, EM_EXLINEFROMCHAR, 0, ControlChars(text, end)));
    int bar[4] = {-1, -1, -1, -1};
    if (!AskHook(out, kProbeScrollInfo, [&](const ProbeHookBlock& b) {
            if (b.ok) bar[0] = b.min, bar[1] = b.max, bar[2] = b.page, bar[3] = b.pos;
        }))
        return std::printf("no answer from the program\n"), 1;
    std::printf("scroll %d %d %d %d %d %d %d\n", first, last, textEnd, bar[0], bar[1], bar[2], bar[3]);
    return 0;
}

// "dialogrect <x> <y> <w> <h>": the screen rectangle of the program's shown
// dialog; "no dialog" without one.
int DialogRect() {
    HWND main = MainWindow();
    Dialog d = {0, nullptr};
    if (main) GetWindowThreadProcessId(main, &d.pid);
    EnumWindows(&FindDialog, reinterpret_cast<LPARAM>(&d));
    RECT r;
    if (!d.wnd || !GetWindowRect(d.wnd, &r)) return std::printf("no dialog\n"), 1;
    std::printf("dialogrect %ld %ld %ld %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string cmd = argc > 1 ? argv[1] : "";
    int n = argc > 2 ? std::atoi(argv[2]) : 10;
    int rc = 2;
    if (cmd == "main") rc = Main(n);
    else if (cmd == "controls") rc = Controls();
    else if (cmd == "rows") rc = Rows();
    else if (cmd == "output") rc = Output();
    else if (cmd == "colour" && argc > 2) rc = Colour(argv[2]);
    else if (cmd == "focus") rc = Focus();
    else if (cmd == "where") rc = Where(argc, argv);
    else if (cmd == "dialog") rc = WaitDialog(n);
    else if (cmd == "target") rc = Target();
    else if (cmd == "row") rc = RowPoint(n);
    else if (cmd == "menu") rc = Menu(n);
    else if (cmd == "headings") rc = Headings();
    else if (cmd == "close") rc = Close(n);
    else if (cmd == "print" && argc > 3) rc = Print(n, argv[3]);
    else if (cmd == "minimise") rc = SystemCommand(SC_MINIMIZE, n);
    else if (cmd == "restore") rc = SystemCommand(SC_RESTORE, n);
    else if (cmd == "scroll") rc = Scroll();
    else if (cmd == "dialogrect") rc = DialogRect();
    else std::fprintf(stderr, "usage: probe main|controls|rows|output|colour TEXT|focus|where ID...|dialog SECONDS|target|row I|menu SECONDS|headings|close|print ID FILE|scroll|minimise|restore|dialogrect\n");
    std::fflush(stdout);
    return rc;
}
