/*
 * Keeps a bounded list of recent chat lines, each with a 64-bit pair set that can rule out a
 * pattern without reading the text. A push cuts the line on a character boundary, then files its
 * time, length, number and pairs in a head and its bytes in a parallel array. The user variant
 * also keeps the cut-off rest at the same index, so heads, texts and tails must shift together
 * when the list is full.
 */
#include "ChatServerRecords.h"

#include "ChatString.h"

#include <cstring>

namespace {

// The longest prefix of text[0, len) of at most max bytes that ends on a
// character boundary.  Only the lead-range bytes before the cut are read.
size_t CutWhole(const char* text, size_t len, size_t max) { return len <= max ? len : WholeLength(text, max); }

CBytePairs PairsOf(const unsigned char* t, size_t len) {
    // Pair (a, b) sets bit (37a + b) mod 64.
    CBytePairs p;
    // For "ab", 97 * 37 + 98 = 3687, which sets bit 39. A text of zero or one byte has no pair and
    // gives the empty set, which every line's set contains.
    for (size_t i = 0; i + 1 < len; ++i) p.bits |= uint64_t(1) << ((t[i] * 37u + t[i + 1]) & 63u);
    return p;
}

}  // namespace

CBytePairs CBytePairs::OfText(const char* text, size_t len) {
    if (len > kLongest) {
        CBytePairs all;
        all.bits = ~uint64_t(0);
        return all;
    }
    return PairsOf(reinterpret_cast<const unsigned char*>(text), len);
}

CBytePairs CBytePairs::OfPattern(const char* pattern, size_t len) {
    // Dropping later pairs only weakens the filter; setting every bit, as for long texts, would
    // rule out lines that do hold the pattern.
    return PairsOf(reinterpret_cast<const unsigned char*>(pattern), len < 64 ? len : 64);
}

size_t CMessageHistory::StoredLength(const char* text, size_t len) { return CutWhole(text, len, CHAT_HISTORY_TEXT - 1); }

void CMessageHistory::MoveLine(int to, int from) {
    heads[to] = heads[from];
    std::memcpy(texts[to], texts[from], heads[from].len + 1u);
}

CMessageHistory& CMessageHistory::operator=(const CMessageHistory& o) {
    if (this == &o) return *this;
    count = o.count;
    for (int i = 0; i < count; ++i) {
        heads[i] = o.heads[i];
        std::memcpy(texts[i], o.texts[i], o.heads[i].len + 1u);
    }
    return *this;
}

void CMessageHistory::PushHistoryLine(DWORD time, const char* text) {
    if (!text) text = "";
    const size_t len = std::strlen(text);
    PushLine(time, text, len, 0, CBytePairs::OfText(text, StoredLength(text, len)));
}

void CMessageHistory::PushLine(DWORD time, const char* text, size_t len, uint64_t serial, const CBytePairs& p) {
    if (count >= CHAT_HISTORY_LINES) {
        for (int i = 0; i < 5; ++i) MoveLine(i, CHAT_HISTORY_LINES - 5 + i);
        count = 5;
    }
    const size_t n = StoredLength(text, len);
    Head& head = heads[count];
    head.time = time;
    head.len = static_cast<unsigned short>(n);
    head.serial = serial;
    head.pairs = p;
    std::memcpy(texts[count], text, n);
    texts[count][n] = '\0';
    ++count;
}

void CUserHistory::PushJudgedLine(DWORD time, const char* text) {
    if (!text) text = "";
    const size_t len = std::strlen(text);
    PushJudgedLine(time, text, len, 0, CBytePairs::OfText(text, StoredLength(text, len)));
}

void CUserHistory::PushJudgedLine(DWORD time, const char* text, size_t len, uint64_t serial, const CBytePairs& p) {
    if (!text) text = "", len = 0;
    // Must run before PushLine, which lowers count to 5 when full: afterwards this test would fail
    // and tails 0 to 4 would still belong to older lines.
    if (count >= CHAT_HISTORY_LINES) {
        for (int i = 0; i < 5; ++i) {
            const int from = CHAT_HISTORY_LINES - 5 + i;
            std::memcpy(tails[i], tails[from], tailLen[from] + 1u);
            tailLen[i] = tailLen[from];
        }
    }
    PushLine(time, text, len, serial, p);
    const int at = count - 1;
    const size_t stored = Length(at);
    // A line of 1063 bytes cut at 998 leaves 65, which just fits with the terminator.
    const size_t rest = CutWhole(text + stored, len - stored, CHAT_JUDGED_TAIL - 1);
    std::memcpy(tails[at], text + stored, rest);
    tails[at][rest] = '\0';
    tailLen[at] = static_cast<unsigned short>(rest);
}

bool CUserHistory::JudgedEqual(int i, const char* text, size_t len) const {
    if (i < 0 || i >= count || !text) return false;
    const size_t stored = Length(i);
    // The length test comes first so that neither memcmp reads past text.
    return len == stored + tailLen[i] && std::memcmp(text, Text(i), stored) == 0 &&
           std::memcmp(text + stored, tails[i], tailLen[i]) == 0;
}

CChatUserRecord::CChatUserRecord()
    : key(0), userId(0), ip(0), machine{0, 0, 0, 0}, enterTime(0), canChat(1) {
    name[0] = '\0';
    std::memset(info, 0, sizeof info);
}
