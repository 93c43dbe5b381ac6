// Server-side conversion of hostile markup: whatever a line holds, what
// Decode makes of its escaped text must be the library's own HTML only.
#include "ChatEncoding.h"
#include "ChatString.h"
#include "EffectRegistry.h"
#include "HtmlOracle.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    // The first byte picks the rights: all effects, none, or a mix.
    ChatRights rights{{0, 0, 0, 0}};
    switch (data[0] % 3) {
        case 0: rights.words[0] = 0xFFFFF; break;
        case 1: rights.words[0] = 0; break;
        default: rights.words[0] = 0x5A5A5u ^ (data[0] * 0x1234u); break;
    }
    std::string line(reinterpret_cast<const char*>(data + 1), size - 1);
    line = line.substr(0, std::strlen(line.c_str()));
    if (line.size() > 1063) line.resize(1063);

    char text[1064];
    EscapeAngles(line.c_str(), text, sizeof text);
    g_effectRegistry.Decode(text, &rights, sizeof text);
    if (strnlen(text, sizeof text) >= sizeof text) std::abort();
    std::string why;
    if (!JudgeChatHtml(text, &why)) {
        std::fprintf(stderr, "unsafe HTML: %s\n%s\n", why.c_str(), text);
        std::abort();
    }
    return 0;
}
