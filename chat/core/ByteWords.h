// Tests on eight bytes at a time, so that scans pass over words that hold no
// byte of interest.  Each test is exact: nonzero exactly when some byte of
// the word has the property.
#pragma once

#include <cstdint>
#include <cstring>

namespace bytewords {

constexpr uint64_t kOnes = 0x0101010101010101ULL;
constexpr uint64_t kHighs = 0x8080808080808080ULL;

inline uint64_t Load8(const char* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}
inline uint64_t HasZero(uint64_t v) { return (v - kOnes) & ~v & kHighs; }
inline uint64_t HasByte(uint64_t v, unsigned char c) { return HasZero(v ^ (kOnes * c)); }
// Some byte is below n (n at most 128).
inline uint64_t HasBelow(uint64_t v, unsigned char n) { return (v - kOnes * n) & ~v & kHighs; }
// Some byte is 0x80 or above.
inline uint64_t HasHigh(uint64_t v) { return v & kHighs; }

}  // namespace bytewords
