// The records the chat policy server keeps per user, per address or machine,
// per ban and per rate window.
#pragma once

#include "ChatTypes.h"

enum {
    CHAT_HISTORY_LINES = 10,
    CHAT_HISTORY_TEXT = 1000,  // 999 bytes and the terminator
    CHAT_NAME_SIZE = 32,
    CHAT_JUDGED_TEXT = 1064,   // the judged copy of a line, terminator included
    // What a judged line holds beyond the stored bytes: the stored text may
    // end a byte early, before a character that would not fit.
    CHAT_JUDGED_TAIL = CHAT_JUDGED_TEXT - (CHAT_HISTORY_TEXT - 2),
};

// Recent lines, oldest first.  After the tenth line the five newest are kept
// and the new one joins them, so the next history holds six.
class CMessageHistory {
public:
    struct Line {
        DWORD time;
        char text[CHAT_HISTORY_TEXT];
    };

    CMessageHistory() : count(0) {}
    // Copying moves only the lines in use.
    CMessageHistory(const CMessageHistory& o) { *this = o; }
    CMessageHistory& operator=(const CMessageHistory& o);

    void PushHistoryLine(DWORD time, const char* text);

    Line lines[CHAT_HISTORY_LINES];
    int count;
};

// A user's own lines: besides the stored text, the rest of each line as it
// was judged, so that repeats are found by whole lines.
class CUserHistory : public CMessageHistory {
public:
    // Stores a judged line (at most CHAT_JUDGED_TEXT - 1 bytes).
    void PushJudgedLine(DWORD time, const char* text);
    // True when line i was judged with exactly this text.
    bool JudgedEqual(int i, const char* text) const;

    char tails[CHAT_HISTORY_LINES][CHAT_JUDGED_TAIL];
};

class CChatUserRecord {
public:
    CChatUserRecord();
    CChatUserRecord(const CChatUserRecord&) = default;
    CChatUserRecord& operator=(const CChatUserRecord&) = default;

    DWORD key;
    DWORD userId;
    char name[CHAT_NAME_SIZE];
    DWORD ip;
    BYTE info[CHAT_USER_INFO_SIZE];
    MachineID machine;
    DWORD enterTime;
    BOOL canChat;
    CUserHistory history;
};

// A ban: it began at expiry - duration and holds while less than duration
// has passed since, tick counts taken modulo 2^32.
struct CDeniedRecord {
    DWORD expiry = 0;
    DWORD duration = 0;
    bool Holds(DWORD now) const { return now - (expiry - duration) < duration; }
};

// One key's count of lines within a rate window that began at start.
struct CTimesRecord {
    int longLines = 0;
    int lines = 0;
    DWORD start = 0;
};
