// Nothing may leave a callback of the window system (a window or dialog
// procedure, a hook) by an exception: it would unwind through the system's
// own frames, which cannot be unwound, and end the program. A guarded
// callback ends such a message with the result a failure has, and says so
// on the debugger's output.
#pragma once

#include <windows.h>

// What a window procedure answers for a message whose handler failed: a
// window that fails while being made is not made.
LRESULT FailedMessageResult(UINT message);

// One trace line for a callback that ended by an exception.
void TraceFailedCallback(const char* where, UINT message);

template <class Result, class Body>
Result CallGuarded(const char* where, UINT message, Result failed, Body body) {
    try {
        return body();
    } catch (...) {
        TraceFailedCallback(where, message);
        return failed;
    }
}
