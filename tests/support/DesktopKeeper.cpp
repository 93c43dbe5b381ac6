// Holds the Wine desktop open for a whole test run. The first program of a
// server to need the desktop starts Wine's desktop process, and that process
// keeps the starter's standard error for its life, which lasts while any
// program uses the desktop: a test that started it would hold CTest's pipe
// open until the last test ends. Started first, with its output sent
// nowhere, this program is the starter. It writes the file named by its
// argument once the desktop is there, then waits until it is ended.
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = instance;
    wc.lpszClassName = "BrevantDesktopKeeper";
    RegisterClassA(&wc);
    // A window, never shown, ties this process to the desktop.
    HWND wnd = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr);
    if (!wnd || !GetDesktopWindow()) return 1;
    if (commandLine && *commandLine) {
        HANDLE ready = CreateFileA(commandLine, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (ready == INVALID_HANDLE_VALUE) return 1;
        CloseHandle(ready);
    }
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
    return 0;
}
