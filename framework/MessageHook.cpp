#include "MessageHook.h"

#include "CWnd.h"
#include "CallbackGuard.h"

namespace {

// The thread that loaded the module; removing may happen on another one.
HHOOK g_hook = nullptr;
int g_paused = 0;

LRESULT CALLBACK GetMessageHook(int code, WPARAM wParam, LPARAM lParam) {
    HHOOK hook = g_hook;
    // Only messages taken off the queue: a peek that leaves them there would
    // have them translated twice.
    if (code == HC_ACTION && wParam == PM_REMOVE && g_paused == 0) {
        MSG* msg = reinterpret_cast<MSG*>(lParam);
        // A key whose pre-translation fails goes on as it came.
        if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST &&
            CallGuarded("GetMessageHook", msg->message, FALSE, [&] { return CWnd::PreTranslateFromTarget(msg); })) {
            msg->message = WM_NULL;
            msg->wParam = 0;
            msg->lParam = 0;
        }
    }
    return ::CallNextHookEx(hook, code, wParam, lParam);
}

}  // namespace

BOOL AfxInstallMessageHook() {
    if (g_hook) return TRUE;
    g_hook = ::SetWindowsHookExA(WH_GETMESSAGE, &GetMessageHook, nullptr, ::GetCurrentThreadId());
    return g_hook != nullptr;
}

void AfxRemoveMessageHook() {
    if (!g_hook) return;
    ::UnhookWindowsHookEx(g_hook);
    g_hook = nullptr;
}

CMessageHookPause::CMessageHookPause() { ++g_paused; }
CMessageHookPause::~CMessageHookPause() { --g_paused; }
