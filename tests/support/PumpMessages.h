// Message pumping for the Windows-side tests: windows under test only act
// while their thread dispatches messages.
#pragma once

#include <windows.h>

namespace testing_support {

// Dispatches every queued message, returns when the queue is empty.
inline void DispatchQueued() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// Dispatches until done() holds or limitMs pass; true when it held.
template <class Done>
bool PumpUntil(Done done, DWORD limitMs) {
    const DWORD start = GetTickCount();
    for (;;) {
        DispatchQueued();
        if (done()) return true;
        if (GetTickCount() - start > limitMs) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
}

// Dispatches for ms milliseconds (at least one round).
inline void PumpMessages(DWORD ms) {
    const DWORD start = GetTickCount();
    PumpUntil([&] { return GetTickCount() - start >= ms; }, ms);
}

}  // namespace testing_support
