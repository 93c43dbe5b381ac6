/*
 * Keeps an ordered, keyed list of chat phrases, mirrors it in a text file and expands a typed
 * "/command" into a marked-up action line. Loading appends the file's records in order; each
 * successful add, change or removal writes the whole file again. Translation only reads the list:
 * it finds the phrase by command, picks one of its three sentences by who is addressed, and fills
 * in the coloured names.
 */
#include "PhraseStore.h"

#include "ChatGlobals.h"
#include "ChatPlatform.h"
#include "Gbk.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

PhraseStore g_phraseStore;

namespace {

const char kFileName[] = "emotions.dat";
// A read line keeps at most this many bytes; the rest of the line is dropped.
const size_t kLineKeep = PHRASE_SENTENCE_SIZE - 1;

std::string PhrasePath() {
    char path[MAX_PATH + 16];
    std::snprintf(path, sizeof path, "%s\\%s", g_dataDir, kFileName);
    return path;
}

bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The key of a record: its command without leading and trailing white space.
std::string KeyOf(const char* command) {
    size_t len = strnlen(command, PHRASE_COMMAND_SIZE - 1);
    size_t b = 0, e = len;
    while (b < e && IsWhite(command[b])) ++b;
    while (e > b && IsWhite(command[e - 1])) --e;
    return std::string(command + b, e - b);
}

// Reads a file line by line through a small buffer.
class CLineReader {
public:
    explicit CLineReader(IChatFile* file) : m_file(file) {}

    // The next line without its line feed, at most kLineKeep bytes of it, cut
    // on a character boundary.  A last line without a line feed counts.
    bool Next(std::string* line) {
        line->clear();
        bool any = false;
        for (;;) {
            if (m_at == m_len) {
                m_len = static_cast<size_t>(m_file->Read(m_buf, sizeof m_buf));
                m_at = 0;
                if (m_len == 0) break;
            }
            // Set as soon as there is unread input, so an empty line still returns true.
            // LoadPhrases counts lines to find its fields and would go out of step if empty ones
            // were skipped.
            any = true;
            const char* lf = static_cast<const char*>(std::memchr(m_buf + m_at, '\n', m_len - m_at));
            size_t end = lf ? static_cast<size_t>(lf - m_buf) : m_len;
            // One byte beyond the limit is kept so that the cut below sees an overlong line as
            // overlong, and does not take a split double-byte character at the limit for a
            // complete one.
            if (line->size() < kLineKeep + 1)
                line->append(m_buf + m_at, std::min(end - m_at, kLineKeep + 1 - line->size()));
            m_at = lf ? end + 1 : end;
            if (lf) break;
        }
        line->resize(gbk::CutLength(line->data(), line->size(), kLineKeep));
        return any;
    }

private:
    IChatFile* m_file;
    char m_buf[512];
    // Unread bytes are m_buf[m_at, m_len); they stay for the next call, since one read may hold
    // several lines.
    size_t m_at = 0, m_len = 0;
};

void WriteLine(IChatFile* file, const char* text, size_t max) {
    size_t n = gbk::CutLength(text, strnlen(text, max), max);
    file->Write(text, static_cast<int>(n));
    file->Write("\n", 1);
}

// Every occurrence of find in s replaced by with, left to right.
void ReplaceEvery(std::string& s, const char* find, const std::string& with) {
    size_t flen = std::strlen(find);
    // The search resumes behind the inserted text, so a name that itself contains the placeholder
    // is not expanded again and the loop ends.
    for (size_t at = s.find(find); at != std::string::npos; at = s.find(find, at + with.size()))
        s.replace(at, flen, with);
}

// A name in the colour codes of action lines, at most 1023 bytes.
std::string ColouredName(const char* colour, const std::string& name) {
    std::string head = std::string("&ctstcolor = '") + colour + "'&cted";
    static const char kTail[] = "&ctst/color&cted";
    // With a seven-byte colour such as #0000ff the head takes 27 bytes and the tail 16, which
    // leaves 980 for the name. Only the name is cut, so the closing code stays whole.
    size_t room = 1023 - head.size() - (sizeof kTail - 1);
    return head + name.substr(0, gbk::CutLength(name.data(), name.size(), room)) + kTail;
}

}  // namespace

PhraseStore::PhraseStore() { m_phrases.InitHashTable(223, FALSE); }

int PhraseStore::LoadPhrases() {
    IChatFile* file = ChatFiles()->Open(PhrasePath().c_str(), "r");
    if (!file) return 0;
    CLineReader reader(file);
    PhraseRecord record{};
    std::string line;
    for (int n = 0; reader.Next(&line); ++n) {
        char* field = n % 4 == 0 ? record.command : n % 4 == 1 ? record.selfTalk : n % 4 == 2 ? record.toSelf
                                                                                                : record.toOthers;
        size_t size = n % 4 == 0 ? sizeof record.command : sizeof record.selfTalk;
        gbk::CopyBounded(field, size, line.c_str());
        if (n % 4 == 3) m_phrases.AddTail(record.command, record);
    }
    file->Close();
    return 1;
}

int PhraseStore::SavePhrases() {
    IChatFile* file = ChatFiles()->Open(PhrasePath().c_str(), "w");
    if (!file) return 0;
    for (MYPOSITION pos = m_phrases.GetHeadPosition(); pos;) {
        const PhraseRecord* r = m_phrases.Find(m_phrases.GetNext(pos));
        if (!r) continue;
        WriteLine(file, r->command, PHRASE_COMMAND_SIZE - 1);
        WriteLine(file, r->selfTalk, kLineKeep);
        WriteLine(file, r->toSelf, kLineKeep);
        WriteLine(file, r->toOthers, kLineKeep);
    }
    file->Close();
    return 1;
}

BOOL PhraseStore::AddPhrase(const PhraseRecord* record) {
    if (!record) return 0;
    std::string key = KeyOf(record->command);
    // TranslateEmotion ends the command at the first space, so a command with a space inside could
    // never be matched.
    if (key.find(' ') != std::string::npos) return 0;
    // Stored under its trimmed command, so that the file reads back the same.
    PhraseRecord stored = *record;
    gbk::CopyBounded(stored.command, sizeof stored.command, key.c_str());
    BOOL added = m_phrases.AddHead(key, stored, FALSE);
    // The result tells whether the phrase was added, not whether the file could be written.
    SavePhrases();
    return added;
}

BOOL PhraseStore::ModifyPhrase(const PhraseRecord* record) {
    if (!record) return 0;
    std::string key = KeyOf(record->command);
    if (key.find(' ') != std::string::npos) return 0;
    PhraseRecord stored = *record;
    gbk::CopyBounded(stored.command, sizeof stored.command, key.c_str());
    if (!m_phrases.Modify(key, stored)) return 0;
    SavePhrases();
    return 1;
}

BOOL PhraseStore::RemovePhrase(const char* command) {
    if (!command) return 0;
    // The command is used as given, without the trimming done by KeyOf, so callers pass it in its
    // stored form.
    if (!m_phrases.RemoveKey(command)) return 0;
    SavePhrases();
    return 1;
}

BOOL PhraseStore::LookupPhrase(const char* command, PhraseRecord* out) const {
    if (!command || !*command || !out) return 0;
    return m_phrases.Lookup(command, *out);
}

BOOL PhraseStore::GetNext(MYPOSITION& pos, PhraseRecord* out) const {
    if (!pos || !out) return 0;
    return m_phrases.Lookup(m_phrases.GetNext(pos), *out);
}

int PhraseStore::TranslateEmotion(const char* myName, const char* targetName, char* text, int capacity) const {
    if (!text) return EMOTION_NO_TEXT;
    if (text[0] != '/') return EMOTION_NOT_COMMAND;
    if (!myName) myName = "";
    size_t len = std::strlen(text);
    // Lowers the caller's buffer in place, so the text is changed even when the result is
    // EMOTION_UNKNOWN.
    gbk::LowerAscii(text, len);
    // The digit must stand alone or before a space: "/3" and "/3 bob" give EMOTION_PAGE_1 + 2,
    // while "/35" goes on to the phrase lookup.
    if (text[1] >= '1' && text[1] <= '5' && (text[2] == '\0' || text[2] == ' '))
        return EMOTION_PAGE_1 + (text[1] - '1');

    const char* blank = std::strchr(text + 1, ' ');
    // Both cases leave out the slash: "/wave bob" has its blank at index 5 and "/wave" has length
    // 5, so each gives 4.
    size_t cmdLen = blank ? static_cast<size_t>(blank - (text + 1)) : len - 1;
    std::string command(text + 1, gbk::CutLength(text + 1, cmdLen, PHRASE_COMMAND_SIZE - 1));
    PhraseRecord phrase;
    if (!LookupPhrase(command.c_str(), &phrase)) return EMOTION_UNKNOWN;

    std::string name, sentence;
    // A name typed after the command takes precedence over targetName. Only a typed name is
    // compared with myName to choose toSelf; with neither name the phrase is selfTalk.
    if (blank) {
        name = blank + 1;
        if (name == myName) {
            sentence = phrase.toSelf;
        } else {
            sentence = phrase.toOthers;
            ReplaceEvery(sentence, "%2", ColouredName("#0000ff", name));
        }
    } else if (targetName) {
        name = targetName;
        sentence = phrase.toOthers;
        ReplaceEvery(sentence, "%2", ColouredName("#0000ff", name));
    } else {
        sentence = phrase.selfTalk;
    }
    ReplaceEvery(sentence, "%1", ColouredName("#ffff00", myName));

    std::string line = "&ctstemotion = /" + command + " " + name + "&cted&ctstsize=2&cted" + sentence +
                       "&ctst/size&cted&ctst/emotion&cted";
    // Without capacity nothing is written, yet the result is still EMOTION_ACTION and text keeps
    // the lowered command.
    if (capacity > 0)
        gbk::CopyBounded(text, static_cast<size_t>(capacity), line.c_str());
    return EMOTION_ACTION;
}
