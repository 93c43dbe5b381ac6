#include "RoomUtilities.h"

#include <shellapi.h>

#include <cstring>
#include <string>

void ForceForegroundWindow(CWnd* window) {
    // A hidden window has to be turned away here, since SWP_SHOWWINDOW below would show it.
    if (!window || !window->m_hWnd || !::IsWindowVisible(window->m_hWnd)) return;
    HWND wnd = window->m_hWnd;
    const UINT keep = SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW;
    ::SetWindowPos(wnd, HWND_TOPMOST, 0, 0, 0, 0, keep);
    // The thread that has the foreground may hand it on; joining its input
    // for the call lets ours take it without any synthetic input.
    HWND foreground = ::GetForegroundWindow();
    DWORD theirs = foreground ? ::GetWindowThreadProcessId(foreground, nullptr) : 0;
    DWORD ours = ::GetCurrentThreadId();
    bool joined = theirs && theirs != ours && ::AttachThreadInput(ours, theirs, TRUE);
    ::SetForegroundWindow(wnd);
    // Left joined, the two threads would go on sharing focus and key state.
    if (joined) ::AttachThreadInput(ours, theirs, FALSE);
    ::SetWindowPos(wnd, HWND_NOTOPMOST, 0, 0, 0, 0, keep);
    ::SetActiveWindow(wnd);
    ::ShowWindow(wnd, ::IsIconic(wnd) ? SW_RESTORE : SW_SHOW);
}

namespace {

bool ReadClassesValue(const char* key, std::string* value) {
    char buffer[MAX_PATH + 1] = {};
    // Leaves one byte free, so the terminator below fits even when the value fills the buffer.
    LONG size = sizeof buffer - 1;
    if (::RegQueryValueA(HKEY_CLASSES_ROOT, key, buffer, &size) != ERROR_SUCCESS) return false;
    buffer[sizeof buffer - 1] = '\0';
    *value = buffer;
    return true;
}

}  // namespace

int OpenHtmlDocument(const char* file, int showCommand) {
    if (!file) return 0;
    int shell = static_cast<int>(reinterpret_cast<INT_PTR>(
        ::ShellExecuteA(nullptr, "open", file, nullptr, nullptr, showCommand)));
    // ShellExecute reports success with a value above 32.
    if (shell > 32) return shell;
    std::string type, command;
    if (!ReadClassesValue(".htm", &type) || type.empty()) return shell;
    if (!ReadClassesValue((type + "\\shell\\open\\command").c_str(), &command)) return shell;
    size_t at = command.find("\"%1\"");
    if (at == std::string::npos) at = command.find("%1");
    // Everything from the placeholder on is dropped: view.exe "%1" -x becomes view.exe "page.htm".
    // Without a placeholder the whole command is kept and the file is added.
    if (at != std::string::npos) command.erase(at);
    // Quoted, so that a path with blanks stays one argument.
    command += " \"";
    command += file;
    command += "\"";
    return static_cast<int>(::WinExec(command.c_str(), static_cast<UINT>(showCommand)));
}

void CloseMainWindow() {
    CWnd* main = AfxGetMainWnd();
    if (main && main->m_hWnd) main->SendMessage(WM_CLOSE);
}

void PostCloseMainWindow() {
    CWnd* main = AfxGetMainWnd();
    // Held while a loop of ours runs, and posted again after one that may have dropped it.
    if (main && main->m_hWnd) CModalLoop::PostWhenNoneRuns(main->m_hWnd, WM_CLOSE);
}
