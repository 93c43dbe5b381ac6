// The 128-bit mask of the markup effects a user may send: the first 16 bytes
// of the user's information block, four little-endian words.
#pragma once

#include "WinTypes.h"

#include <cstring>

enum { CHAT_RIGHTS_SIZE = 16 };

struct ChatRights {
    DWORD words[4];

    // Effect number n (1 to 128) is allowed when bit (n-1) mod 32 of word
    // (n-1) div 32 is set; the result is that bit.
    DWORD Allows(int number) const {
        if (number < 1 || number > 128) return 0;
        return words[(number - 1) / 32] & (DWORD(1) << ((number - 1) % 32));
    }

    // Read from the start of an information block (which may be unaligned).
    static ChatRights FromInfo(const BYTE* info) {
        ChatRights r{};
        if (info) {
            for (int w = 0; w < 4; ++w)
                r.words[w] = DWORD(info[4 * w]) | DWORD(info[4 * w + 1]) << 8 | DWORD(info[4 * w + 2]) << 16 |
                             DWORD(info[4 * w + 3]) << 24;
        }
        return r;
    }
};
static_assert(sizeof(ChatRights) == CHAT_RIGHTS_SIZE, "ChatRights is 16 bytes");
