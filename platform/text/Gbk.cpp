/*
 * Walks GBK text from its first byte with CharLen to cut, copy, lower-case or test it. The walk
 * cannot begin midway, because a trail byte may equal an ASCII letter or a lead byte.
 */
#include "Gbk.h"

#include <cstring>

namespace gbk {

size_t CutLength(const char* s, size_t len, size_t max) {
    size_t i = 0;
    while (i < len) {
        size_t n = CharLen(s, len, i);
        // A character that would pass max is left out whole: one letter and a double-byte
        // character with max 2 give 1.
        if (i + n > max) break;
        i += n;
    }
    return i;
}

size_t CopyBounded(char* dst, size_t size, const char* src) {
    if (size == 0) return 0;
    size_t len = src ? std::strlen(src) : 0;
    size_t n = CutLength(src, len, size - 1);
    if (n) std::memcpy(dst, src, n);
    dst[n] = '\0';
    return n;
}

void LowerAscii(char* s, size_t len) {
    for (size_t i = 0; i < len;) {
        size_t n = CharLen(s, len, i);
        if (n == 1 && s[i] >= 'A' && s[i] <= 'Z') s[i] = static_cast<char>(s[i] - 'A' + 'a');
        i += n;
    }
}

bool IsCharStart(const char* s, size_t len, size_t pos) {
    if (pos > len) return false;
    size_t i = 0;
    while (i < pos) i += CharLen(s, len, i);
    return i == pos;
}

}  // namespace gbk
