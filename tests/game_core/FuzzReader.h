// Reads a fuzz input as a run of plain values; past its end every value is
// zero, so a target never runs out of input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

struct FuzzReader {
    const uint8_t* p;
    size_t n;
    template <class T>
    T Get() {
        T v{};
        size_t k = n < sizeof(T) ? n : sizeof(T);
        std::memcpy(&v, p, k);
        p += k;
        n -= k;
        return v;
    }
};
