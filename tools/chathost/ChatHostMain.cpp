// The chat host program: a small room on one computer, through Chat.dll's
// four exports only.
//   brevant-chat-host [--data FOLDER]           a window to chat in; "tom"
//                                               answers private lines
//   brevant-chat-host --script [--data FOLDER]  driven by lines on standard
//                                               input, reporting on standard
//                                               output (for the Wine checks)
// Script commands: "private ID", "say ID TEXT" (a peer's private line),
// "public ID TEXT", "rect ID" (a control of the private window), "tips"
// (the tooltips on screen), "quit". Reports: "ready", "window X Y W H",
// "sent TEXT", "rect ID X Y W H", "tip TEXT", "tips end".
#include "ChatHost.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Posted by the reader thread to the main thread's queue, not to a window. lParam holds a
// std::string made with new, which the message loop in main takes over and deletes.
const UINT WM_SCRIPT_LINE = WM_APP + 1;
const int IDC_VIEW = 100, IDC_INPUT = 101, IDC_SEND = 102, IDC_PRIVATE = 103;
const UINT_PTR TIMER_REPLY = 1, TIMER_GREET = 2;

// These globals belong to the main thread. The reader thread touches none of them and only posts
// lines, so they need no lock.
CChatHost g_host;
HWND g_main = nullptr;
bool g_script = false;
std::vector<std::string> g_replies;  // tom's answers waiting for the timer

// Flushed line by line, because output to a pipe is otherwise held in a buffer and a program
// waiting for "ready" or a rectangle would not see it.
void Report(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// Runs on a thread of its own because fgets blocks, while the main thread must go on dispatching
// window messages. The parameter is the main thread's id itself, carried in the pointer's bits.
// End of input posts a "quit", so closing the pipe ends the program too.
DWORD WINAPI ReadScript(LPVOID thread) {
    char line[4096];
    while (std::fgets(line, sizeof line, stdin)) {
        // Strips both "\n" and "\r\n" endings. A blank line becomes an empty string, which matches
        // no command and does nothing.
        size_t n = std::strlen(line);
        while (n && (line[n - 1] == '\n' || line[n - 1] == '\r')) line[--n] = '\0';
        ::PostThreadMessageA(static_cast<DWORD>(reinterpret_cast<UINT_PTR>(thread)), WM_SCRIPT_LINE, 0,
                             reinterpret_cast<LPARAM>(new std::string(line)));
    }
    ::PostThreadMessageA(static_cast<DWORD>(reinterpret_cast<UINT_PTR>(thread)), WM_SCRIPT_LINE, 0,
                         reinterpret_cast<LPARAM>(new std::string("quit")));
    return 0;
}

// Picks the window by its exact caption, which must stay byte for byte the one the window shows.
// FALSE ends the enumeration at the first match.
BOOL CALLBACK FindPrivateWindow(HWND wnd, LPARAM data) {
    char caption[64] = "";
    ::GetWindowTextA(wnd, caption, sizeof caption);
    if (std::strcmp(caption, "私聊频道") != 0) return TRUE;
    *reinterpret_cast<HWND*>(data) = wnd;
    return FALSE;
}

// Looks only at this thread's top-level windows, and gives null when none has the caption. With
// several private windows open, the first one enumerated is taken.
HWND PrivateWindow() {
    HWND found = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), &FindPrivateWindow, reinterpret_cast<LPARAM>(&found));
    return found;
}

// Screen coordinates, with the size worked out from the edges: a window from (40, 40) to (680,
// 520) with head "window" gives "window 40 40 640 480".
std::string RectLine(const char* head, HWND wnd) {
    RECT r;
    ::GetWindowRect(wnd, &r);
    return std::string(head) + " " + std::to_string(r.left) + " " + std::to_string(r.top) + " " +
           std::to_string(r.right - r.left) + " " + std::to_string(r.bottom - r.top);
}

// A tooltip window's text is the tip it shows. TRUE keeps the enumeration going, so each visible
// tip gets a line of its own.
BOOL CALLBACK ReportTip(HWND wnd, LPARAM) {
    char cls[64] = "";
    ::GetClassNameA(wnd, cls, sizeof cls);
    if (std::strcmp(cls, "tooltips_class32") != 0 || !::IsWindowVisible(wnd)) return TRUE;
    char text[256] = "";
    ::GetWindowTextA(wnd, text, sizeof text);
    Report(std::string("tip ") + text);
    return TRUE;
}

void RunScriptLine(const std::string& line) {
    // Without a space, find gives npos: substr then takes the whole line as the command, and rest
    // is empty.
    const size_t space = line.find(' ');
    const std::string command = line.substr(0, space);
    const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
    if (command == "quit") {
        ::PostQuitMessage(0);
    } else if (command == "private") {
        g_host.OpenPrivate(std::atoi(rest.c_str()));
        // OpenPrivate's result is not used: the report depends on a window with the expected
        // caption being found, and no line is printed otherwise.
        if (HWND w = PrivateWindow()) Report(RectLine("window", w));
    } else if (command == "say" || command == "public") {
        // "say 7 hello there" arrives here as rest "7 hello there": at is 1, from is 7 and text is
        // "hello there", its inner space kept.
        const size_t at = rest.find(' ');
        const int from = std::atoi(rest.substr(0, at).c_str());
        const std::string text = at == std::string::npos ? "" : rest.substr(at + 1);
        std::vector<int> members;
        // A private line names both ends of the conversation, here {3, 7} for peer 7. For "public"
        // the list stays empty, which means the room.
        if (command == "say") members = {CChatHost::LOCAL_ID, from};
        g_host.Say(from, text.c_str(), members);
    } else if (command == "rect") {
        if (HWND w = PrivateWindow()) Report(RectLine(("rect " + rest).c_str(), ::GetDlgItem(w, std::atoi(rest.c_str()))));
    } else if (command == "tips") {
        ::EnumWindows(&ReportTip, 0);
        // Sent even when no tip was found, so the reader knows the list is complete.
        Report("tips end");
    }
}

LRESULT HandleMainMessage(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            if (LOWORD(wParam) == IDC_SEND) {
                char text[1024] = "";
                ::GetDlgItemTextA(wnd, IDC_INPUT, text, sizeof text);
                if (g_host.PublicChannel()) g_host.PublicChannel()->SendChat(-1, text, 9, RGB(0, 0, 160));
                ::SetDlgItemTextA(wnd, IDC_INPUT, "");
            } else if (LOWORD(wParam) == IDC_PRIVATE) {
                g_host.OpenPrivate(CChatHost::PEER_TOM);
            }
            return 0;
        case WM_TIMER:
            // Window timers repeat until killed, so both are killed on their first tick to act
            // once.
            if (wParam == TIMER_REPLY) {
                ::KillTimer(wnd, TIMER_REPLY);
                for (const std::string& r : g_replies)
                    g_host.Say(CChatHost::PEER_TOM, r.c_str(), {CChatHost::LOCAL_ID, CChatHost::PEER_TOM});
                g_replies.clear();
            }
            if (wParam == TIMER_GREET) {
                // A private line from tom opens the private chat window.
                ::KillTimer(wnd, TIMER_GREET);
                g_host.Say(CChatHost::PEER_TOM, "你好! 我是 tom, 有空聊聊吗?", {CChatHost::LOCAL_ID, CChatHost::PEER_TOM});
            }
            return 0;
        // The children are created 10 x 10 at the origin and get their real places here. For a
        // client width of 624 the input runs from 8 to 416, the send button from 424 to 514 and
        // the private button from 520 to 616, which leaves a margin of 8.
        case WM_SIZE: {
            const int w = LOWORD(lParam), h = HIWORD(lParam);
            ::MoveWindow(::GetDlgItem(wnd, IDC_VIEW), 8, 8, w - 16, h - 52, TRUE);
            ::MoveWindow(::GetDlgItem(wnd, IDC_INPUT), 8, h - 36, w - 216, 26, TRUE);
            ::MoveWindow(::GetDlgItem(wnd, IDC_SEND), w - 200, h - 36, 90, 26, TRUE);
            ::MoveWindow(::GetDlgItem(wnd, IDC_PRIVATE), w - 104, h - 36, 96, 26, TRUE);
            return 0;
        }
        case WM_CLOSE:
            ::DestroyWindow(wnd);
            return 0;
        case WM_DESTROY:
            ::PostQuitMessage(0);
            return 0;
        default:
            return ::DefWindowProcA(wnd, message, wParam, lParam);
    }
}

// Nothing may unwind through the window system's frames: a message whose
// handling fails ends here.
LRESULT CALLBACK MainProc(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
    try {
        return HandleMainMessage(wnd, message, wParam, lParam);
    } catch (...) {
        ::OutputDebugStringA("Error : chat host : a message ended by an exception\r\n");
        return 0;
    }
}

HWND MakeMainWindow() {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = &MainProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    // A class background may be a system colour index plus one, in place of a real brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = "BrevantChatHost";
    ::RegisterClassA(&wc);
    // Created hidden: main chooses how to show it. WS_CLIPCHILDREN keeps the parent's background
    // painting off the view.
    HWND wnd = ::CreateWindowExA(0, wc.lpszClassName, "聊天演示 - Chat.dll", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                                 40, 40, 640, 480, nullptr, nullptr, wc.hInstance, nullptr);
    HFONT font = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    const struct {
        const char* cls;
        const char* text;
        int id;
        DWORD style;
    } children[] = {
        {"STATIC", "", IDC_VIEW, SS_SUNKEN},
        {"EDIT", "", IDC_INPUT, WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP},
        {"BUTTON", "发送", IDC_SEND, BS_DEFPUSHBUTTON | WS_TABSTOP},
        {"BUTTON", "私聊 tom", IDC_PRIVATE, BS_PUSHBUTTON | WS_TABSTOP},
    };
    for (const auto& c : children) {
        // For a child window the menu argument carries its control id, which GetDlgItem and
        // WM_COMMAND use later.
        HWND child = ::CreateWindowExA(0, c.cls, c.text, WS_CHILD | WS_VISIBLE | c.style, 0, 0, 10, 10, wnd,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.id)), wc.hInstance, nullptr);
        ::SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    }
    return wnd;
}

}  // namespace

int main(int argc, char** argv) {
    std::string data = "C:\\Hollen\\chat";
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--script") == 0) g_script = true;
        // A "--data" without a value after it is ignored and the default folder stays.
        if (std::strcmp(argv[i], "--data") == 0 && i + 1 < argc) data = argv[++i];
    }
    if (!g_host.Load("Chat.dll")) {
        std::fprintf(stderr, "brevant-chat-host: %s\n", g_host.Error().c_str());
        return 1;
    }
    // Must come before Start, which needs the handle of the IDC_VIEW control to put the chat view
    // in.
    g_main = MakeMainWindow();
    if (!g_host.Start(::GetDlgItem(g_main, IDC_VIEW), data.c_str())) {
        std::fprintf(stderr, "brevant-chat-host: %s\n", g_host.Error().c_str());
        return 1;
    }
    // Start can succeed without a view. The static control then shows this text instead.
    if (!g_host.View())
        ::SetDlgItemTextA(g_main, IDC_VIEW, "(the chat view needs a browser engine; see README)");
    // Set only after Start, so events raised during start-up are not reported.
    g_host.onEvent = [](const std::string& event) {
        // A room line has no members and gets no answer. Setting a running timer again restarts
        // its 800 ms, so private lines sent in quick succession are answered together.
        if (g_script) Report(event);
        // tom answers the local user's private lines a moment later.
        if (!g_script && event.compare(0, 5, "sent ") == 0 && !g_host.sent.empty() && !g_host.sent.back().members.empty()) {
            g_replies.push_back("收到: " + event.substr(5));
            ::SetTimer(g_main, TIMER_REPLY, 800, nullptr);
        }
    };
    // The thread starts after the main window exists, so this thread already has a message queue
    // for PostThreadMessage to reach. Lines read early wait there until the loop below runs.
    if (g_script) {
        ::CreateThread(nullptr, 0, &ReadScript, reinterpret_cast<LPVOID>(static_cast<UINT_PTR>(::GetCurrentThreadId())), 0,
                       nullptr);
        ::ShowWindow(g_main, SW_SHOWMINNOACTIVE);
        Report("ready");
    } else {
        ::ShowWindow(g_main, SW_SHOW);
        g_host.Say(CChatHost::PEER_ANN, "大家好! 点击 [b]私聊 tom[/b] 和 tom 聊天.", {});
        ::SetTimer(g_main, TIMER_GREET, 3000, nullptr);
    }
    MSG msg;
    while (::GetMessageA(&msg, nullptr, 0, 0) > 0) {
        // Messages posted to a thread have no window, and DispatchMessage would drop them. The
        // hwnd test lets a window's own message with the same number pass on to that window.
        if (msg.message == WM_SCRIPT_LINE && !msg.hwnd) {
            std::string* line = reinterpret_cast<std::string*>(msg.lParam);
            RunScriptLine(*line);
            delete line;
            continue;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    g_host.Stop();
    return 0;
}
