#include "ChatEncoding.h"

#include "ChatString.h"
#include "EffectRegistry.h"
#include "Gbk.h"

#include <cstdio>
#include <cstring>

namespace {

const char* BracketEscape(char c) {
    if (c == '[') return "&sfst;";
    if (c == ']') return "&sfed;";
    return nullptr;
}

// Writes one character of in (all its bytes, each through escape) when it
// fits in out before end; false when it does not.  A byte is escaped wherever
// it stands, since a reader may not pair a stray lead byte with it.
template <typename Escape>
bool PutChar(const char* in, size_t n, char* out, size_t* w, size_t end, Escape escape) {
    size_t need = 0;
    for (size_t k = 0; k < n; ++k) {
        const char* rep = escape(in[k]);
        need += rep ? std::strlen(rep) : 1;
    }
    if (*w + need > end) return false;
    for (size_t k = 0; k < n; ++k) {
        const char* rep = escape(in[k]);
        if (rep) {
            size_t rl = std::strlen(rep);
            std::memcpy(out + *w, rep, rl);
            *w += rl;
        } else {
            out[(*w)++] = in[k];
        }
    }
    return true;
}

}  // namespace

size_t EncodeChatLine(const char* text, int size, COLORREF colour, const ChatRights* rights, char* out,
                      size_t capacity) {
    if (!out || capacity == 0) return 0;
    char escaped[CHAT_TYPED_SIZE];
    EscapeAngles(text, escaped, sizeof escaped);

    char head[64];
    int headLen = std::snprintf(head, sizeof head, "[size=%d][color=#%02x%02x%02x]", size,
                                static_cast<unsigned>(GetRValue(colour)), static_cast<unsigned>(GetGValue(colour)),
                                static_cast<unsigned>(GetBValue(colour)));
    static const char kTail[] = "[/color][/size]";
    const size_t tailLen = sizeof kTail - 1;
    if (static_cast<size_t>(headLen) + tailLen >= capacity) {
        out[0] = '\0';
        return 0;
    }
    std::memcpy(out, head, static_cast<size_t>(headLen));
    size_t w = static_cast<size_t>(headLen);
    const size_t end = capacity - 1 - tailLen;
    size_t len = std::strlen(escaped);
    for (size_t i = 0; i < len;) {
        // Codes handed in as "&ctst"/"&cted" become brackets; typed brackets
        // are escaped so that they never act as codes.
        if (escaped[i] == '&' && (std::strncmp(escaped + i, "&ctst", 5) == 0 ||
                                  std::strncmp(escaped + i, "&cted", 5) == 0)) {
            if (w + 1 > end) break;
            out[w++] = escaped[i + 3] == 's' ? '[' : ']';
            i += 5;
            continue;
        }
        size_t n = gbk::CharLen(escaped, len, i);
        if (!PutChar(escaped + i, n, out, &w, end, BracketEscape)) break;
        i += n;
    }
    std::memcpy(out + w, kTail, tailLen);
    w += tailLen;
    out[w] = '\0';
    g_effectRegistry.StripDisallowedTags(out, rights, static_cast<int>(capacity));
    return std::strlen(out);
}
