// Builds 3D Studio chunks in memory: a chunk is its id, its whole length and
// its content, little-endian throughout.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace chunk3ds {

using Bytes = std::vector<uint8_t>;

inline void PutU16(Bytes& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

inline void PutU32(Bytes& b, uint32_t v) {
    for (int k = 0; k < 4; ++k)
        b.push_back(static_cast<uint8_t>(v >> (8 * k)));
}

inline void PutF32(Bytes& b, float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    PutU32(b, bits);
}

// A NUL-terminated string.
inline void PutName(Bytes& b, const std::string& s) {
    b.insert(b.end(), s.begin(), s.end());
    b.push_back(0);
}

inline void Append(Bytes& b, const Bytes& more) {
    b.insert(b.end(), more.begin(), more.end());
}

// A chunk around `content`; `length` other than 0 writes that length instead
// of the true one (for damaged files).
inline Bytes Chunk(uint16_t id, const Bytes& content, uint32_t length = 0) {
    Bytes b;
    PutU16(b, id);
    PutU32(b, length ? length : static_cast<uint32_t>(content.size() + 6));
    Append(b, content);
    return b;
}

inline Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes b;
    for (const Bytes& p : parts)
        Append(b, p);
    return b;
}

inline Bytes NameContent(const std::string& s) {
    Bytes b;
    PutName(b, s);
    return b;
}

inline Bytes U16Content(uint16_t v) {
    Bytes b;
    PutU16(b, v);
    return b;
}

inline Bytes U32Content(uint32_t v) {
    Bytes b;
    PutU32(b, v);
    return b;
}

}  // namespace chunk3ds
