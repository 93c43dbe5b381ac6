// Chat.dll's start-up and shut-down.
#include "AxHost.h"
#include "CChatView.h"
#include "CChatWindowFactory.h"
#include "ChatGlobals.h"
#include "ChatPlatform.h"
#include "ChatProfile.h"
#include "ChatWindows.h"
#include "ChildChatView.h"
#include "MessageHook.h"
#include "Module.h"
#include "Win32ChatPlatform.h"
#include "Win32ChatProfile.h"

#include <commctrl.h>
#include <objbase.h>
#include <windows.h>

#include <new>

// The module's instance handle, for its resources and window classes.
HINSTANCE g_chatInstance = nullptr;

namespace {

CWin32ChatClock s_clock;
CWin32DebugOutput s_debugOutput;
CWin32ChatProfile s_profile;
CChatWindowFactory s_windows;

// The views of the private chat window and the special editor, in a static
// control of their dialog.
IChatView* MakeChildView(HWND control, IChatViewSink* sink, BOOL editMode, const COLORREF* storedBackColour) {
    CChatView* view = new (std::nothrow) CChatView(sink, 0);
    if (!view) return nullptr;
    if (!view->SubclassWindow(control)) {
        delete view;
        return nullptr;
    }
    view->Init(editMode);
    if (storedBackColour) view->StoreBkColor(*storedBackColour);
    return view;
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    switch (reason) {
    case DLL_PROCESS_ATTACH: {
        CoInitialize(nullptr);
        g_chatInstance = instance;
        // Templates, strings, bitmaps and window classes come from this module.
        AfxInitModule(instance);
        SetChatClock(&s_clock);
        SetChatDebugOutput(&s_debugOutput);
        SetChatProfile(&s_profile);
        SetChatWindowFactory(&s_windows);
        SetChildChatViewMaker(&MakeChildView);
        DisableThreadLibraryCalls(instance);
        // The control host's messages, and its window class unless the host
        // process has one of that name already.
        RegisterWindowMessageA("WM_ATLGETHOST");
        RegisterWindowMessageA("WM_ATLGETCONTROL");
        AxWinInit();
        // The emotion-language list and the tooltips.
        INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES};
        InitCommonControlsEx(&icc);
        // The library's modeless windows run in the host's loop: their dialog
        // keys come from a hook on this thread's messages.
        AfxInstallMessageHook();
        break;
    }
    case DLL_PROCESS_DETACH:
        AfxRemoveMessageHook();
        SetChatWindowFactory(nullptr);
        SetChildChatViewMaker(nullptr);
        // The log sink is the host's: nothing is done with it here.
        AxWinTerm();
        SetChatProfile(nullptr);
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
