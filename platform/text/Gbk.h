// GBK (code page 936) text is cut, searched and lower-cased on character
// boundaries: a lead byte 0x81-0xFE is always followed by its trail byte.
// Nothing here asks the process code page.
#pragma once

#include <cstddef>

namespace gbk {

inline bool IsLead(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

// Length in bytes of the character starting at s[i] within len bytes: 2 for a
// lead byte with its trail, else 1 (a lead byte at the very end stands alone).
inline size_t CharLen(const char* s, size_t len, size_t i) {
    return IsLead(static_cast<unsigned char>(s[i])) && i + 1 < len ? 2 : 1;
}

// The longest prefix of s[0..len) of at most max bytes that ends on a
// character boundary.
size_t CutLength(const char* s, size_t len, size_t max);

// Copies at most size-1 bytes of the NUL-terminated src into dst, cut on a
// character boundary, and NUL-terminates (size > 0). Returns the length copied.
size_t CopyBounded(char* dst, size_t size, const char* src);

// Lower-cases the single-byte letters A-Z of s[0..len) in place; the bytes of
// double-byte characters stay as they are.
void LowerAscii(char* s, size_t len);

// True when byte offset pos of s[0..len) starts a character.
bool IsCharStart(const char* s, size_t len, size_t pos);

}  // namespace gbk
