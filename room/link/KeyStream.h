// The rolling 16-bit key stream of the keyed server link. The program and the
// game server must use the same pair; change it in both or not at all.
#pragma once

#include "WinTypes.h"

const DWORD kKeyStreamMultiplier = 0x0019660Du;
const DWORD kKeyStreamAddend = 0x3C6EF35Fu;

// One step of the stream: the upper half of key * multiplier + addend (mod 2^32).
inline WORD KeyStreamNext(WORD key) {
    DWORD x = (DWORD)key * kKeyStreamMultiplier + kKeyStreamAddend;
    return (WORD)(x >> 16);
}
