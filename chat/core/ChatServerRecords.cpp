#include "ChatServerRecords.h"

#include "Gbk.h"

#include <cstring>

namespace {

void CopyLine(CMessageHistory::Line& to, const CMessageHistory::Line& from) {
    to.time = from.time;
    std::memcpy(to.text, from.text, std::strlen(from.text) + 1);
}

}  // namespace

CMessageHistory& CMessageHistory::operator=(const CMessageHistory& o) {
    if (this == &o) return *this;
    count = o.count;
    for (int i = 0; i < count; ++i) CopyLine(lines[i], o.lines[i]);
    return *this;
}

void CMessageHistory::PushHistoryLine(DWORD time, const char* text) {
    if (count >= CHAT_HISTORY_LINES) {
        for (int i = 0; i < 5; ++i) CopyLine(lines[i], lines[CHAT_HISTORY_LINES - 5 + i]);
        count = 5;
    }
    lines[count].time = time;
    gbk::CopyBounded(lines[count].text, CHAT_HISTORY_TEXT, text ? text : "");
    ++count;
}

void CUserHistory::PushJudgedLine(DWORD time, const char* text) {
    if (!text) text = "";
    if (count >= CHAT_HISTORY_LINES)
        for (int i = 0; i < 5; ++i) std::strcpy(tails[i], tails[CHAT_HISTORY_LINES - 5 + i]);
    PushHistoryLine(time, text);
    const int at = count - 1;
    const size_t stored = std::strlen(lines[at].text);
    gbk::CopyBounded(tails[at], sizeof tails[at], text + stored);
}

bool CUserHistory::JudgedEqual(int i, const char* text) const {
    if (i < 0 || i >= count || !text) return false;
    const size_t stored = std::strlen(lines[i].text);
    return std::strncmp(text, lines[i].text, stored) == 0 && std::strcmp(text + stored, tails[i]) == 0;
}

CChatUserRecord::CChatUserRecord()
    : key(0), userId(0), ip(0), machine{0, 0, 0, 0}, enterTime(0), canChat(1) {
    name[0] = '\0';
    std::memset(info, 0, sizeof info);
}
