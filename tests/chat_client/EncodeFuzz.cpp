// The client's encoding of a typed line: the result fits, carries no raw
// angle bracket, and decodes on the server into the library's own HTML only.
#include "ChatEncoding.h"
#include "ChatString.h"
#include "EffectRegistry.h"
#include "HtmlOracle.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    ChatRights rights{{data[0] & 1 ? 0xFFFFFu : 0x3Fu, 0, 0, 0}};
    std::string typed(reinterpret_cast<const char*>(data + 1), size - 1);
    typed = typed.substr(0, std::strlen(typed.c_str()));
    if (typed.size() > 999) typed.resize(999);

    char line[CHAT_LINE_SIZE];
    size_t len = EncodeChatLine(typed.c_str(), 9, 0x123456, &rights, line, sizeof line);
    if (len >= sizeof line || std::strlen(line) != len) std::abort();
    if (std::strchr(line, '<') || std::strchr(line, '>')) std::abort();

    // What the server does with it: take what fits, escape, decode.
    line[1063] = '\0';
    char text[1064];
    EscapeAngles(line, text, sizeof text);
    g_effectRegistry.Decode(text, &rights, sizeof text);
    std::string why;
    if (!JudgeChatHtml(text, &why)) {
        std::fprintf(stderr, "unsafe HTML: %s\n%s\n", why.c_str(), text);
        std::abort();
    }
    return 0;
}
