// The records the chat policy server keeps per user, per address or machine,
// per ban and per rate window.
#pragma once

#include "ChatTypes.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

enum {
    CHAT_HISTORY_LINES = 10,
    CHAT_HISTORY_TEXT = 1000,  // 999 bytes and the terminator
    CHAT_NAME_SIZE = 32,
    CHAT_JUDGED_TEXT = 1064,   // the judged copy of a line, terminator included
    // What a judged line holds beyond the stored bytes: the stored text may
    // end a byte early, before a character that would not fit.
    CHAT_JUDGED_TAIL = CHAT_JUDGED_TEXT - (CHAT_HISTORY_TEXT - 2),
};

// Which pairs of adjacent bytes a text holds, folded into 64 bits: a text
// that holds a pattern holds every pair of it, so a pattern with a pair that
// a line's set lacks does not occur in that line.  Long texts get every bit
// (they hold nearly every pair anyway), which keeps the set a superset.
struct CBytePairs {
    uint64_t bits = 0;

    enum { kLongest = 256 };  // texts beyond this get every bit
    static CBytePairs OfText(const char* text, size_t len);
    // A subset of a pattern's pairs: those of its first bytes.
    static CBytePairs OfPattern(const char* pattern, size_t len);
    bool Contains(const CBytePairs& o) const { return (o.bits & ~bits) == 0; }
};

// Recent lines, oldest first.  After the tenth line the five newest are kept
// and the new one joins them, so the next history holds six.  What the rules
// read of every line (time, length, number, pairs) stands apart from the
// texts, in a few cache lines.
class CMessageHistory {
public:
    CMessageHistory() : count(0) {}
    // Copying moves only the lines in use.
    CMessageHistory(const CMessageHistory& o) { *this = o; }
    CMessageHistory& operator=(const CMessageHistory& o);

    void PushHistoryLine(DWORD time, const char* text);
    // The same for a text of len bytes, with its line's number (one line
    // pushed into several histories has one number there; 0: none) and the
    // pairs of the part of it that is stored.
    void PushLine(DWORD time, const char* text, size_t len, uint64_t serial, const CBytePairs& pairs);
    // How much of a line of len bytes is stored: at most 999 bytes, cut on a
    // character boundary.
    static size_t StoredLength(const char* text, size_t len);

    DWORD Time(int i) const { return heads[i].time; }
    const char* Text(int i) const { return texts[i]; }
    size_t Length(int i) const { return heads[i].len; }
    uint64_t Serial(int i) const { return heads[i].serial; }
    const CBytePairs& Pairs(int i) const { return heads[i].pairs; }

    int count;

private:
    struct Head {
        DWORD time;
        unsigned short len;  // of the text
        uint64_t serial;
        CBytePairs pairs;
    };
    void MoveLine(int to, int from);

    Head heads[CHAT_HISTORY_LINES];
    char texts[CHAT_HISTORY_LINES][CHAT_HISTORY_TEXT];
};

// A user's own lines: besides the stored text, the rest of each line as it
// was judged, so that repeats are found by whole lines.
class CUserHistory : public CMessageHistory {
public:
    // Stores a judged line (at most CHAT_JUDGED_TEXT - 1 bytes).
    void PushJudgedLine(DWORD time, const char* text);
    void PushJudgedLine(DWORD time, const char* text, size_t len, uint64_t serial, const CBytePairs& pairs);
    // True when line i was judged with exactly this text.
    bool JudgedEqual(int i, const char* text) const { return text && JudgedEqual(i, text, std::strlen(text)); }
    bool JudgedEqual(int i, const char* text, size_t len) const;

    char tails[CHAT_HISTORY_LINES][CHAT_JUDGED_TAIL];
    unsigned short tailLen[CHAT_HISTORY_LINES];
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
