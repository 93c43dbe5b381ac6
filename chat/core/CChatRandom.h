// The library's own pseudo-random numbers: the host's C runtime generator
// (its seed) is never touched.
#pragma once

#include "WinTypes.h"

class CChatRandom {
public:
    explicit CChatRandom(DWORD seed = 1) { Seed(seed); }
    void Seed(DWORD seed);
    // A number from 0 to 0x7FFFFFFF.
    DWORD Next();

private:
    DWORD m_state;
};
