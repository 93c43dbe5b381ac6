// Flood control of the chat lines the local user sends: at most one line a
// second, and no third identical line in a row. One memory for the whole run.
#pragma once

#include "WinTypes.h"

#include <string>

enum ChatFloodVerdict {
    kChatLineAllowed,
    kChatLineTooSoon,     // less than a second after the last line sent
    kChatLineRepeated,    // the third identical line in a row, or more
};

const DWORD kChatLineInterval = 1000;   // ms

class CChatFloodControl {
public:
    // now: milliseconds of the tick count (compared across its wrap).
    ChatFloodVerdict Check(const std::string& text, DWORD now);

private:
    std::string m_lastText;
    int m_repeats = 0;
    DWORD m_lastSend = 0xFFFFFFFFu;
};
