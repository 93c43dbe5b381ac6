#include "CChatClientCore.h"

#include "Gbk.h"

#include <cstring>
#include <string>

namespace {

// "%s说： " and "%s对%s说： ", put together without a fixed buffer.
const char kSays[] = "说： ";
const char kTo[] = "对";

bool IsBlank(char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t'; }

// A lone "/" is ordinary text.
bool IsAction(const char* text) { return text[0] == '/' && text[1] != '\0'; }

std::string Said(const char* speaker, const char* target) {
    if (target && *target) return std::string(speaker) + kTo + target + kSays;
    return std::string(speaker) + kSays;
}

}  // namespace

// Going byte by byte from the end is sound for GBK, whose second bytes start at 0x40, above all
// four blanks.
std::string TrimmedChatText(const char* text) {
    const char* begin = text;
    const char* end = text + std::strlen(text);
    while (begin < end && IsBlank(*begin)) ++begin;
    while (end > begin && IsBlank(end[-1])) --end;
    return std::string(begin, end);
}

int ChatTrimStart(int current, int added) {
    if (current < 0 || added < 0) return 0;
    long long total = static_cast<long long>(current) + added;
    if (total <= kChatOutputLimit) return 0;
    long long over = total - (kChatOutputLimit - kChatTrimStep);
    return over > current ? current : static_cast<int>(over);
}

int ChatLineBreakEnd(const char* text, size_t len) {
    int chars = 0;
    for (size_t i = 0; i < len; i += gbk::CharLen(text, len, i)) {
        ++chars;
        // CR LF is one character of the output, so the count ends at its CR.
        if (text[i] == '\r' || text[i] == '\n') return chars;
    }
    return -1;
}

int ChatScrollLines(int maximum, int position, int page, int lineCount) {
    if (lineCount <= 0) return 0;
    int lineHeight = maximum / lineCount;
    if (lineHeight <= 0) return 0;
    long long lines = (static_cast<long long>(maximum) - position - page + 1) / lineHeight;
    return lines > 0 ? static_cast<int>(lines) : 0;
}

bool ChatEndInView(int maximum, int position, int page) {
    return static_cast<long long>(position) + (page > 0 ? page : 0) >= maximum;
}

bool CChatClientCore::AttachOutput(IChatOutput* output) {
    if (!output || m_pOutput) return false;
    m_pOutput = output;
    return true;
}

void CChatClientCore::SetMyName(const char* name) { gbk::CopyBounded(m_myName, sizeof m_myName, name); }

bool CChatClientCore::OutputReady() { return m_pOutput && m_pOutput->IsAlive(); }

// `out` must hold kEmotionOutSize bytes, as the last of them is written whatever the converter
// did. Without a converter the result is 0, and ShowChat shows nothing.
int CChatClientCore::GetEmotion(const char* speaker, const char* text, char* out) {
    if (!text || !out) return 0;
    out[0] = '\0';
    int local = 0;
    int result = m_pEmotion ? m_pEmotion->Convert(m_myName, speaker ? speaker : "", text, out, &local) : 0;
    out[kEmotionOutSize - 1] = '\0';
    m_localMessage = local;
    return result;
}

int CChatClientCore::ShowChat(const char* speaker, const char* target, COLORREF colour, const char* text, int size,
                              DWORD effects) {
    if (!text || !*text || !OutputReady()) return 0;
    if (!speaker) speaker = "";
    std::string converted = text;
    if (target && IsAction(text)) {
        // A one-word action is aimed at the target.
        converted = TrimmedChatText(text);
        bool oneWord = true;
        for (char c : converted) oneWord = oneWord && !IsBlank(c);
        // For target Li, "/smile" becomes "/smile Li"; "/smile you" already has its object and
        // stays.
        if (oneWord) converted += std::string(" ") + target;
    }
    char out[kEmotionOutSize];
    if (!GetEmotion(speaker, converted.c_str(), out) || m_localMessage) return 0;
    std::string line;
    // An action's converted text is the whole line, with no speaker in front and in its own
    // colour.
    if (IsAction(text)) {
        line = out;
        colour = kChatActionColour;
    } else {
        line = Said(speaker, target) + out;
    }
    line += "\r\n";
    return m_pOutput->Append(line.c_str(), colour, size, effects);
}

int CChatClientCore::ShowText(const char* text, int size, DWORD effects) {
    if (!text || !*text || std::strlen(text) >= static_cast<size_t>(kShowTextLimit)) return 0;
    std::string line = std::string(text) + "\r\n";
    return AppendText(line.c_str(), kChatNoticeColour, size, effects);
}

int CChatClientCore::AppendText(const char* text, COLORREF colour, int size, DWORD effects) {
    if (!text || !OutputReady()) return 0;
    return m_pOutput->Append(text, colour, size, effects);
}

int CChatClientCore::AppendSystemText(const char* text, int size, DWORD effects) {
    return AppendText(text, kChatNoticeColour, size, effects);
}

void CChatClientCore::BeginBatch() {
    if (m_batchDepth++ == 0 && m_pOutput) m_pOutput->HoldPainting();
}

void CChatClientCore::EndBatch() {
    if (m_batchDepth > 0 && --m_batchDepth == 0 && m_pOutput) m_pOutput->ReleasePainting();
}

void CChatClientCore::SetBackgroundColour(COLORREF colour) {
    if (OutputReady()) m_pOutput->SetBackground(colour);
}
