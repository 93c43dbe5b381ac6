// Pre-translation for windows that run in a message loop that is not the
// framework's (a DLL's windows in its host's loop): a per-thread hook on
// the messages the thread takes from its queue gives each keyboard message
// to PreTranslateMessage of the window objects from its window up to the
// top-level window, as CWinApp's loop does; a message one of them takes is
// not dispatched. A DLL installs it at load and removes it at unload.
#pragma once

#include <windows.h>

BOOL AfxInstallMessageHook();
void AfxRemoveMessageHook();

// While a loop of one's own takes the keys itself (a popup that behaves like
// a menu), the hook leaves every message alone.
class CMessageHookPause {
public:
    CMessageHookPause();
    ~CMessageHookPause();
    CMessageHookPause(const CMessageHookPause&) = delete;
    CMessageHookPause& operator=(const CMessageHookPause&) = delete;
};
