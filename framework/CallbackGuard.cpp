#include "CallbackGuard.h"

#include <cstdio>

LRESULT FailedMessageResult(UINT message) {
    switch (message) {
    case WM_NCCREATE: return FALSE;
    case WM_CREATE: return -1;
    default: return 0;
    }
}

void TraceFailedCallback(const char* where, UINT message) {
    char line[128];
    std::snprintf(line, sizeof line, "Error : %s : message %04X ended by an exception\r\n", where ? where : "",
                  message);
    ::OutputDebugStringA(line);
}
