/*
 * Builds the phrase file's path and turns the file's bytes into short phrases. Parsing from memory
 * and loading from disk both feed CPhraseLines, which takes bytes in chunks of any size and gives
 * up its result once, through Finish. Path building and loading report failure by an empty result
 * instead of a partial one.
 */
#include "SidePanelPhrases.h"

#include "Gbk.h"

#include <cstdio>
#include <cstring>

const char kPhrasePrompt[] = "请选择短语...";

const char* const kBuiltInPhrases[kBuiltInPhraseCount] = {
    "大家好，很高兴见到各位！",
    "怎么又断线啦，网络太差啦...",
    "不要走，决战打到天亮",
    "和你合作真是太愉快啦",
    "我们交个朋友，能告诉我你的联系方法吗？",
    "你是MM，还是GG？",
    "快点出，我等到花儿都谢了",
    "痛快！痛快！来十斤牛肉，八碗老酒！",
    "不要吵了，有什么好吵的，专心打牌吧...",
    "再见了，我会想念大家的...",
};

namespace {

bool JoinPath(char* out, size_t size, const char* folder, const char* name) {
    if (!out || size == 0) return false;
    out[0] = '\0';
    if (!folder || !*folder || !name || !*name) return false;
    // snprintf returns the length it needed without the NUL, so n equal to size is already a cut
    // path. Joining "C:\g" and "a" needs 6 characters and a buffer of 7.
    int n = std::snprintf(out, size, "%s\\%s", folder, name);
    if (n < 0 || static_cast<size_t>(n) >= size) {
        out[0] = '\0';
        return false;
    }
    return true;
}

// Collects lines as the bytes come, keeping only what a field can hold.
class CPhraseLines {
public:
    bool Full() const { return m_phrases.size() >= static_cast<size_t>(kMaxFilePhrases); }

    // The unfinished line stays in m_line between calls, so a line or a "\r\n" split across two
    // chunks is still read as one.
    void Take(const char* data, size_t size) {
        for (size_t i = 0; i < size && !Full(); ++i) {
            char c = data[i];
            if (c == '\n') {
                EndLine();
            } else if (c == '\0') {
                m_ended = true;   // the rest of the line is not text
            } else if (!m_ended && m_line.size() < kPhraseFieldSize) {
                // One byte beyond the field tells whether its last character is whole.
                m_line.push_back(c);
            }
        }
    }

    std::vector<std::string> Finish() {
        // A last line without a line end still counts, unless the limit has already been reached.
        if (!Full()) EndLine();
        return std::move(m_phrases);
    }

private:
    void EndLine() {
        // "\r\n" ends a line as well as "\n".
        if (!m_line.empty() && m_line.back() == '\r') m_line.pop_back();
        // At most 40 bytes are kept, leaving the 41st of the field for the NUL.
        size_t n = gbk::CutLength(m_line.data(), m_line.size(), kPhraseFieldSize - 1);
        if (n > 0) m_phrases.emplace_back(m_line.data(), n);
        m_line.clear();
        m_ended = false;
    }

    std::vector<std::string> m_phrases;
    std::string m_line;
    bool m_ended = false;
};

}  // namespace

bool FormatGameFolderPath(char* out, size_t size, const char* sharedFolder, const char* folderName) {
    return JoinPath(out, size, sharedFolder, folderName);
}

bool FormatPhraseFilePath(char* out, size_t size, const char* gameFolder) {
    return JoinPath(out, size, gameFolder, "phrase.txt");
}

std::vector<std::string> ParsePhraseLines(const char* data, size_t size) {
    CPhraseLines lines;
    if (data) lines.Take(data, size);
    return lines.Finish();
}

std::vector<std::string> LoadPhraseFile(const char* path) {
    CPhraseLines lines;
    if (!path || !*path) return lines.Finish();
    // Binary mode hands over the bytes unchanged, without the text-mode translation of Windows.
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return {};
    char chunk[4096];
    size_t got;
    while (!lines.Full() && (got = std::fread(chunk, 1, sizeof chunk, file)) > 0) lines.Take(chunk, got);
    std::fclose(file);
    return lines.Finish();
}
