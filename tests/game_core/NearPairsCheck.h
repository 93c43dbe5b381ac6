// What the near-pair screen promises, judged with the step's own touch test:
// shared by its unit test and its fuzz target.
#pragma once

#include "NearPairs.h"

#include <cstdint>

// The step's touch test: the squared distance, evaluated in double and
// stored as a float, at most 1.
inline bool Touches(const BallPosition& a, const BallPosition& b) {
    double dx = static_cast<double>(a.x) - b.x;
    double dy = static_cast<double>(a.y) - b.y;
    return static_cast<float>(dx * dx + dy * dy) <= 1.0f;
}

// Every pair of balls of `on` that touches is near, seen from either ball.
inline bool EveryTouchIsNear(const BallPosition* pos, uint32_t on, const CNearPairs& screen) {
    for (int i = 0; i < kBallCount; ++i)
        for (int j = i + 1; j < kBallCount; ++j)
            if ((on >> i & 1u) && (on >> j & 1u) && Touches(pos[i], pos[j]) &&
                !((screen.Of(i) >> j & 1u) && (screen.Of(j) >> i & 1u)))
                return false;
    return true;
}
