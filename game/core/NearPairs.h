// Which pairs of balls may be touching: a conservative screen in front of the
// shot simulation's ball-ball test, so that a step tests the few pairs that
// are close instead of all of them.
//
// Each ball on the table keeps an anchor, a place it has moved at most kDrift
// from. Two balls whose anchors are more than 1 + 2 kDrift apart are more
// than one unit apart, so the touch test (squared distance, rounded to float,
// at most 1) cannot accept them; every other pair is marked near.
//
// In floating point: the squared distances here are double sums of squares of
// differences of floats, each with a relative error below 2^-52; a pair the
// touch test accepts is at most 1 + 2^-24 apart (a float sum that rounds to 1).
// The anchors' threshold adds kMargin, far above both, so a pair is only
// passed over when it is provably apart. Not-a-number compares as near and as
// drifted, which leaves such balls to the full test.
#pragma once

#include "GameTable.h"

#include <cstdint>

class CNearPairs {
public:
    static constexpr double kDrift = 0.25;
    static constexpr double kMargin = 1.0 / 64;

    // Anchors every ball of `on` (bit i: ball i) where it is.
    void Reset(const BallPosition* pos, uint32_t on);
    // Re-anchors the balls of `moved` that have drifted further than kDrift.
    // Balls not in `moved` must not have moved since they were last seen.
    void Follow(const BallPosition* pos, uint32_t on, uint32_t moved) {
        for (uint32_t rest = moved & on; rest != 0; rest &= rest - 1) {
            const int i = __builtin_ctz(rest);
            const double dx = pos[i].x - m_x[i], dy = pos[i].y - m_y[i];
            if (!(dx * dx + dy * dy <= kDrift * kDrift))
                Anchor(pos, on, i);
        }
    }
    // The balls that may be within touching distance of ball i.
    uint32_t Of(int i) const { return m_near[i]; }

private:
    void Anchor(const BallPosition* pos, uint32_t on, int i);

    double m_x[kBallCount], m_y[kBallCount];
    uint32_t m_near[kBallCount];
};
