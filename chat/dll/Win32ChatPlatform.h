// The chat core's platform on Windows: the system tick count and local time,
// and the debugger output.
#pragma once

#include "ChatPlatform.h"

class CWin32ChatClock : public IChatClock {
public:
    DWORD GetTickCount() override;
    void GetLocalTime(int* hour, int* minute, int* second) override;
};

class CWin32DebugOutput : public IChatDebugOutput {
public:
    void Write(const char* text) override;
};
