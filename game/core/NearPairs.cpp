/*
 * Keeps for each ball a mask of the balls whose anchors lie within kFar. Reset rebuilds all masks;
 * Anchor renews one ball's, changing both bits of a pair together so that near stays symmetric.
 */
#include "NearPairs.h"

namespace {

constexpr double kFar = 1.0 + 2 * CNearPairs::kDrift + CNearPairs::kMargin;
constexpr double kFar2 = kFar * kFar;

inline double Square(double v) { return v * v; }

}  // namespace

void CNearPairs::Reset(const BallPosition* pos, uint32_t on) {
    // Every anchor must be in place before the first Anchor call, which measures against the
    // others.
    for (int i = 0; i < kBallCount; ++i) {
        m_x[i] = pos[i].x;
        m_y[i] = pos[i].y;
        m_near[i] = 0;
    }
    for (uint32_t rest = on; rest != 0; rest &= rest - 1)
        Anchor(pos, on, __builtin_ctz(rest));
}

void CNearPairs::Anchor(const BallPosition* pos, uint32_t on, int i) {
    m_x[i] = pos[i].x;
    m_y[i] = pos[i].y;
    const uint32_t bit = 1u << i;
    for (uint32_t rest = on & ~bit; rest != 0; rest &= rest - 1) {
        const int j = __builtin_ctz(rest);
        const uint32_t other = 1u << j;
        if (Square(m_x[i] - m_x[j]) + Square(m_y[i] - m_y[j]) > kFar2) {
            m_near[i] &= ~other;
            m_near[j] &= ~bit;
        } else {
            m_near[i] |= other;
            m_near[j] |= bit;
        }
    }
}
