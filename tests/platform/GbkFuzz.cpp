// Cuts and lower-casing of arbitrary bytes never split a character.
#include "Gbk.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

// Takes the first byte as a length limit and the rest as text, then aborts if a cut passes the
// limit or splits a character, if lower-casing changes a double-byte character, or if a bounded
// copy lacks its terminator.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    size_t max = data[0];
    const char* text = reinterpret_cast<const char*>(data + 1);
    size_t len = size - 1;
    size_t cut = gbk::CutLength(text, len, max);
    if (cut > max || cut > len || !gbk::IsCharStart(text, len, cut)) std::abort();
    std::vector<char> copy(text, text + len);
    gbk::LowerAscii(copy.data(), copy.size());
    for (size_t i = 0; i < len;) {
        size_t n = gbk::CharLen(text, len, i);
        if (n == 2 && std::memcmp(&copy[i], text + i, 2) != 0) std::abort();
        i += n;
    }
    std::vector<char> z(text, text + len);
    // CopyBounded takes no source length, so the text needs a terminator; an earlier NUL simply
    // ends it sooner.
    z.push_back('\0');
    char out[17];
    size_t got = gbk::CopyBounded(out, sizeof out, z.data());
    if (got >= sizeof out || out[got] != '\0') std::abort();
    return 0;
}
