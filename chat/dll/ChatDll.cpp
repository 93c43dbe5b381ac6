// Chat.dll's start-up and shut-down.
#include "ChatGlobals.h"
#include "ChatPlatform.h"
#include "Win32ChatPlatform.h"

#include <objbase.h>
#include <windows.h>

// The module's instance handle, for its resources and window classes.
HINSTANCE g_chatInstance = nullptr;

namespace {

CWin32ChatClock s_clock;
CWin32DebugOutput s_debugOutput;

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    switch (reason) {
    case DLL_PROCESS_ATTACH:
        CoInitialize(nullptr);
        g_chatInstance = instance;
        SetChatClock(&s_clock);
        SetChatDebugOutput(&s_debugOutput);
        DisableThreadLibraryCalls(instance);
        // The control host's messages; its window class comes with the views.
        RegisterWindowMessageA("WM_ATLGETHOST");
        RegisterWindowMessageA("WM_ATLGETCONTROL");
        break;
    case DLL_PROCESS_DETACH:
        // The log sink is the host's: nothing is done with it here.
        SetChatClock(nullptr);
        SetChatDebugOutput(nullptr);
        g_chatInstance = nullptr;
        CoUninitialize();
        break;
    default:
        break;
    }
    return TRUE;
}
