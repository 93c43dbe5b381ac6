// The shot simulation: a fixed per-step pipeline over 20 time units. Every
// expression is evaluated in double and rounded to float where it is stored,
// so every view of a table computes the same frames from the same inputs.
//
// The loop skips only work that provably changes nothing: pairs the near-pair
// screen shows to be apart, pairs whose two balls both have zero velocity (no
// response, no sound; only the cue ball's first touch is still looked for),
// balls settled at rest clear of pockets and cushions, cushion and pocket
// tests of balls far from both, the square root of a zero velocity, frame
// writes that a later step of the same frame overwrites, and, once a whole
// step maps the table's state onto itself, the remaining steps, whose frames,
// rail counts and events are then repeats of that step's.
#include "FloatControl.h"
#include "GameTable.h"
#include "NearPairs.h"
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

// The jaws at the pocket mouths: when a ball centre is beyond one, and the
// direction its reflection uses (the line's for the long cushions, the
// normal for the short ones). Each is tested on the position the ones before
// it left.
struct JawRow {
    bool (*beyond)(double x, double y);
    float c, s;
};

constexpr JawRow kBottomJaws[] = {
    {[](double x, double y) {
         return x >= kLongStraightEnd && y <= -(kHalfY - kCornerJawInset) - kCornerJawSlope * (x - kLongStraightEnd);
     },
     kCornerCos, -kCornerSin},
    {[](double x, double y) {
         return x <= -kLongStraightEnd && y <= -(kHalfY - kCornerJawInset) + kCornerJawSlope * (x + kLongStraightEnd);
     },
     kCornerCos, kCornerSin},
    {[](double x, double y) { return 0 < x && x <= kMiddleMouth && y <= -(kHalfY + kMiddleJawDepth) + x + 0.5; },
     kMiddleCos, kMiddleSin},
    {[](double x, double y) { return -kMiddleMouth <= x && x <= 0 && y <= -(kHalfY + kMiddleJawDepth) - x + 0.5; },
     kMiddleCos, -kMiddleSin},
};
constexpr JawRow kTopJaws[] = {
    {[](double x, double y) {
         return x >= kLongStraightEnd && y >= (kHalfY - kCornerJawInset) + kCornerJawSlope * (x - kLongStraightEnd);
     },
     kCornerCos, kCornerSin},
    {[](double x, double y) {
         return x <= -kLongStraightEnd && y >= (kHalfY - kCornerJawInset) - kCornerJawSlope * (x + kLongStraightEnd);
     },
     kCornerCos, -kCornerSin},
    {[](double x, double y) { return 0 < x && x <= kMiddleMouth && y >= (kHalfY + kMiddleJawDepth) - x - 0.5; },
     kMiddleCos, -kMiddleSin},
    {[](double x, double y) { return -kMiddleMouth <= x && x <= 0 && y >= (kHalfY + kMiddleJawDepth) + x - 0.5; },
     kMiddleCos, kMiddleSin},
};
constexpr JawRow kLeftJaws[] = {
    {[](double x, double y) {
         return y >= kShortStraight && x <= -(kHalfX - kCornerJawInset) - kCornerJawSlope * (y - kShortStraight);
     },
     kCornerCos, kCornerSin},
    {[](double x, double y) {
         return y <= -kShortStraight && x <= -(kHalfX - kCornerJawInset) + kCornerJawSlope * (y + kShortStraight);
     },
     kCornerCos, -kCornerSin},
};
constexpr JawRow kRightJaws[] = {
    {[](double x, double y) {
         return y >= kShortStraight && x >= (kHalfX - kCornerJawInset) + kCornerJawSlope * (y - kShortStraight);
     },
     kCornerCos, -kCornerSin},
    {[](double x, double y) {
         return y <= -kShortStraight && x >= (kHalfX - kCornerJawInset) - kCornerJawSlope * (y + kShortStraight);
     },
     kCornerCos, kCornerSin},
};

// One cushion: which side of its line is beyond, and the jaws at its ends.
struct CushionRow {
    bool longCushion;   // along x: the bottom and top cushions
    int side;           // -1 bottom or left, +1 top or right
    const JawRow* jaws;
    int jawCount;
};

template <int N>
constexpr CushionRow Row(bool longCushion, int side, const JawRow (&jaws)[N]) {
    return CushionRow{longCushion, side, jaws, N};
}

// In the order they are tested.
constexpr CushionRow kCushionRows[] = {
    Row(true, -1, kBottomJaws),
    Row(true, +1, kTopJaws),
    Row(false, -1, kLeftJaws),
    Row(false, +1, kRightJaws),
};

// The four cushion tests of one ball. Returns the cushion sounds; adds the
// lines the ball is beyond to *rails.
int Cushions(BallPosition& p, BallVelocity& v, const CushionParams& k, int* rails) {
    int events = 0;
    for (const CushionRow& row : kCushionRows) {
        float& across = row.longCushion ? p.y : p.x;
        float& acrossV = row.longCushion ? v.vy : v.vx;
        float& alongV = row.longCushion ? v.vx : v.vy;
        const float line = row.longCushion ? kCushionY : kCushionX;
        if (row.side < 0 ? !(across < -line) : !(across > line))
            continue;
        ++*rails;
        const double along = std::fabs(row.longCushion ? p.x : p.y);
        const bool straight =
            row.longCushion ? (kMiddleMouth < along && along < kLongStraightEnd) : along < kShortStraight;
        if (straight) {
            across = row.side < 0 ? -line : line;
            StraightBounce(acrossV, alongV, row.side < 0 ? -static_cast<double>(acrossV) : acrossV, k);
            ++events;
            continue;
        }
        for (int n = 0; n < row.jawCount; ++n) {
            const JawRow& jaw = row.jaws[n];
            if (jaw.beyond(p.x, p.y)) {
                Jaw(p, v, jaw.c, jaw.s, !row.longCushion, k);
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
// A corner capture circle lies beyond |x| = kCornerFreeX and beyond
// |y| = kCornerFreeY, a middle one beyond |y| = kMiddleFreeY: the squared
// distance from each circle's centre to the bound exceeds its squared radius,
// by far more than the tests' rounding.
constexpr float kCornerFreeX = 16.0f;
constexpr float kCornerFreeY = 7.8f;
constexpr float kMiddleFreeY = 8.4f;
constexpr double Squared(double v) { return v * v; }
static_assert(Squared(kCornerPocketX - kCornerFreeX) > kCornerPocketR2 * (1 + 1e-6), "corner circle reaches |x| 16");
static_assert(Squared(kCornerPocketY - kCornerFreeY) > kCornerPocketR2 * (1 + 1e-6), "corner circle reaches |y| 7.8");
static_assert(Squared(kMiddlePocketY - kMiddleFreeY) > kMiddlePocketR2 * (1 + 1e-6), "middle circle reaches |y| 8.4");
inline bool FarFromPockets(float ax, float ay) {
    return ay <= kMiddleFreeY && (ax <= kCornerFreeX || ay <= kCornerFreeY);
}

inline bool Still(const BallVelocity& v) { return v.vx == 0.0f && v.vy == 0.0f; }

inline bool PositiveZero(const BallVelocity& v) {
    uint32_t x, y;
    std::memcpy(&x, &v.vx, sizeof(x));
    std::memcpy(&y, &v.vy, sizeof(y));
    return (x | y) == 0;
}

// Adding a zero velocity turns -0 into +0: such a coordinate is not settled.
inline bool NegativeZero(float v) { return v == 0.0f && std::signbit(v); }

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

    // Bit i of `on`: ball i on the table.
    uint32_t on = 0;
    for (int i = 0; i < kBallCount; ++i) {
        const CBall& ball = m_ballObjects[i];
        BallPosition start{F(ball.GetX() * 0.5), F(ball.GetY() * 0.5), 0.0f};
        frames[0][i] = start;
        m_prevPos[i] = start;
        m_curPos[i] = start;
        m_velocity[i] = BallVelocity{0.0f, 0.0f};
        if (start.x != kOffTable)
            on |= 1u << i;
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

    // Settled balls rest where no pocket, cushion or jaw reaches them: a step
    // leaves them exactly as they are unless a pair response moves them.
    uint32_t settled = 0;
    // Balls whose position may have changed since the pair screen saw it.
    uint32_t moved = 0;
    CNearPairs screen;
    screen.Reset(m_curPos, on);

    int frame = 0;
    for (int s = 0; s < steps; ++s) {
        // Each frame keeps the last of its steps: the previous frame is
        // complete once the frame number moves on.
        const int stepFrame = s * kFramesPerUnit / q;
        if (stepFrame != frame)
            std::memcpy(frames[frame], m_prevPos, sizeof(ShotFrame));
        frame = stepFrame;
        bool moving = false;
        int ballEventCount = 0;
        int cushionEvents = 0;
        const int railsBefore = rails;
        uint32_t active = on & ~settled;
        // Whether every ball on the table starts the step with velocity +0
        // (settled balls have it; balls off the table never change theirs).
        bool startsAtZero = true;

        // 1. Integration.
        for (uint32_t rest = active; rest != 0; rest &= rest - 1) {
            const int i = __builtin_ctz(rest);
            const BallPosition& prev = m_prevPos[i];
            BallPosition& cur = m_curPos[i];
            const BallVelocity& v = m_velocity[i];
            startsAtZero = startsAtZero && PositiveZero(v);
            if (Still(v)) {
                // v / q is the same zero, and adding it is exact.
                cur.x = prev.x + v.vx;
                cur.y = prev.y + v.vy;
                cur.z = prev.z >= 0.0f ? 1.0f : F(prev.z * sinkFactor);
                continue;
            }
            cur.x = F(prev.x + static_cast<double>(v.vx) / q);
            cur.y = F(prev.y + static_cast<double>(v.vy) / q);
            cur.z = prev.z >= 0.0f ? 0.0f : F(prev.z * sinkFactor);
            moved |= 1u << i;
            if (cur.x == kOffTable)
                on &= ~(1u << i);
        }

        // 2. Ball-ball contacts, pair by pair, among the pairs the screen
        // calls near. Bit i of `moves` marks a ball with a velocity; a pair of
        // two balls without velocity is only looked at for the cue ball's
        // first touch.
        screen.Follow(m_curPos, on, moved);
        moved = 0;
        uint32_t moves = 0;
        for (uint32_t rest = active & on; rest != 0; rest &= rest - 1) {
            const int i = __builtin_ctz(rest);
            if (!Still(m_velocity[i]))
                moves |= 1u << i;
        }
        // Ball i needs a look when it moves, is the cue ball still seeking its
        // first touch, or is near a ball that moves (near is symmetric).
        uint32_t relevant = moves;
        for (uint32_t rest = moves; rest != 0; rest &= rest - 1)
            relevant |= screen.Of(__builtin_ctz(rest));
        if (m_shotResult.firstTouched == kNoBall)
            relevant |= 1u;
        for (uint32_t todo = on & relevant; todo != 0; todo &= todo - 1) {
            const int i = __builtin_ctz(todo);
            const uint32_t later = ~((2u << i) - 1u);
            uint32_t rest = on & screen.Of(i) & later;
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
                    const uint32_t pair = (1u << i) | (1u << j);
                    active |= pair;
                    settled &= ~pair;
                    moves &= ~pair;
                    if (!Still(m_velocity[i]))
                        moves |= 1u << i;
                    if (!Still(m_velocity[j])) {
                        moves |= 1u << j;
                        todo |= on & (screen.Of(j) | 1u << j) & later;
                    }
                }
                if (seekFirst)
                    m_shotResult.firstTouched = static_cast<uint8_t>(j);
                const BallVelocity& vi = m_velocity[i];
                if (std::fabs(vi.vx) > kEventSpeed || std::fabs(vi.vy) > kEventSpeed)
                    ballEvents[ballEventCount++] = ShotSoundEvent{frame, SHOT_EVENT_BALL, SoundStrength(vi.vx, vi.vy)};
            }
        }

        // 3. Pockets, 4. cushions, 6. deceleration: each looks at one ball
        // only, so they run ball by ball. Balls that came to rest clear of
        // pockets and cushions settle. (5. The frame is written once
        // complete, above and at the end.)
        for (uint32_t rest = active; rest != 0; rest &= rest - 1) {
            const int i = __builtin_ctz(rest);
            BallPosition& p = m_curPos[i];
            BallVelocity& v = m_velocity[i];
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
            if (p.x == kOffTable)
                continue;
            if (!InsideCushions(p)) {
                cushionEvents += Cushions(p, v, cushion, &rails);
                moved |= 1u << i;
                if (p.x == kOffTable)
                    continue;
            }
            if (p.z < 0.0f)
                moving = true;
            if (Still(v)) {
                v = BallVelocity{0.0f, 0.0f};
                if (p.z == 1.0f && InsideCushions(p) && FarFromPockets(std::fabs(p.x), std::fabs(p.y)) &&
                    !NegativeZero(p.x) && !NegativeZero(p.y))
                    settled |= 1u << i;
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
        // m_prevPos still holds the positions the step started from. With no
        // ball moving, every ball still on the table ends it at velocity +0.
        const bool fixedPoint =
            !moving && startsAtZero && std::memcmp(m_prevPos, m_curPos, sizeof(m_prevPos)) == 0;

        // 8. The current positions start the next step; only balls looked
        // at in this step can have changed.
        for (uint32_t rest = active; rest != 0; rest &= rest - 1) {
            const int i = __builtin_ctz(rest);
            if (m_curPos[i].x == kOffTable)
                on &= ~(1u << i);
            m_prevPos[i] = m_curPos[i];
        }

        for (int e = 0; e < ballEventCount; ++e)
            m_shotEvents.Push(ballEvents[e]);
        for (int e = 0; e < cushionEvents; ++e)
            m_shotEvents.Push(ShotSoundEvent{frame, SHOT_EVENT_CUSHION, 0});

        if (fixedPoint) {
            const int railStep = rails - railsBefore;
            if (ballEventCount == 0 && cushionEvents == 0 && q >= kFramesPerUnit) {
                // Every later frame has a step of its own; only the rails add up.
                const int last = (steps - 1) * kFramesPerUnit / q;
                for (; frame < last; ++frame)
                    std::memcpy(frames[frame], m_curPos, sizeof(ShotFrame));
                int64_t total = rails + static_cast<int64_t>(railStep) * (steps - 1 - s);
                rails = total > 0xFFFF ? 0xFFFF : static_cast<int>(total);
                break;
            }
            for (int t = s + 1; t < steps; ++t) {
                const int f = t * kFramesPerUnit / q;
                if (f != frame) {
                    std::memcpy(frames[frame], m_curPos, sizeof(ShotFrame));
                    frame = f;
                }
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
    if (steps > 0)
        std::memcpy(frames[frame], m_curPos, sizeof(ShotFrame));
    m_shotResult.railCount = static_cast<uint16_t>(rails > 0xFFFF ? 0xFFFF : rails);
}
