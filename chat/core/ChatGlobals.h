// The library's globals and its log line.
#pragma once

#include "WinTypes.h"

class ITextSink;

// The host's log sink; set once, by the first CreateChatServer given one.
extern ITextSink* g_log;
// The data folder: base of settings, phrases, pictures and history files.
enum { CHAT_DATA_DIR_SIZE = 260 };
extern char g_dataDir[CHAT_DATA_DIR_SIZE];
// Host window of the last chat view made; owner of the private windows.
extern HWND g_hostWnd;

// Colour and size of log lines on the log sink.
constexpr COLORREF kLogColour = 0xFF0000;
constexpr int kLogPointSize = 9;
// Longest log line, terminator included.
constexpr int kLogLineSize = 2048;

// One printf-style log line to g_log, else to the debugger output.
void LogPrintf(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// Sets g_dataDir from dir, cut to fit on a character boundary.
void SetChatDataDir(const char* dir);
