// The pseudo-random numbers of the rack: the Windows C runtime's sequence
// and range (0 .. 32767), so native and Windows builds rack the same table
// from the same seed. Ours, so the process's own rand() is never touched.
#pragma once

#include "WinTypes.h"

class CTableRandom {
public:
    static const int kMax = 32767;

    void Seed(DWORD seed) { m_state = seed; }
    int Next() {
        m_state = m_state * 214013u + 2531011u;
        return static_cast<int>((m_state >> 16) & 0x7FFF);
    }

private:
    DWORD m_state = 1;
};

// The generator the rack draws from.
extern CTableRandom g_tableRandom;

// A value in [-a, a] from the next number of g_tableRandom.
double SymmetricRandom(float a);
