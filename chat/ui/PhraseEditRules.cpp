/*
 * Turns the text typed for a phrase into a checked, fixed-size record, and records into list rows.
 * ValidatePhrase cuts each field to its size, flattens line breaks in the sentences, trims, and
 * only then runs the checks, so they see the text that would be stored. The list functions go the
 * other way and give three rows for each phrase, which PhraseFirstRow relies on.
 */
#include "PhraseEditRules.h"

#include "Gbk.h"

#include <cstring>

namespace {

bool IsWhite(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

void Store(char* field, size_t size, const std::string& text) { gbk::CopyBounded(field, size, text.c_str()); }

std::string Sentence(const std::string& typed) {
    std::string s;
    for (size_t i = 0; i < typed.size(); ++i) {
        // Steps over the CR of a CR LF pair so that the pair yields one blank, not two. Looking at
        // single bytes is enough, since the second byte of a GBK character is never below 0x40.
        if (typed[i] == '\r' && i + 1 < typed.size() && typed[i + 1] == '\n') ++i;
        s += (typed[i] == '\r' || typed[i] == '\n') ? ' ' : typed[i];
    }
    return s;
}

}  // namespace

const char* PhraseCheckMessage(PhraseCheck check) {
    switch (check) {
        case PHRASE_COMMAND_BLANK:
            return "命令不能包含空格!";
        case PHRASE_COMMAND_CHARS:
            return "命令只能由英文字母,数字和符号组成!";
        case PHRASE_INCOMPLETE:
            return "信息不完整!";
        case PHRASE_PERCENT2_MISPLACED:
            return "%2只能出现在对别人说中!";
        // PHRASE_OK also lands here and gives an empty text.
        default:
            return "";
    }
}

std::string CutField(const std::string& text, size_t max) {
    return text.substr(0, gbk::CutLength(text.data(), text.size(), max));
}

std::string TrimPhraseText(const std::string& text) {
    const char* s = text.data();
    const size_t len = text.size();
    size_t begin = 0;
    while (begin < len && IsWhite(static_cast<unsigned char>(s[begin]))) ++begin;
    // The end of the last character that is not white space.
    size_t end = begin;
    // Walks forward by whole characters, moving end past each one that is not white. For " a b "
    // begin is 1 and end stops at 4, which keeps the inner blank. Text of white space alone leaves
    // end at begin and gives an empty string.
    for (size_t i = begin; i < len;) {
        size_t n = gbk::CharLen(s, len, i);
        if (n == 2 || !IsWhite(static_cast<unsigned char>(s[i]))) end = i + n;
        i += n;
    }
    return text.substr(begin, end - begin);
}

PhraseCheck ValidatePhrase(const PhraseInput& input, const PhraseRecord* existing, PhraseRecord* out) {
    // strnlen bounds the read should the stored command fill its field without a terminator. A
    // typed command is cut before it is trimmed, so leading blanks count towards the limit.
    std::string command = existing ? std::string(existing->command, strnlen(existing->command, PHRASE_COMMAND_SIZE))
                                   : TrimPhraseText(CutField(input.command, PHRASE_COMMAND_SIZE - 1));
    const size_t kSentence = PHRASE_SENTENCE_SIZE - 1;
    std::string toOthers = TrimPhraseText(Sentence(CutField(input.toOthers, kSentence)));
    std::string selfTalk = TrimPhraseText(Sentence(CutField(input.selfTalk, kSentence)));
    std::string toSelf = TrimPhraseText(Sentence(CutField(input.toSelf, kSentence)));

    if (!existing) {
        // A separate pass ahead of the character check, so a command with both faults is reported
        // as containing a blank.
        for (char c : command)
            if (IsWhite(static_cast<unsigned char>(c))) return PHRASE_COMMAND_BLANK;
        // The loop variable is a reference because the lower-casing changes command itself. Bytes
        // of double-byte characters from 0x80 up fail the range test.
        for (char& c : command) {
            unsigned char u = static_cast<unsigned char>(c);
            if (u < 0x21 || u > 0x7E) return PHRASE_COMMAND_CHARS;
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        }
    }
    if (command.empty() || toOthers.empty() || selfTalk.empty() || toSelf.empty()) return PHRASE_INCOMPLETE;
    if (command.find("%2") != std::string::npos || selfTalk.find("%2") != std::string::npos ||
        toSelf.find("%2") != std::string::npos)
        return PHRASE_PERCENT2_MISPLACED;

    // Built in a local record, so out is untouched when a check fails and may be the same record
    // as existing. The zero start leaves reserved at zero for a new phrase.
    PhraseRecord r{};
    Store(r.command, sizeof r.command, command);
    Store(r.toOthers, sizeof r.toOthers, toOthers);
    Store(r.selfTalk, sizeof r.selfTalk, selfTalk);
    Store(r.toSelf, sizeof r.toSelf, toSelf);
    if (existing) r.reserved = existing->reserved;
    *out = r;
    return PHRASE_OK;
}

std::vector<PhraseListRow> PhraseRows(const PhraseRecord& record) {
    auto field = [](const char* f, size_t size) { return std::string(f, strnlen(f, size)); };
    return {{field(record.command, sizeof record.command), field(record.toOthers, sizeof record.toOthers)},
            {"", field(record.selfTalk, sizeof record.selfTalk)},
            {"", field(record.toSelf, sizeof record.toSelf)}};
}

std::vector<PhraseListRow> PhraseListRows(const PhraseStore& store) {
    std::vector<PhraseListRow> rows;
    PhraseRecord r;
    // Ends at a null position or at the first GetNext that returns false.
    for (MYPOSITION pos = store.GetHeadPosition(); pos && store.GetNext(pos, &r);)
        for (PhraseListRow& row : PhraseRows(r)) rows.push_back(row);
    return rows;
}

// Row 5 gives 3. Integer division takes -1 / 3 to 0, so no special case is needed.
int PhraseFirstRow(int selected) { return (selected / 3) * 3; }
