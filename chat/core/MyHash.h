// Hash and equality of the keys of CMyMap, CMyList and CMyContainer.  Other
// key kinds add a specialisation of CMyHashTraits beside their own type.
#pragma once

#include "ChatString.h"
#include "ChatTypes.h"

#include <string>

template <typename KEY>
struct CMyHashTraits;  // Hash(key) -> UINT, Equal(a, b) -> bool

template <>
struct CMyHashTraits<DWORD> {
    static UINT Hash(DWORD key) { return key >> 4; }
    static bool Equal(DWORD a, DWORD b) { return a == b; }
};

template <>
struct CMyHashTraits<MachineID> {
    static UINT Hash(const MachineID& m) { return m.a + m.b + m.c; }
    static bool Equal(const MachineID& x, const MachineID& y) { return x == y; }
};

// First byte in the top eight bits, then each further byte by its place mod
// 3 at bits 16, 8 and 0; bytes count as signed and the sum wraps.
template <>
struct CMyHashTraits<std::string> {
    static UINT Hash(const std::string& s) {
        if (s.empty()) return 0;
        UINT h = static_cast<UINT>(static_cast<int>(static_cast<signed char>(s[0]))) << 24;
        for (size_t i = 1; i < s.size(); ++i) {
            UINT b = static_cast<UINT>(static_cast<int>(static_cast<signed char>(s[i])));
            switch (i % 3) {
            case 0: h += b << 16; break;
            case 1: h += b << 8; break;
            default: h += b; break;
            }
        }
        return h;
    }
    static bool Equal(const std::string& a, const std::string& b) { return StrEqual(a, b) != 0; }
};
