// The benchmarks' break: racked with seed 1, aimed at the apex of the rack,
// full power, the left button about to be released.
#pragma once

#include "GamePlay.h"

inline void ReadyToBreak(CGamePlay& play) {
    play.RackBalls(1);
    g_gameState = GS_AIMING;
    g_cursorOnTable = 1;
    g_spin = 0.0f;
    g_aimPoint = AimPoint{64.0f, 0.35f, 0.0f};
    play.m_power = 40.0f;
}
