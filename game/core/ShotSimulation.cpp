// The shot simulation: a fixed per-step pipeline over 20 time units. Every
// expression is evaluated in double and rounded to float where it is stored,
// so every view of a table computes the same frames from the same inputs.
//
// The loop skips only work that provably changes nothing: pairs whose two
// balls both have zero velocity (no response, no sound; only the cue ball's
// first touch is still looked for), cushion and pocket tests of balls far
// from both, the square root of a zero velocity, and, once a whole step maps
// the table's state onto itself, the remaining steps, whose frames, rail
// counts and events are then repeats of that step's.
#include "FloatControl.h"
#include "GameTable.h"
#include "TableConstants.h"

#include <cmath>
#include <cstdint>
#include <cstring>

using namespace table;

namespace {

inline float F(double v) { return static_cast<float>(v); }

// Ball-ball sound strength: trunc(vx) * trunc(vy), saturated to int.
int32_t SoundStrength(float vx, float vy) {
    auto truncate = [](float v) -> int64_t {
        if (!(std::fabs(v) < 2147483648.0f))
            return v > 0 ? INT32_MAX : (v < 0 ? INT32_MIN : 0);
        return static_cast<int64_t>(v);
    };
    int64_t p = truncate(vx) * truncate(vy);
    if (p > INT32_MAX)
        return INT32_MAX;
    if (p < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(p);
}

struct CushionParams {
    float loss;   // m_cushionLoss
    float jaw;    // m_jawFactor
    int q;        // steps per time unit
};

// Reflection at a jaw. The long cushions' jaws give the line's direction
// (c, s) and reverse the component across it; the short cushions' give the
// normal and reverse the component along it. Then one more sub-step.
void Jaw(BallPosition& p, BallVelocity& v, float c, float s, bool givenNormal, const CushionParams& k) {
    double along = (static_cast<double>(c) * v.vx + static_cast<double>(s) * v.vy) * k.jaw;
    double across = (-static_cast<double>(s) * v.vx + static_cast<double>(c) * v.vy) * k.jaw;
    float a = F(givenNormal ? -along : along);
    float b = F(givenNormal ? across : -across);
    v.vx = F(static_cast<double>(a) * c - static_cast<double>(b) * s);
    v.vy = F(static_cast<double>(a) * s + static_cast<double>(b) * c);
    p.x = F(p.x + static_cast<double>(v.vx) / k.q);
    p.y = F(p.y + static_cast<double>(v.vy) / k.q);
}
void JawLong(BallPosition& p, BallVelocity& v, float c, float s, const CushionParams& k) { Jaw(p, v, c, s, false, k); }
void JawShort(BallPosition& p, BallVelocity& v, float c, float s, const CushionParams& k) { Jaw(p, v, c, s, true, k); }

// Straight cushion: the component into it loses up to m_cushionLoss. A ball
// without speed is only put onto the line.
void StraightBounce(float& into, float& along, double vin, const CushionParams& k) {
    float speed = F(std::sqrt(static_cast<double>(into) * into + static_cast<double>(along) * along));
    if (speed == 0.0f)
        return;
    float f = F(1.0 - (vin / speed) * k.loss);
    into = F(-static_cast<double>(into) * f);
    along = F(static_cast<double>(along) * f);
}

// The four cushion tests of one ball. Returns the cushion sounds; adds the
// lines the ball is beyond to *rails.
int Cushions(BallPosition& p, BallVelocity& v, const CushionParams& k, int* rails) {
    const double hx = kHalfX, hy = kHalfY;
    int events = 0;
    // Bottom, then top.
    for (int top = 0; top < 2; ++top) {
        if (top ? !(p.y > kCushionY) : !(p.y < -kCushionY))
            continue;
        ++*rails;
        double x = p.x;
        if ((-kLongStraightEnd < x && x < -kMiddleMouth) || (kMiddleMouth < x && x < kLongStraightEnd)) {
            p.y = top ? kCushionY : -kCushionY;
            StraightBounce(v.vy, v.vx, top ? static_cast<double>(v.vy) : -static_cast<double>(v.vy), k);
            ++events;
            continue;
        }
        if (!top) {
            if (p.x >= kLongStraightEnd &&
                p.y <= -(hy - kCornerJawInset) - kCornerJawSlope * (p.x - kLongStraightEnd)) {
                JawLong(p, v, kCornerCos, -kCornerSin, k);
                ++events;
            }
            if (p.x <= -kLongStraightEnd &&
                p.y <= -(hy - kCornerJawInset) + kCornerJawSlope * (p.x + kLongStraightEnd)) {
                JawLong(p, v, kCornerCos, kCornerSin, k);
                ++events;
            }
            if (0 < p.x && p.x <= kMiddleMouth && p.y <= -(hy + kMiddleJawDepth) + p.x + 0.5) {
                JawLong(p, v, kMiddleCos, kMiddleSin, k);
                ++events;
            }
            if (-kMiddleMouth <= p.x && p.x <= 0 && p.y <= -(hy + kMiddleJawDepth) - p.x + 0.5) {
                JawLong(p, v, kMiddleCos, -kMiddleSin, k);
                ++events;
            }
        } else {
            if (p.x >= kLongStraightEnd &&
                p.y >= (hy - kCornerJawInset) + kCornerJawSlope * (p.x - kLongStraightEnd)) {
                JawLong(p, v, kCornerCos, kCornerSin, k);
                ++events;
            }
            if (p.x <= -kLongStraightEnd &&
                p.y >= (hy - kCornerJawInset) - kCornerJawSlope * (p.x + kLongStraightEnd)) {
                JawLong(p, v, kCornerCos, -kCornerSin, k);
                ++events;
            }
            if (0 < p.x && p.x <= kMiddleMouth && p.y >= (hy + kMiddleJawDepth) - p.x - 0.5) {
                JawLong(p, v, kMiddleCos, -kMiddleSin, k);
                ++events;
            }
            if (-kMiddleMouth <= p.x && p.x <= 0 && p.y >= (hy + kMiddleJawDepth) + p.x - 0.5) {
                JawLong(p, v, kMiddleCos, kMiddleSin, k);
                ++events;
            }
        }
    }
    // Left, then right.
    for (int right = 0; right < 2; ++right) {
        if (right ? !(p.x > kCushionX) : !(p.x < -kCushionX))
            continue;
        ++*rails;
        double y = p.y;
        if (-kShortStraight < y && y < kShortStraight) {
            p.x = right ? kCushionX : -kCushionX;
            StraightBounce(v.vx, v.vy, right ? static_cast<double>(v.vx) : -static_cast<double>(v.vx), k);
            ++events;
            continue;
        }
        if (!right) {
            if (p.y >= kShortStraight &&
                p.x <= -(hx - kCornerJawInset) - kCornerJawSlope * (p.y - kShortStraight)) {
                JawShort(p, v, kCornerCos, kCornerSin, k);
                ++events;
            }
            if (p.y <= -kShortStraight &&
                p.x <= -(hx - kCornerJawInset) + kCornerJawSlope * (p.y + kShortStraight)) {
                JawShort(p, v, kCornerCos, -kCornerSin, k);
                ++events;
            }
        } else {
            if (p.y >= kShortStraight &&
                p.x >= (hx - kCornerJawInset) + kCornerJawSlope * (p.y - kShortStraight)) {
                JawShort(p, v, kCornerCos, -kCornerSin, k);
                ++events;
            }
            if (p.y <= -kShortStraight &&
                p.x >= (hx - kCornerJawInset) - kCornerJawSlope * (p.y + kShortStraight)) {
                JawShort(p, v, kCornerCos, kCornerSin, k);
                ++events;
            }
        }
    }
    return events;
}

// Cheap, exact rejections: a ball this far inside touches no cushion line and
// lies in no capture circle.
inline bool InsideCushions(const BallPosition& p) {
    return p.x >= -kCushionX && p.x <= kCushionX && p.y >= -kCushionY && p.y <= kCushionY;
}
inline bool FarFromPockets(float ax, float ay) { return ax <= 16.0f && ay <= 8.4f; }

inline bool Still(const BallVelocity& v) { return v.vx == 0.0f && v.vy == 0.0f; }

}  // namespace

void CGameTable::CollideBalls(BallPosition* a, BallPosition* b, int ia, int ib) {
    BallVelocity& va = m_velocity[ia];
    BallVelocity& vb = m_velocity[ib];
    float dx = F(static_cast<double>(b->x) - a->x);
    float dy = F(static_cast<double>(b->y) - a->y);
    if ((static_cast<double>(vb.vx) - va.vx) * dx + (static_cast<double>(vb.vy) - va.vy) * dy >= 0.0)
        return;
    float dist = F(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
    float nx = F(static_cast<double>(dx) / dist);
    float ny = F(static_cast<double>(dy) / dist);
    double k = m_collisionDamping;
    float l = F(kObjectRestitution * (static_cast<double>(va.vx) * nx + static_cast<double>(va.vy) * ny) -
                (static_cast<double>(vb.vx) * nx + static_cast<double>(vb.vy) * ny));
    va.vx = F((va.vx - static_cast<double>(l) * nx) * k);
    va.vy = F((va.vy - static_cast<double>(l) * ny) * k);
    vb.vx = F((vb.vx + static_cast<double>(l) * nx) * k);
    vb.vy = F((vb.vy + static_cast<double>(l) * ny) * k);
}

void CGameTable::CollideCueBall(BallPosition* a, BallPosition* b, int ia, int ib) {
    BallVelocity& va = m_velocity[ia];
    BallVelocity& vb = m_velocity[ib];
    const double s = g_spin;
    float dx = F(static_cast<double>(b->x) - a->x);
    float dy = F(static_cast<double>(b->y) - a->y);
    float E = F(static_cast<double>(va.vx) * va.vx + static_cast<double>(va.vy) * va.vy +
                static_cast<double>(vb.vx) * vb.vx + static_cast<double>(vb.vy) * vb.vy);
    if ((static_cast<double>(vb.vx) - va.vx) * dx + (static_cast<double>(vb.vy) - va.vy) * dy >= 0.0)
        return;
    float dist = F(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
    float nx = F(static_cast<double>(dx) / dist);
    float ny = F(static_cast<double>(dy) / dist);
    const double k = m_collisionDamping;
    const double an = static_cast<double>(va.vx) * nx + static_cast<double>(va.vy) * ny;
    const double bn = static_cast<double>(vb.vx) * nx + static_cast<double>(vb.vy) * ny;

    if (s <= -kMaxSpin || s == 0.0 || s >= kMaxSpin) {
        float l = F(an - bn);
        va.vx = F((va.vx - static_cast<double>(l) * nx) * k);
        va.vy = F((va.vy - static_cast<double>(l) * ny) * k);
        vb.vx = F((vb.vx + static_cast<double>(l) * nx) * k);
        vb.vy = F((vb.vy + static_cast<double>(l) * ny) * k);
        return;
    }
    float l = F(kObjectRestitution * an - bn);
    double px = (va.vx - static_cast<double>(l) * nx) * k;   // the plain cue velocity, not kept
    double py = (va.vy - static_cast<double>(l) * ny) * k;
    vb.vx = F((vb.vx + static_cast<double>(l) * nx) * k);
    vb.vy = F((vb.vy + static_cast<double>(l) * ny) * k);
    double left = E - (static_cast<double>(vb.vx) * vb.vx + static_cast<double>(vb.vy) * vb.vy);
    double share = s < 0 ? kDrawShare : kFollowShare;
    double root = std::fabs(s / kMaxSpin) * left * share;
    float m = F(root > 0.0 ? std::sqrt(root) : 0.0);

    if (s < 0) {
        // Draw: along the line of centres, by where the cue ball lies.
        float mx = F(m * std::fabs(static_cast<double>(nx)));
        float my = F(m * std::fabs(static_cast<double>(ny)));
        float negx = F(-static_cast<double>(m) * std::fabs(static_cast<double>(nx)));
        float negy = F(-static_cast<double>(m) * std::fabs(static_cast<double>(ny)));
        if (a->x < b->x && a->y > b->y) {
            va.vx = negx;
            va.vy = negy;
        } else if (a->x < b->x && a->y < b->y) {
            va.vx = negx;
            va.vy = my;
        } else if (a->x > b->x && a->y < b->y) {
            va.vx = mx;
            va.vy = negy;
        } else {
            // Ax > Bx and Ay > By, Ay = By, or Ax = Bx.
            va.vx = mx;
            va.vy = my;
        }
        return;
    }
    // Follow: along the cue ball's own deflected direction.
    double p2 = px * px + py * py;
    float wx = p2 > 0.0 ? F(px * px / p2) : 0.0f;
    float wy = p2 > 0.0 ? F(py * py / p2) : 0.0f;
    double sx = px > 0 ? 1.0 : (px < 0 ? -1.0 : 0.0);
    double sy = py > 0 ? 1.0 : (py < 0 ? -1.0 : 0.0);
    va.vx = F(static_cast<double>(m) * wx * sx);
    va.vy = F(static_cast<double>(m) * wy * sy);
}

void CGameTable::PocketDropStep(int i) {
    BallPosition& p = m_curPos[i];
    BallVelocity& v = m_velocity[i];
    if (p.z <= kParkDepth) {
        p = BallPosition{kOffTable, kOffTable, 0.0f};
        v = BallVelocity{0.0f, 0.0f};
        return;
    }
    if (p.z == 0.0f && p.x != kOffTable) {
        p.z = kCaptureDepth;
        v.vx = F(v.vx * kCaptureDamping);
        v.vy = F(v.vy * kCaptureDamping);
        return;
    }
    double ty = p.y > 0 ? kSteerY : -kSteerY;
    double tx;
    if (p.x > kSteerCornerFrom)
        tx = kSteerX;
    else if (p.x < -kSteerCornerFrom)
        tx = -kSteerX;
    else if (-kSteerMiddleWithin < p.x && p.x < kSteerMiddleWithin)
        tx = 0.0;
    else
        return;
    v.vx = F((tx - p.x) + kSteerKeep * v.vx);
    v.vy = F((ty - p.y) + kSteerKeep * v.vy);
}

void CGameTable::SimulateShot(float vx, float vy) {
    CFloatControlGuard fpu;
    const int q = m_stepsPerUnit;
    const int steps = kTimeUnits * q;
    ShotFrame* frames = m_frames.get();

    for (int i = 0; i < kBallCount; ++i) {
        const CBall& ball = m_ballObjects[i];
        BallPosition start{F(ball.GetX() * 0.5), F(ball.GetY() * 0.5), 0.0f};
        frames[0][i] = start;
        m_prevPos[i] = start;
        m_curPos[i] = start;
        m_velocity[i] = BallVelocity{0.0f, 0.0f};
    }
    m_velocity[0] = BallVelocity{vx, vy};
    m_frameCount = 0;
    m_shotEvents.Clear();
    m_shotEvents.Push(ShotSoundEvent{0, SHOT_EVENT_CUE, 0});

    const CushionParams cushion{m_cushionLoss, m_jawFactor, q};
    const double sinkFactor = 1.0 + static_cast<double>(m_sinkRate) / q;
    const double cueLoss = static_cast<double>(kCueDeceleration) / q;
    const double ballLoss = static_cast<double>(m_ballDeceleration) / q;
    int rails = m_shotResult.railCount;

    ShotSoundEvent ballEvents[kBallCount * (kBallCount - 1) / 2];
    BallVelocity velocityBefore[kBallCount];

    for (int s = 0; s < steps; ++s) {
        const int frame = s * kFramesPerUnit / q;
        bool moving = false;
        int ballEventCount = 0;
        int cushionEvents = 0;
        const int railsBefore = rails;
        std::memcpy(velocityBefore, m_velocity, sizeof(velocityBefore));

        // 1. Integration.
        for (int i = 0; i < kBallCount; ++i) {
            const BallPosition& prev = m_prevPos[i];
            BallPosition& cur = m_curPos[i];
            const BallVelocity& v = m_velocity[i];
            if (prev.x == kOffTable) {
                cur.x = kOffTable;
                continue;
            }
            cur.x = F(prev.x + static_cast<double>(v.vx) / q);
            cur.y = F(prev.y + static_cast<double>(v.vy) / q);
            if (prev.z >= 0.0f)
                cur.z = (std::fabs(static_cast<double>(v.vx)) + std::fabs(static_cast<double>(v.vy)) == 0.0) ? 1.0f : 0.0f;
            else
                cur.z = F(prev.z * sinkFactor);
        }

        // 2. Ball-ball contacts, pair by pair. Bit i of `on` marks ball i on
        // the table, of `moves` a ball with a velocity; a pair of two balls
        // without velocity is only looked at for the cue ball's first touch.
        uint32_t on = 0, moves = 0;
        for (int i = 0; i < kBallCount; ++i) {
            if (m_curPos[i].x != kOffTable)
                on |= 1u << i;
            if (!Still(m_velocity[i]))
                moves |= 1u << i;
        }
        for (int i = 0; i < kBallCount - 1; ++i) {
            if (!(on >> i & 1u))
                continue;
            uint32_t rest = on & ~((2u << i) - 1u);
            while (rest != 0) {
                const bool iMoves = (moves >> i & 1u) != 0;
                const bool seekFirst = i == 0 && m_shotResult.firstTouched == kNoBall;
                const uint32_t candidates = (iMoves || seekFirst) ? rest : (rest & moves);
                if (candidates == 0)
                    break;
                const int j = __builtin_ctz(candidates);
                rest &= ~((2u << j) - 1u);
                const bool bothStill = !iMoves && !(moves >> j & 1u);
                const BallPosition& pi = m_curPos[i];
                const BallPosition& pj = m_curPos[j];
                double ddx = static_cast<double>(pi.x) - pj.x;
                double ddy = static_cast<double>(pi.y) - pj.y;
                float d2 = F(ddx * ddx + ddy * ddy);
                if (!(d2 <= kTouchDistance2))
                    continue;
                if (!bothStill) {
                    if (i == 0)
                        CollideCueBall(&m_curPos[0], &m_curPos[j], 0, j);
                    else
                        CollideBalls(&m_curPos[i], &m_curPos[j], i, j);
                    moves &= ~((1u << i) | (1u << j));
                    if (!Still(m_velocity[i]))
                        moves |= 1u << i;
                    if (!Still(m_velocity[j]))
                        moves |= 1u << j;
                }
                if (seekFirst)
                    m_shotResult.firstTouched = static_cast<uint8_t>(j);
                const BallVelocity& vi = m_velocity[i];
                if (std::fabs(vi.vx) > kEventSpeed || std::fabs(vi.vy) > kEventSpeed)
                    ballEvents[ballEventCount++] = ShotSoundEvent{frame, SHOT_EVENT_BALL, SoundStrength(vi.vx, vi.vy)};
            }
        }

        // 3. Pockets, 4. cushions.
        for (int i = 0; i < kBallCount; ++i) {
            BallPosition& p = m_curPos[i];
            if (p.x == kOffTable)
                continue;
            if (p.z < 0.0f) {
                PocketDropStep(i);
            } else {
                float ax = std::fabs(p.x), ay = std::fabs(p.y);
                if (!FarFromPockets(ax, ay)) {
                    double cx = ax - kCornerPocketX, cy = ay - kCornerPocketY;
                    if (cx * cx + cy * cy < kCornerPocketR2)
                        PocketDropStep(i);
                    double my = ay - kMiddlePocketY;
                    if (static_cast<double>(ax) * ax + my * my < kMiddlePocketR2)
                        PocketDropStep(i);
                }
            }
        }
        for (int i = 0; i < kBallCount; ++i) {
            BallPosition& p = m_curPos[i];
            if (p.x == kOffTable || InsideCushions(p))
                continue;
            cushionEvents += Cushions(p, m_velocity[i], cushion, &rails);
        }

        // 5. Frame.
        std::memcpy(frames[frame], m_curPos, sizeof(ShotFrame));

        // 6. Deceleration.
        for (int i = 0; i < kBallCount; ++i) {
            if (m_curPos[i].x == kOffTable)
                continue;
            BallVelocity& v = m_velocity[i];
            if (m_curPos[i].z < 0.0f)
                moving = true;
            if (Still(v)) {
                v = BallVelocity{0.0f, 0.0f};
                continue;
            }
            float speed = F(std::sqrt(static_cast<double>(v.vx) * v.vx + static_cast<double>(v.vy) * v.vy));
            double d = speed - (i == 0 ? cueLoss : ballLoss);
            if (d <= 0.0) {
                v = BallVelocity{0.0f, 0.0f};
            } else {
                v.vx = F(v.vx / static_cast<double>(speed) * d);
                v.vy = F(v.vy / static_cast<double>(speed) * d);
                moving = true;
            }
        }

        // 7. Frame count.
        if (moving)
            m_frameCount = frame + 1 < kMaxFrames - 1 ? frame + 1 : kMaxFrames - 1;

        // A step that left the state as it found it repeats until the end:
        // m_prevPos still holds the positions the step started from.
        const bool fixedPoint = !moving && std::memcmp(m_prevPos, m_curPos, sizeof(m_prevPos)) == 0 &&
                                std::memcmp(velocityBefore, m_velocity, sizeof(velocityBefore)) == 0;

        // 8. The current positions start the next step.
        std::memcpy(m_prevPos, m_curPos, sizeof(m_prevPos));

        for (int e = 0; e < ballEventCount; ++e)
            m_shotEvents.Push(ballEvents[e]);
        for (int e = 0; e < cushionEvents; ++e)
            m_shotEvents.Push(ShotSoundEvent{frame, SHOT_EVENT_CUSHION, 0});

        if (fixedPoint) {
            const int railStep = rails - railsBefore;
            for (int t = s + 1; t < steps; ++t) {
                const int f = t * kFramesPerUnit / q;
                if (f != frame)
                    std::memcpy(frames[f], m_curPos, sizeof(ShotFrame));
                for (int e = 0; e < ballEventCount; ++e) {
                    ShotSoundEvent ev = ballEvents[e];
                    ev.frame = f;
                    m_shotEvents.Push(ev);
                }
                for (int e = 0; e < cushionEvents; ++e)
                    m_shotEvents.Push(ShotSoundEvent{f, SHOT_EVENT_CUSHION, 0});
                rails += railStep;
                if (rails > 0xFFFF)
                    rails = 0xFFFF;
            }
            break;
        }
        if (rails > 0xFFFF)
            rails = 0xFFFF;
    }
    m_shotResult.railCount = static_cast<uint16_t>(rails > 0xFFFF ? 0xFFFF : rails);
}
