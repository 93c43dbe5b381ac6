/*
 * Passes clock and debug calls on to Windows; each time output may be null, and a null text is
 * written as an empty string.
 */
#include "Win32ChatPlatform.h"

#include <windows.h>

// Without the :: this method would call itself.
DWORD CWin32ChatClock::GetTickCount() { return ::GetTickCount(); }

void CWin32ChatClock::GetLocalTime(int* hour, int* minute, int* second) {
    SYSTEMTIME t;
    ::GetLocalTime(&t);
    if (hour) *hour = t.wHour;
    if (minute) *minute = t.wMinute;
    if (second) *second = t.wSecond;
}

void CWin32DebugOutput::Write(const char* text) { ::OutputDebugStringA(text ? text : ""); }
