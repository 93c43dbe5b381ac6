/*
 * Turns chat lines such as "/command target" into emotion texts. Parse fills the table from
 * tab-separated lines; ConvertEmotion splits a chat line, looks up the command with Find, picks
 * one of the entry's three forms and has Expand fill in the names. Output goes through Writer,
 * which keeps it within the caller's buffer. Texts are GBK, with characters of one or two bytes,
 * so cuts go through the gbk helpers to avoid leaving half a character.
 */
#include "EmotionTable.h"

#include "Gbk.h"

#include <cstring>

namespace {

// GBK bytes in every build, as the table's texts are. Shown for a command the
// table does not know (a local message):
//   没有“%c”这个动作，输入 /help 查看可用的动作。
// and the local user's own name: 你
const char kUnknownCommand[] = "\xC3\xBB\xD3\xD0\xA1\xB0%c\xA1\xB1\xD5\xE2\xB8\xF6\xB6\xAF\xD7\xF7\xA3\xAC\xCA\xE4\xC8\xEB /help \xB2\xE9\xBF\xB4\xBF\xC9\xD3\xC3\xB5\xC4\xB6\xAF\xD7\xF7\xA1\xA3";
const char kYou[] = "\xC4\xE3";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool IsCommandChar(char c) {
    // Spelled out because isalnum depends on the locale and must not be given the negative char
    // values that GBK bytes can have.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::vector<std::string> SplitTabs(const char* s, size_t n) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t i = 0; i <= n; ++i) {
        // The end of the line closes the last field too, so empty fields survive: "a", two tabs
        // and "b" give three fields, and an empty line gives one.
        if (i == n || s[i] == '\t') {
            fields.emplace_back(s + start, i - start);
            start = i + 1;
        }
    }
    return fields;
}

bool ValidCommand(const std::string& c) {
    if (c.size() < 2 || c.size() > kMaxEmotionCommandBytes || c[0] != '/') return false;
    for (size_t i = 1; i < c.size(); ++i)
        if (!IsCommandChar(c[i])) return false;
    return true;
}

// A name cut to its bound on a character boundary; the local user's own is "你".
std::string DisplayName(const char* name, const char* myName) {
    std::string n(name ? name : "");
    n.resize(gbk::CutLength(n.data(), n.size(), kEmotionNameBytes));
    // A null or empty myName turns this replacement off, which is how ConvertEmotion gets the
    // names it compares.
    if (myName && *myName && n == myName) return kYou;
    return n;
}

// Appends to out within `room` bytes, cut on a character boundary; false once full.
class Writer {
public:
    // One byte is held back for the terminator, so End stays within the buffer. The size must be
    // at least 1, which ConvertEmotion checks first.
    Writer(char* out, size_t size) : m_out(out), m_room(size ? size - 1 : 0) {}
    bool Add(const char* s, size_t n) {
        if (m_full) return false;
        size_t take = n <= m_room - m_used ? n : gbk::CutLength(s, n, m_room - m_used);
        std::memcpy(m_out + m_used, s, take);
        m_used += take;
        // Once a piece was cut, later ones are refused even if they would fit, so the text ends at
        // the cut and has no gap. A piece that fits exactly does not count as cut.
        if (take < n) m_full = true;
        return !m_full;
    }
    bool Add(const std::string& s) { return Add(s.data(), s.size()); }
    void End() { m_out[m_used] = '\0'; }

private:
    char* m_out;
    size_t m_room, m_used = 0;
    bool m_full = false;
};

void Expand(const std::string& form, const std::string& speaker, const std::string& target,
            const std::string& list, const std::string& command, Writer& w) {
    for (size_t i = 0; i < form.size(); ++i) {
        size_t len = gbk::CharLen(form.data(), form.size(), i);
        // Inserted values are not scanned again, so a name containing "%t" appears as typed. "%%"
        // gives one percent sign; an unknown pair such as "%x" and a percent sign at the end are
        // copied unchanged.
        if (len == 1 && form[i] == '%' && i + 1 < form.size()) {
            char k = form[i + 1];
            const std::string* value = k == 'n' ? &speaker : k == 't' ? &target : k == 'l' ? &list
                                     : k == 'c' ? &command : nullptr;
            if (value || k == '%') {
                if (!(value ? w.Add(*value) : w.Add("%", 1))) return;
                ++i;
                continue;
            }
        }
        if (!w.Add(form.data() + i, len)) return;
        // Steps over the second byte of a two-byte character; the loop adds the other step.
        i += len - 1;
    }
}

}  // namespace

void CEmotionTable::Parse(const char* data, size_t size) {
    // The old entries go even when data is null, and pointers obtained from Find become invalid.
    m_entries.clear();
    if (!data) return;
    size_t pos = 0;
    while (pos < size && m_entries.size() < kMaxEmotionEntries) {
        size_t end = pos;
        while (end < size && data[end] != '\n') ++end;
        size_t next = end < size ? end + 1 : end;
        size_t n = end - pos;
        if (n > 0 && data[pos + n - 1] == '\r') --n;
        const char* line = data + pos;
        pos = next;
        // Unusable lines are skipped without stopping the parse, and they do not count towards the
        // entry limit.
        if (n == 0 || n > kMaxEmotionLineBytes || line[0] == '#' || std::memchr(line, '\0', n)) continue;
        std::vector<std::string> f = SplitTabs(line, n);
        // The fields are command, "action" or "local", and the texts for no target, another target
        // and oneself; the last two may be missing.
        if (f.size() < 3 || f.size() > 5) continue;
        EmotionEntry e;
        e.command = f[0];
        for (char& c : e.command) c = Lower(c);
        if (!ValidCommand(e.command) || (f[1] != "action" && f[1] != "local") || f[2].empty()) continue;
        if (Find(e.command.data(), e.command.size())) continue;  // the first entry of a command holds
        e.local = f[1] == "local";
        e.alone = f[2];
        // Missing forms fall back step by step: with only the first text given, all three are the
        // same, and with two given, the text for oneself repeats the one for others.
        e.atOther = f.size() > 3 && !f[3].empty() ? f[3] : e.alone;
        e.atSelf = f.size() > 4 && !f[4].empty() ? f[4] : e.atOther;
        m_entries.push_back(e);
    }
}

const EmotionEntry* CEmotionTable::Find(const char* command, size_t length) const {
    if (!command) return nullptr;
    for (const EmotionEntry& e : m_entries) {
        if (e.command.size() != length) continue;
        size_t i = 0;
        while (i < length && Lower(command[i]) == e.command[i]) ++i;
        if (i == length) return &e;
    }
    return nullptr;
}

std::string CEmotionTable::CommandList() const {
    std::string list;
    for (const EmotionEntry& e : m_entries) {
        if (!list.empty()) list += ' ';
        list += e.command;
    }
    return list;
}

int ConvertEmotion(const CEmotionTable& table, const char* myName, const char* speaker, const char* text, char* out,
                   size_t outSize, int* local) {
    if (local) *local = 0;
    if (!text || !out || outSize == 0) {
        if (out && outSize) out[0] = '\0';
        return 0;
    }
    Writer w(out, outSize);
    size_t length = std::strlen(text);
    // Lines that do not start with a slash and a letter or digit, such as "/" or "//x", are
    // ordinary chat and are copied through, cut to the buffer if need be.
    if (length < 2 || text[0] != '/' || !IsCommandChar(text[1])) {
        w.Add(text, length);
        w.End();
        return 1;
    }
    // For "/Wave  Bob hi" with two blanks, the command ends at 5 and the target runs from 7 to 10.
    // Words after the target are ignored.
    size_t cmdEnd = 1;
    while (cmdEnd < length && !IsBlank(text[cmdEnd])) ++cmdEnd;
    size_t targetStart = cmdEnd;
    while (targetStart < length && IsBlank(text[targetStart])) ++targetStart;
    size_t targetEnd = targetStart;
    while (targetEnd < length && !IsBlank(text[targetEnd])) ++targetEnd;

    std::string target(text + targetStart, targetEnd - targetStart);
    // The raw names decide which form applies, and the shown ones, where the local user becomes
    // "you", go into the text.
    std::string rawSpeaker = DisplayName(speaker, nullptr);
    std::string rawTarget = DisplayName(target.c_str(), nullptr);
    std::string shownSpeaker = DisplayName(speaker, myName);
    std::string shownTarget = DisplayName(target.c_str(), myName);
    std::string command(text, cmdEnd);
    // An unknown command is echoed and may be any run of non-blank bytes, so it is shortened
    // before use; the lookup below still uses the full text.
    command.resize(gbk::CutLength(command.data(), command.size(), kMaxEmotionCommandBytes * 2));

    const EmotionEntry* e = table.Find(text, cmdEnd);
    if (!e) {
        // An unknown command still returns 1 with a text to show, but marked local; 0 is returned
        // for a null text or buffer or a zero size.
        if (local) *local = 1;
        Expand(kUnknownCommand, shownSpeaker, shownTarget, table.CommandList(), command, w);
    } else {
        if (local) *local = e->local ? 1 : 0;
        // A local entry uses its first form even when a target was typed. Otherwise a target equal
        // to the speaker gets the form for oneself, with both names compared after the same cut.
        const std::string& form = e->local || rawTarget.empty() ? e->alone
                                  : rawTarget == rawSpeaker ? e->atSelf : e->atOther;
        Expand(form, shownSpeaker, shownTarget, table.CommandList(), command, w);
    }
    w.End();
    return 1;
}
