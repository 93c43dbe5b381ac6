// Fakes of the chat library's platform and of a host's log sink.
#pragma once

#include "ChatPlatform.h"
#include "IChatView.h"

#include <string>
#include <vector>

// A clock the test moves; local time is fixed by the test too.
class CFakeClock : public IChatClock {
public:
    DWORD now = 0;
    int hour = 0, minute = 0, second = 0;
    DWORD GetTickCount() override { return now; }
    void GetLocalTime(int* h, int* m, int* s) override {
        *h = hour;
        *m = minute;
        *s = second;
    }
    void Advance(DWORD ms) { now += ms; }
};

// Collects what is written to the debugger output.
class CFakeDebugOutput : public IChatDebugOutput {
public:
    std::vector<std::string> writes;
    void Write(const char* text) override { writes.emplace_back(text); }
};

// A log sink that records every AddTrace line.
class CRecordingTextSink : public ITextSink {
public:
    struct Line {
        std::string text;
        COLORREF colour;
        int pointSize;
        int reserved;
    };
    std::vector<Line> traces;
    int otherCalls = 0;

    int AddText(const char*, COLORREF, int, int) override { return ++otherCalls, 1; }
    int AddTrace(const char* text, COLORREF colour, int pointSize, int reserved) override {
        traces.push_back({text, colour, pointSize, reserved});
        return 1;
    }
    int AddTextEx(const char*, COLORREF, int, int, BOOL, int) override { return ++otherCalls, 1; }
    int AddTraceEx(const char*, COLORREF, int, int, BOOL, int) override { return ++otherCalls, 1; }
    int IsAvailable() override { return 1; }
    HWND GetHwnd() override { return nullptr; }
    int Release() override { return ++otherCalls, 0; }

    bool Logged(const std::string& text) const {
        for (const Line& l : traces)
            if (l.text == text) return true;
        return false;
    }
    int CountOf(const std::string& text) const {
        int n = 0;
        for (const Line& l : traces) n += l.text == text;
        return n;
    }
};

// Installs a fake clock and a recording log sink as g_log for a test's
// lifetime, and puts the library's globals back afterwards.
class CChatTestEnv {
public:
    CChatTestEnv();
    ~CChatTestEnv();
    CFakeClock clock;
    CFakeDebugOutput debug;
    CRecordingTextSink log;

private:
    ITextSink* m_savedLog;
};
