#include "CChatRandom.h"

void CChatRandom::Seed(DWORD seed) {
    // Spread the seed so that neighbouring ticks start far apart; xorshift
    // needs a nonzero state.
    DWORD s = seed * 0x9E3779B9u + 0x7F4A7C15u;
    s ^= s >> 16;
    m_state = s ? s : 0x6C078965u;
}

DWORD CChatRandom::Next() {
    DWORD x = m_state;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    m_state = x;
    return x >> 1;
}
