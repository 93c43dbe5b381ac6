/*
 * Holds the shared log sink, data folder and host window, and sends each formatted log line to the
 * sink or, while none is set, to the debug output.
 */
#include "ChatGlobals.h"

#include "ChatPlatform.h"
#include "Gbk.h"
#include "IChatView.h"

#include <cstdarg>
#include <cstdio>

ITextSink* g_log = nullptr;
char g_dataDir[CHAT_DATA_DIR_SIZE] = "";
HWND g_hostWnd = nullptr;

void LogPrintf(const char* format, ...) {
    char line[kLogLineSize];
    line[0] = '\0';
    if (format) {
        va_list args;
        va_start(args, format);
        // A negative result is a formatting error and logs an empty line; an overlong line is only
        // cut to 2047 bytes.
        if (std::vsnprintf(line, sizeof line, format, args) < 0) line[0] = '\0';
        va_end(args);
    }
    if (g_log) {
        g_log->AddTrace(line, kLogColour, kLogPointSize, 0);
    } else {
        IChatDebugOutput* out = ChatDebugOutput();
        out->Write(line);
        out->Write("\r\n");
    }
}

void SetChatDataDir(const char* dir) {
    gbk::CopyBounded(g_dataDir, sizeof g_dataDir, dir ? dir : "");
}
