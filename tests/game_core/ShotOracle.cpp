/*
 * Runs a complete shot directly on a CGameTable's own arrays, always taking all 20 time units and
 * testing each pair of balls. A step integrates positions, resolves contacts, handles pockets and
 * cushions, records the frame and only then applies rolling resistance. Ball contacts and pocket
 * drops are delegated to the table's own methods, while cushions, jaws and sequencing are worked
 * out here. The shot result is not reset here, so it must be fresh before the run. A file-level
 * flag collects whether the current step used a formula that may add energy, and is handed to the
 * observer.
 */
#include "ShotOracle.h"

#include <cmath>
#include <cstdint>

namespace {

// Cleared at the start of a step and set by the pocket and straight-cushion code; being shared by
// all runs, it allows only one at a time.
bool g_energyMayGrow = false;

const float Hx = 16.933332443237305f;
const float Hy = 8.466667175292969f;

// The points at which a double is rounded to float are part of the result: merging or splitting
// such expressions can change the last bits.
float F(double v) { return static_cast<float>(v); }


void Event(CGameTable& t, int frame, int kind, int strength) {
    t.m_shotEvents.Push(ShotSoundEvent{frame, kind, strength});
}

// Stops at 65535 instead of wrapping to 0. A ball resting beyond a cushion line adds one on each
// step.
void Rail(CGameTable& t) {
    if (t.m_shotResult.railCount < 0xFFFF)
        ++t.m_shotResult.railCount;
}

// Uses the velocity as it stands now, so after a reflection it carries the ball away along its new
// path.
void MoveSubStep(CGameTable& t, int i) {
    int q = t.m_stepsPerUnit;
    t.m_curPos[i].x = F(t.m_curPos[i].x + (double)t.m_velocity[i].vx / q);
    t.m_curPos[i].y = F(t.m_curPos[i].y + (double)t.m_velocity[i].vy / q);
}

// (c, s) is the direction of the jaw line. The part along it is kept, the part across it reversed,
// both scaled by the jaw factor, then turned back into x and y. For c = 1, s = 0 the velocity (vx,
// vy) becomes (k vx, -k vy).
void ReflectAlongLine(CGameTable& t, int i, double c, double s) {
    double k = t.m_jawFactor;
    float& vx = t.m_velocity[i].vx;
    float& vy = t.m_velocity[i].vy;
    float a = F((c * vx + s * vy) * k);
    float b = F(-(-s * vx + c * vy) * k);
    vx = F(a * c - b * s);
    vy = F(a * s + b * c);
}

// Here (c, s) is the normal, so the reversed part is the one along it: c = 1, s = 0 gives (-k vx,
// k vy).
void ReflectOnNormal(CGameTable& t, int i, double c, double s) {
    double k = t.m_jawFactor;
    float& vx = t.m_velocity[i].vx;
    float& vy = t.m_velocity[i].vy;
    float a = F(-(c * vx + s * vy) * k);
    float b = F((-s * vx + c * vy) * k);
    vx = F(a * c - b * s);
    vy = F(a * s + b * c);
}

void Straight(CGameTable& t, int i, bool alongX, double vin, int frame) {
    float& vx = t.m_velocity[i].vx;
    float& vy = t.m_velocity[i].vy;
    float speed = F(std::sqrt((double)vx * vx + (double)vy * vy));
    if (vin < 0)
        g_energyMayGrow = true;
    // Guards the division by speed; a ball without speed still gets its cushion event.
    if (speed != 0.0f) {
        // vin is the speed into the cushion, so the loss grows with the angle of impact. For
        // velocity (3, 4) on the top cushion vin / speed is 0.8, and both components shrink by 0.8
        // of the cushion loss.
        float f = F(1 - (vin / speed) * t.m_cushionLoss);
        if (alongX) {   // long cushion: vy reversed
            vy = F(-vy * (double)f);
            vx = F(vx * (double)f);
        } else {
            vx = F(-vx * (double)f);
            vy = F(vy * (double)f);
        }
    }
    Event(t, frame, SHOT_EVENT_CUSHION, 0);
}

void LongCushion(CGameTable& t, int i, bool top, int frame) {
    float hy = F((double)Hy - 0.5);
    BallPosition& p = t.m_curPos[i];
    if (!(top ? p.y > hy : p.y < -hy))
        return;
    // Counted before the jaws are tested: a ball at (1, -8.2) is past the line but short of the
    // jaw, which lies at about -8.5 there, and so gives a rail without an event.
    Rail(t);
    if ((-15.7333 < p.x && p.x < -1.6) || (1.6 < p.x && p.x < 15.7333)) {
        p.y = top ? hy : -hy;
        Straight(t, i, true, top ? (double)t.m_velocity[i].vy : -(double)t.m_velocity[i].vy, frame);
        return;
    }
    const double C = 0.798636f, S = 0.601815f, MC = 0.642788f, MS = 0.766044f;
    // The hit condition is evaluated at each call, after the earlier jaws may have moved the ball,
    // so the order of the calls matters.
    auto jaw = [&](bool hit, double c, double s) {
        if (!hit)
            return;
        ReflectAlongLine(t, i, c, s);
        MoveSubStep(t, i);
        Event(t, frame, SHOT_EVENT_CUSHION, 0);
    };
    if (!top) {
        jaw(p.x >= 15.7333 && p.y <= -(Hy - 0.4724) - 0.75355 * (p.x - 15.7333), C, -S);
        jaw(p.x <= -15.7333 && p.y <= -(Hy - 0.4724) + 0.75355 * (p.x + 15.7333), C, S);
        jaw(0 < p.x && p.x <= 1.6 && p.y <= -(Hy + 1.5333) + p.x + 0.5, MC, MS);
        jaw(-1.6 <= p.x && p.x <= 0 && p.y <= -(Hy + 1.5333) - p.x + 0.5, MC, -MS);
    } else {
        jaw(p.x >= 15.7333 && p.y >= (Hy - 0.4724) + 0.75355 * (p.x - 15.7333), C, S);
        jaw(p.x <= -15.7333 && p.y >= (Hy - 0.4724) - 0.75355 * (p.x + 15.7333), C, -S);
        jaw(0 < p.x && p.x <= 1.6 && p.y >= (Hy + 1.5333) - p.x - 0.5, MC, -MS);
        jaw(-1.6 <= p.x && p.x <= 0 && p.y >= (Hy + 1.5333) + p.x - 0.5, MC, MS);
    }
}

void ShortCushion(CGameTable& t, int i, bool right, int frame) {
    float hx = F((double)Hx - 0.5);
    BallPosition& p = t.m_curPos[i];
    if (!(right ? p.x > hx : p.x < -hx))
        return;
    Rail(t);
    if (-7.2 < p.y && p.y < 7.2) {
        p.x = right ? hx : -hx;
        Straight(t, i, false, right ? (double)t.m_velocity[i].vx : -(double)t.m_velocity[i].vx, frame);
        return;
    }
    const double C = 0.798636f, S = 0.601815f;
    auto jaw = [&](bool hit, double c, double s) {
        if (!hit)
            return;
        ReflectOnNormal(t, i, c, s);
        MoveSubStep(t, i);
        Event(t, frame, SHOT_EVENT_CUSHION, 0);
    };
    if (!right) {
        jaw(p.y >= 7.2 && p.x <= -(Hx - 0.4724) - 0.75355 * (p.y - 7.2), C, S);
        jaw(p.y <= -7.2 && p.x <= -(Hx - 0.4724) + 0.75355 * (p.y + 7.2), C, -S);
    } else {
        jaw(p.y >= 7.2 && p.x >= (Hx - 0.4724) + 0.75355 * (p.y - 7.2), C, -S);
        jaw(p.y <= -7.2 && p.x >= (Hx - 0.4724) - 0.75355 * (p.y + 7.2), C, S);
    }
}

int32_t Strength(float vx, float vy) {
    auto whole = [](float v) -> double {   // trunc, saturated to the int range
        if (v != v)
            return 0;
        // Clamped while still a double, because converting an out-of-range value to an integer is
        // undefined. Velocity (3.7, -2.9) gives 3 * -2 = -6.
        double t = std::trunc((double)v);
        return t > 2147483647.0 ? 2147483647.0 : (t < -2147483648.0 ? -2147483648.0 : t);
    };
    double p = whole(vx) * whole(vy);
    return p > 2147483647.0 ? INT32_MAX : (p < -2147483648.0 ? INT32_MIN : static_cast<int32_t>(p));
}

}  // namespace

void OracleSimulateShot(CGameTable& t, float vx, float vy, IOracleObserver* observer) {
    const int q = t.m_stepsPerUnit;
    CBall* balls = t.BallObjects();
    for (int i = 0; i < 16; ++i) {
        // Ball radii become ball diameters, so touching centres are 1 apart and the off-table 3000
        // becomes 1500.
        float x = F(balls[i].GetX() * 0.5), y = F(balls[i].GetY() * 0.5);
        t.m_frames[0][i] = BallPosition{x, y, 0.0f};
        t.m_prevPos[i] = BallPosition{x, y, 0.0f};
        t.m_curPos[i] = BallPosition{x, y, 0.0f};
        t.m_velocity[i] = BallVelocity{0.0f, 0.0f};
    }
    t.m_velocity[0] = BallVelocity{vx, vy};
    t.m_frameCount = 0;
    t.m_shotEvents.Clear();
    Event(t, 0, SHOT_EVENT_CUE, 0);

    for (int s = 0; s < 20 * q; ++s) {
        bool moving = false;
        g_energyMayGrow = false;
        // There are 100 frames per time unit. With q = 400, steps 0 to 3 share frame 0 and the
        // last one's positions remain; the final step lands in frame 1999.
        int frame = s * 100 / q;
        for (int i = 0; i < 16; ++i) {
            BallPosition& prev = t.m_prevPos[i];
            BallPosition& cur = t.m_curPos[i];
            BallVelocity& v = t.m_velocity[i];
            if (prev.x == 1500.0f) {
                cur.x = 1500.0f;
                continue;
            }
            cur.x = F(prev.x + (double)v.vx / q);
            cur.y = F(prev.y + (double)v.vy / q);
            // z doubles as state: 0 for moving, 1 for at rest, negative for sinking, where the
            // depth is scaled by a constant factor each step.
            if (prev.z >= 0)
                cur.z = (std::fabs((double)v.vx) + std::fabs((double)v.vy) == 0) ? 1.0f : 0.0f;
            else
                cur.z = F(prev.z * (1 + (double)t.m_sinkRate / q));
        }
        // Velocities change at once, so a later pair sees the outcome of an earlier one; the pair
        // order is part of the result.
        for (int i = 0; i < 15; ++i) {
            for (int j = i + 1; j < 16; ++j) {
                if (t.m_curPos[i].x == 1500.0f || t.m_curPos[j].x == 1500.0f)
                    continue;
                double dx = (double)t.m_curPos[i].x - t.m_curPos[j].x;
                double dy = (double)t.m_curPos[i].y - t.m_curPos[j].y;
                float d2 = F(dx * dx + dy * dy);
                if (d2 <= 1.0) {
                    if (i == 0)
                        t.CollideCueBall(&t.m_curPos[0], &t.m_curPos[j], 0, j);
                    else
                        t.CollideBalls(&t.m_curPos[i], &t.m_curPos[j], i, j);
                    if (i == 0 && t.m_shotResult.firstTouched == 0xFF)
                        t.m_shotResult.firstTouched = static_cast<uint8_t>(j);
                    BallVelocity& v = t.m_velocity[i];
                    if (std::fabs(v.vx) > 0.5 || std::fabs(v.vy) > 0.5)
                        Event(t, frame, SHOT_EVENT_BALL, Strength(v.vx, v.vy));
                }
            }
        }
        for (int i = 0; i < 16; ++i) {
            BallPosition& p = t.m_curPos[i];
            if (p.x == 1500.0f)
                continue;
            // A ball already sinking goes on dropping wherever it is, without another look at the
            // capture circles.
            if (p.z < 0) {
                g_energyMayGrow = true;
                t.PocketDropStep(i);
                continue;
            }
            // Absolute values fold the four corner pockets into one circle and the two middle
            // pockets into another.
            float ax = std::fabs(p.x), ay = std::fabs(p.y);
            if ((ax - 17.206) * (ax - 17.206) + (ay - 8.9333) * (ay - 8.9333) < 1.1364) {
                g_energyMayGrow = true;
                t.PocketDropStep(i);
            }
            if ((double)ax * ax + (ay - 9.3199) * (ay - 9.3199) < 0.8364) {
                g_energyMayGrow = true;
                t.PocketDropStep(i);
            }
        }
        for (int i = 0; i < 16; ++i) {
            if (t.m_curPos[i].x == 1500.0f)
                continue;
            LongCushion(t, i, false, frame);
            LongCushion(t, i, true, frame);
            ShortCushion(t, i, false, frame);
            ShortCushion(t, i, true, frame);
        }
        for (int i = 0; i < 16; ++i)
            t.m_frames[frame][i] = t.m_curPos[i];
        for (int i = 0; i < 16; ++i) {
            if (t.m_curPos[i].x == 1500.0f)
                continue;
            BallVelocity& v = t.m_velocity[i];
            float speed = F(std::sqrt((double)v.vx * v.vx + (double)v.vy * v.vy));
            // The loss is per step: with q = 100 the cue ball loses 0.012, so at speed 0.01 it is
            // stopped and not reversed.
            double d = speed - (i == 0 ? (double)1.2f / q : (double)t.m_ballDeceleration / q);
            if (t.m_curPos[i].z < 0)
                moving = true;
            if (d <= 0) {
                v.vx = 0.0f;
                v.vy = 0.0f;
            } else {
                v.vx = F(v.vx / (double)speed * d);
                v.vy = F(v.vy / (double)speed * d);
                moving = true;
            }
        }
        // Grows only while something moves or sinks, and so ends up marking the end of the motion
        // although the loop runs on.
        if (moving)
            t.m_frameCount = frame + 1 > 1999 ? 1999 : frame + 1;
        for (int i = 0; i < 16; ++i)
            t.m_prevPos[i] = t.m_curPos[i];
        if (observer)
            observer->AfterStep(t, s, g_energyMayGrow);
    }
}
