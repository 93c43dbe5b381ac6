// The platform library's emotion phrases: CGetEmotion turns a chat text into
// the line to show with the action commands of the phrase file, which lies
// in the game's folder under the platform's shared folder (the folder the
// game makes its current directory).
#define HOLLEN_BUILD
#include "Hollen.h"

#include "EmotionTable.h"
#include "Gbk.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

const size_t kMaxPhraseFileBytes = 64 * 1024;

// The current directory when it is a folder directly inside the shared
// folder (a game's folder), else "".
std::string GameFolder() {
    char share[MAX_PATH + 1] = {};
    unsigned long size = MAX_PATH;
    if (!RegReadKeyStr("Share", nullptr, "Path", share, size)) return "";
    std::string base = share;
    while (!base.empty() && (base.back() == '\\' || base.back() == '/')) base.pop_back();
    char current[MAX_PATH + 1] = {};
    DWORD n = GetCurrentDirectoryA(sizeof current, current);
    if (base.empty() || n == 0 || n >= sizeof current) return "";
    std::string dir(current, n);
    if (dir.size() <= base.size() + 1 || dir[base.size()] != '\\') return "";
    std::string head = dir.substr(0, base.size());
    gbk::LowerAscii(&head[0], head.size());
    gbk::LowerAscii(&base[0], base.size());
    if (head != base) return "";
    // One folder below: no backslash but a last one (stepping by characters,
    // since a trail byte may be 0x5C).
    const char* rest = dir.c_str() + base.size() + 1;
    size_t restLen = dir.size() - base.size() - 1;
    for (size_t i = 0; i < restLen; i += gbk::CharLen(rest, restLen, i))
        if (rest[i] == '\\' && i + 1 < restLen) return "";
    return dir;
}

void LoadTable(CEmotionTable& table) {
    std::string folder = GameFolder();
    if (folder.empty()) return;
    if (folder.back() != '\\') folder += '\\';
    std::string path = folder + kEmotionFileName;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return;
    std::vector<char> data(kMaxPhraseFileBytes);
    size_t got = std::fread(data.data(), 1, data.size(), f);
    std::fclose(f);
    table.Parse(data.data(), got);
}

}  // namespace

CGetEmotion::CGetEmotion() : m_local(0) { m_myName[0] = '\0'; }

CGetEmotion::~CGetEmotion() {}

void CGetEmotion::SetMyName(const char* name) {
    m_myName[0] = '\0';
    if (name) gbk::CopyBounded(m_myName, sizeof m_myName, name);
}

int CGetEmotion::GetEmotion(const char* speaker, const char* text, char* out) {
    m_local = 0;
    if (!text || !out) {
        if (out) out[0] = '\0';
        return 0;
    }
    CEmotionTable table;
    if (text[0] == '/') LoadTable(table);
    int local = 0;
    int shown = ConvertEmotion(table, m_myName, speaker, text, out, kEmotionOutSize, &local);
    m_local = local;
    return shown;
}

int CGetEmotion::IsLocalMessage() { return m_local; }
