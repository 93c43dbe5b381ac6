// Server command payloads built field by field, as the server writes them.
#pragma once

#include "UserRecords.h"

#include <cstring>
#include <string>

namespace payload {

// Low byte first: U16(0x1234) gives the bytes 34 12.
inline std::string U16(WORD v) {
    return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}

inline std::string U32(DWORD v) {
    std::string s;
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

// A 32-byte name field: the text, then NULs.
inline std::string Name(const char* text) {
    std::string s(text);
    // The resize also cuts: a text of kUserNameSize bytes or more fills the field and leaves no
    // NUL at its end.
    s.resize(kUserNameSize, '\0');
    return s;
}

inline std::string MyInfo(WORD id, const char* name) { return U16(id) + Name(name); }

// Tests fill this with brace lists, so the field order matters: {kBob, "bob", 1, UserReady, 0, 30}
// means score 0 and latency 30.
struct User {
    WORD id;
    const char* name;
    int seat = 0;
    DWORD status = UserSeated;
    DWORD score = 0;
    WORD latency = 0;
    const char* watched = "";
};

inline std::string Enter(const User& u) {
    std::string s = U16(u.id) + Name(u.name) + U16(0x1234) + U16(u.latency);
    s += static_cast<char>(u.seat);
    s += U32(u.status) + U32(u.score) + U32(1) + U32(2) + U32(3) + U32(4) + Name(u.watched);
    return s;
}

inline std::string Stats(WORD id, DWORD score) {
    return U16(id) + U32(score) + U32(10) + U32(11) + U32(12) + U32(13);
}

// The length field is written as given, not computed, and the texts are not padded here. With both
// passed through Name the record is 2 + 2 + 4 + 4 + 32 + 32 + 4 = 80 bytes.
inline std::string Detail(WORD lengthField, WORD id, DWORD d1, DWORD d2, const std::string& text,
                          const std::string& club) {
    return U16(lengthField) + U16(id) + U32(d1) + U32(d2) + text + club + U32(99);
}

inline std::string Chat(WORD sender, WORD target, unsigned char r, unsigned char g, unsigned char b,
                        const std::string& text) {
    return U16(sender) + U16(target) + std::string{char(r), char(g), char(b)} + text;
}

}  // namespace payload
