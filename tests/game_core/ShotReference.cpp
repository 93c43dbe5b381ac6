/*
 * Computes a whole shot from a ShotCase alone, with its own state and its own contact, pocket and
 * cushion formulas, so that a table's simulation can be compared with it byte for byte. The
 * constructor records the start, Run goes through the steps, and the result is moved out at the
 * end. Within a step the phases follow a fixed order and each works on the positions and
 * velocities the one before left. An optional observer sees the state after each step.
 */
#include "ShotReference.h"

#include <cmath>

namespace {

// Named intermediates are floats; every expression is evaluated in double.
float F(double v) { return static_cast<float>(v); }

// The table's half sizes as floats (Hy one unit in the last place above the
// float nearest to 63.5 / 7.5), and the lines a ball centre touches.
const float Hx = 16.933332443237305f;
const float Hy = 8.466667175292969f;
// Half a unit is the ball's radius, so centres stop at about 16.4333 and 7.9667.
const float hx = F(static_cast<double>(Hx) - 0.5);
const float hy = F(static_cast<double>(Hy) - 0.5);
// The off-table 3000 ball radii after halving; exactly representable, so comparing with == works.
const float kOff = 1500.0f;

// Jaw directions are floats.
const double C37 = 0.798636f, S37 = 0.601815f;   // the corner jaws' 37 degree lines
// The f suffix rounds each constant to float before it is widened to double; dropping it can
// change the last bits of a reflection.
const double C50 = 0.642788f, S50 = 0.766044f;   // the middle jaws reflect about 50 degrees

// Holds one shot and serves for one Run, since the result is moved away when it ends.
class Reference {
public:
    Reference(const ShotCase& c, const RefParams& p, IRefObserver* observer) : m_p(p), m_observer(observer) {
        // 20 time units of 100 frames with 16 balls each, stored frame after frame.
        m_out.frames.resize(2000 * 16);
        m_q = p.stepsPerUnit;
        for (int i = 0; i < 16; ++i) {
            RefPosition start{F(c.x[i] * 0.5), F(c.y[i] * 0.5), 0.0f};
            Frame(0)[i] = start;
            m_prev[i] = start;
            m_cur[i] = start;
            m_vel[i] = RefVelocity{0.0f, 0.0f};
        }
        // Has to follow the loop, which clears the cue ball's velocity along with the others.
        m_vel[0] = RefVelocity{c.vx, c.vy};
        m_spin = c.spin;
        Event(0, SHOT_EVENT_CUE, 0);
    }

    RefShot Run() {
        for (int s = 0; s < 20 * m_q; ++s)
            Step(s);
        // m_out is a member, so without the move the whole frame buffer would be copied.
        return std::move(m_out);
    }

private:
    RefPosition* Frame(int f) { return &m_out.frames[static_cast<size_t>(f) * 16]; }
    // Looks at the current position, so a ball parked in the pocket phase is already left out of
    // the cushion and resistance phases of the same step.
    bool On(int i) const { return m_cur[i].x != kOff; }
    void Event(int frame, int kind, int strength) { m_out.events.push_back(ShotSoundEvent{frame, kind, strength}); }
    void Rail() {
        if (m_out.railCount < 0xFFFF)
            ++m_out.railCount;
    }

    void Step(int s) {
        const int q = m_q;
        // Integer division maps steps to frames; when several steps share a frame, the last one
        // overwrites the others.
        const int frame = s * 100 / q;
        bool moving = false;
        m_energyMayGrow = false;

        // Integration.
        for (int i = 0; i < 16; ++i) {
            // Only x marks a parked ball; skipping it here keeps it from ever being moved again.
            if (m_prev[i].x == kOff) {
                m_cur[i].x = kOff;
                continue;
            }
            // The velocity still carries the resistance of the step before, as that is applied
            // after the frame is recorded.
            const RefVelocity& v = m_vel[i];
            m_cur[i].x = F(m_prev[i].x + static_cast<double>(v.vx) / q);
            m_cur[i].y = F(m_prev[i].y + static_cast<double>(v.vy) / q);
            if (m_prev[i].z >= 0)
                m_cur[i].z = std::fabs(static_cast<double>(v.vx)) + std::fabs(static_cast<double>(v.vy)) == 0 ? 1.0f : 0.0f;
            else
                m_cur[i].z = F(m_prev[i].z * (1 + static_cast<double>(m_p.sinkRate) / q));
        }

        // Contacts, pair by pair.
        for (int i = 0; i < 15; ++i)
            for (int j = i + 1; j < 16; ++j) {
                if (!On(i) || !On(j))
                    continue;
                double dx = static_cast<double>(m_cur[i].x) - m_cur[j].x;
                double dy = static_cast<double>(m_cur[i].y) - m_cur[j].y;
                float d2 = F(dx * dx + dy * dy);
                // Written as a negation so that a NaN distance counts as no contact.
                if (!(d2 <= 1.0))
                    continue;
                if (i == 0)
                    CueResponse(j);
                else
                    BallResponse(i, j);
                // Set even if the response found the balls moving apart: touching is enough. 0xFF
                // means no ball has been touched yet.
                if (i == 0 && m_out.firstTouched == 0xFF)
                    m_out.firstTouched = static_cast<uint8_t>(j);
                // Taken after the response, so the strength comes from what ball i has left; a
                // first ball that is almost stopped gives no event.
                const RefVelocity& v = m_vel[i];
                if (std::fabs(v.vx) > 0.5 || std::fabs(v.vy) > 0.5)
                    Event(frame, SHOT_EVENT_BALL, Strength(v.vx, v.vy));
            }

        // Pockets.
        for (int i = 0; i < 16; ++i) {
            if (!On(i))
                continue;
            if (m_cur[i].z < 0) {
                Pocket(i);
                continue;
            }
            // Both circles use the position from before any pocket step. They lie far apart, so a
            // ball can be in only one: about 1.066 around the corner centres and 0.915 around the
            // middle ones.
            float ax = std::fabs(m_cur[i].x), ay = std::fabs(m_cur[i].y);
            if ((ax - 17.206) * (ax - 17.206) + (ay - 8.9333) * (ay - 8.9333) < 1.1364)
                Pocket(i);
            if (static_cast<double>(ax) * ax + (ay - 9.3199) * (ay - 9.3199) < 0.8364)
                Pocket(i);
        }

        // Cushions.
        for (int i = 0; i < 16; ++i) {
            // Sinking balls are still tested against the cushions; only parked ones are passed
            // over.
            if (!On(i))
                continue;
            LongCushion(i, false, frame);
            LongCushion(i, true, frame);
            ShortCushion(i, false, frame);
            ShortCushion(i, true, frame);
        }

        // Recorded after the cushions have put balls back on their lines and before resistance,
        // which touches velocities only.
        for (int i = 0; i < 16; ++i)
            Frame(frame)[i] = m_cur[i];

        // Rolling resistance.
        for (int i = 0; i < 16; ++i) {
            if (!On(i))
                continue;
            RefVelocity& v = m_vel[i];
            float speed = F(std::sqrt(static_cast<double>(v.vx) * v.vx + static_cast<double>(v.vy) * v.vy));
            double loss = i == 0 ? static_cast<double>(1.2f) / q : static_cast<double>(m_p.ballDeceleration) / q;
            double d = speed - loss;
            // A sinking ball keeps the shot going even without speed, so the frame count covers
            // its drop.
            if (m_cur[i].z < 0)
                moving = true;
            // Also catches a speed of zero, which would otherwise be a divisor below.
            if (d <= 0) {
                v = RefVelocity{0.0f, 0.0f};
            } else {
                v.vx = F(v.vx / static_cast<double>(speed) * d);
                v.vy = F(v.vy / static_cast<double>(speed) * d);
                moving = true;
            }
        }
        if (moving)
            m_out.frameCount = frame + 1 < 1999 ? frame + 1 : 1999;
        for (int i = 0; i < 16; ++i)
            m_prev[i] = m_cur[i];
        if (m_observer)
            m_observer->AfterStep(m_cur, m_vel, s, m_energyMayGrow);
    }

    // The line of centres from ball a to ball b: d = pb - pa, n = d / |d|.
    struct Normal {
        float dx, dy, nx, ny;
    };
    // Coincident centres make dist 0 and the unit normal NaN. With finite velocities that does no
    // harm, because Apart works with dx and dy, finds 0 >= 0 and ends the response before the
    // normal is used.
    Normal Centres(int a, int b) const {
        Normal n;
        n.dx = F(static_cast<double>(m_cur[b].x) - m_cur[a].x);
        n.dy = F(static_cast<double>(m_cur[b].y) - m_cur[a].y);
        float dist = F(std::sqrt(static_cast<double>(n.dx) * n.dx + static_cast<double>(n.dy) * n.dy));
        n.nx = F(n.dx / static_cast<double>(dist));
        n.ny = F(n.dy / static_cast<double>(dist));
        return n;
    }
    // (vb - va) . d >= 0: the balls are not approaching.
    bool Apart(int a, int b, const Normal& n) const {
        // Overlapping balls can stay in contact for many steps; this test keeps them from being
        // struck again once they separate. With d = (1, 0), va = (2, 0) and vb at rest the sum is
        // -2, so they are approaching.
        const RefVelocity &va = m_vel[a], &vb = m_vel[b];
        return (static_cast<double>(vb.vx) - va.vx) * n.dx + (static_cast<double>(vb.vy) - va.vy) * n.dy >= 0;
    }
    static double Dot(const RefVelocity& v, const Normal& n) {
        return static_cast<double>(v.vx) * n.nx + static_cast<double>(v.vy) * n.ny;
    }
    // va = (va - l n) k, vb = (vb + l n) k.
    void Exchange(RefVelocity& va, RefVelocity& vb, float l, const Normal& n) const {
        const double k = m_p.collisionDamping;
        va.vx = F((va.vx - static_cast<double>(l) * n.nx) * k);
        va.vy = F((va.vy - static_cast<double>(l) * n.ny) * k);
        vb.vx = F((vb.vx + static_cast<double>(l) * n.nx) * k);
        vb.vy = F((vb.vy + static_cast<double>(l) * n.ny) * k);
    }

    // Two object balls: 0.9 of the first ball's normal speed passes on.
    void BallResponse(int a, int b) {
        Normal n = Centres(a, b);
        if (Apart(a, b, n))
            return;
        RefVelocity &va = m_vel[a], &vb = m_vel[b];
        // With va = (10, 0), vb at rest and n = (1, 0), l is 9: before damping the first ball
        // keeps 1 and the second leaves with 9.
        float l = F(0.9 * Dot(va, n) - Dot(vb, n));
        Exchange(va, vb, l, n);
    }

    // The cue ball: all of its normal speed without spin; with spin the
    // object ball takes 0.9 and the cue ball leaves with a share of the
    // energy left, by draw's table or along its own deflected path.
    void CueResponse(int b) {
        Normal n = Centres(0, b);
        RefVelocity &va = m_vel[0], &vb = m_vel[b];
        // Sum of both squared speeds before the contact; it must be taken here because vb is
        // overwritten before the energy left is worked out.
        float E = F((static_cast<double>(va.vx) * va.vx + static_cast<double>(va.vy) * va.vy) +
                    (static_cast<double>(vb.vx) * vb.vx + static_cast<double>(vb.vy) * vb.vy));
        if (Apart(0, b, n))
            return;
        const double s = m_spin;
        const bool draw = -20 < s && s < 0;
        const bool follow = 0 < s && s < 20;
        // Spin 0, 20, -20 and anything beyond takes the plain exchange: in a full hit on a resting
        // ball the cue ball stops dead.
        if (!draw && !follow) {
            float l = F(Dot(va, n) - Dot(vb, n));
            Exchange(va, vb, l, n);
            return;
        }
        float l = F(0.9 * Dot(va, n) - Dot(vb, n));
        const double k = m_p.collisionDamping;
        // The velocity the cue ball would have had; only follow uses it, for the direction and not
        // for the speed.
        const double px = (va.vx - static_cast<double>(l) * n.nx) * k;
        const double py = (va.vy - static_cast<double>(l) * n.ny) * k;
        vb.vx = F((vb.vx + static_cast<double>(l) * n.nx) * k);
        vb.vy = F((vb.vy + static_cast<double>(l) * n.ny) * k);
        // Take spin -10, no damping and a full hit at speed 10: E is 100, the object ball takes
        // 81, and 0.5 * 19 * 0.2 = 1.9 gives m of about 1.38.
        double root = std::fabs(s / 20) * (E - (static_cast<double>(vb.vx) * vb.vx + static_cast<double>(vb.vy) * vb.vy)) *
                      (draw ? 0.2 : 0.15);
        // The test also turns a negative or NaN root into 0 instead of passing it to the square
        // root.
        float m = F(root > 0 ? std::sqrt(root) : 0.0);
        if (draw) {
            const RefPosition &A = m_cur[0], &B = m_cur[b];
            double sx, sy;
            // Sizes come from the normal, signs from strict comparisons of the two centres, so a
            // shared x or y matches none of the three tests and drops to the last branch.
            if (A.x < B.x && A.y > B.y) {
                sx = -1;
                sy = -1;
            } else if (A.x < B.x && A.y < B.y) {
                sx = -1;
                sy = 1;
            } else if (A.x > B.x && A.y < B.y) {
                sx = 1;
                sy = -1;
            } else {
                // Ax > Bx and Ay > By, Ay = By and Ax = Bx alike.
                sx = 1;
                sy = 1;
            }
            va.vx = F(sx * m * std::fabs(static_cast<double>(n.nx)));
            va.vy = F(sy * m * std::fabs(static_cast<double>(n.ny)));
            return;
        }
        const double p2 = px * px + py * py;
        // The weights are squared shares that add up to about 1: a path of (3, -4) gives 0.36 and
        // 0.64, so the cue ball leaves with (0.36 m, -0.64 m). Without any path both are 0 and it
        // stops.
        float wx = p2 > 0 ? F(px * px / p2) : 0.0f;
        float wy = p2 > 0 ? F(py * py / p2) : 0.0f;
        auto sign = [](double v) { return v > 0 ? 1.0 : v < 0 ? -1.0 : 0.0; };
        va.vx = F(static_cast<double>(m) * wx * sign(px));
        va.vy = F(static_cast<double>(m) * wy * sign(py));
    }

    // Capture, sinking and parking in a pocket.
    void Pocket(int i) {
        m_energyMayGrow = true;
        RefPosition& p = m_cur[i];
        RefVelocity& v = m_vel[i];
        // Deep enough: the ball is parked with all its motion cleared, and On is false for it from
        // here on.
        if (p.z <= -2) {
            p = RefPosition{kOff, kOff, 0.0f};
            v = RefVelocity{0.0f, 0.0f};
            return;
        }
        // First contact with the pocket. The small negative depth marks the ball as sinking, and
        // integration scales it on each step; reaching -2 takes a factor of 40. A ball at rest has
        // z 1 and so goes straight to the steering below.
        if (p.z == 0 && p.x != kOff) {
            p.z = -0.05f;
            v.vx = F(v.vx * 0.95);
            v.vy = F(v.vy * 0.95);
            return;
        }
        const double ty = p.y > 0 ? 9.3048 : -9.3048;
        // The new velocity is the way to the pocket's centre plus half the old velocity. From (17,
        // 8.5) with velocity (2, 2) towards (17.7714, 9.3048) it becomes about (1.771, 1.805), so
        // a slow ball can gain speed.
        auto steer = [&](double tx) {
            v.vx = F((tx - p.x) + 0.5 * v.vx);
            v.vy = F((ty - p.y) + 0.5 * v.vy);
        };
        // The three x ranges exclude each other, so at most one steer runs and the old velocity is
        // halved only once.
        if (p.x > 10)
            steer(17.7714);
        if (p.x < -10)
            steer(-17.7714);
        if (-2 < p.x && p.x < 2)
            steer(0);
    }

    void Straight(int i, bool longCushion, double vin, int frame) {
        float& vx = m_vel[i].vx;
        float& vy = m_vel[i].vy;
        if (vin < 0)
            m_energyMayGrow = true;
        float speed = F(std::sqrt(static_cast<double>(vx) * vx + static_cast<double>(vy) * vy));
        if (speed != 0) {   // a ball without speed is only put onto the line
            // A full hit has vin / speed = 1 and loses the whole cushion loss, a grazing one
            // almost nothing. A negative vin raises f above 1 when the loss is positive, which is
            // why the flag was set.
            float f = F(1 - (vin / speed) * m_p.cushionLoss);
            if (longCushion) {
                vy = F(-vy * static_cast<double>(f));
                vx = F(vx * static_cast<double>(f));
            } else {
                vx = F(-vx * static_cast<double>(f));
                vy = F(vy * static_cast<double>(f));
            }
        }
        Event(frame, SHOT_EVENT_CUSHION, 0);
    }

    // Reflection at a jaw, then one more sub-step. A long cushion's jaw gives
    // its line's direction (the component across it is reversed), a short
    // cushion's its normal (the component along it is reversed).
    void Jaw(int i, RefJaw jaw, double c, double s, bool givenNormal, int frame) {
        const double k = m_p.jawFactor;
        float& vx = m_vel[i].vx;
        float& vy = m_vel[i].vy;
        float a, b;
        if (givenNormal) {
            a = F(-(c * vx + s * vy) * k);
            b = F((-s * vx + c * vy) * k);
        } else {
            a = F((c * vx + s * vy) * k);
            b = F(-(-s * vx + c * vy) * k);
        }
        // Both components are already held in a and b, so overwriting vx first does not disturb
        // vy.
        vx = F(a * c - b * s);
        vy = F(a * s + b * c);
        // The extra move uses the reflected velocity and must stay behind it; it also decides
        // which of the later jaw tests still apply.
        m_cur[i].x = F(m_cur[i].x + static_cast<double>(vx) / m_q);
        m_cur[i].y = F(m_cur[i].y + static_cast<double>(vy) / m_q);
        ++m_out.jawHits[jaw];
        // Keeps the first jaw of the shot, with a negative value standing for none so far.
        if (m_out.firstJaw < 0)
            m_out.firstJaw = jaw;
        Event(frame, SHOT_EVENT_CUSHION, 0);
    }

    void LongCushion(int i, bool top, int frame) {
        RefPosition& p = m_cur[i];
        if (!(top ? p.y > hy : p.y < -hy))
            return;
        Rail();
        // The long cushion is straight between the middle opening, up to 1.6 from the centre, and
        // the corner openings from 15.7333 on. Only there is the ball set back onto the line.
        if ((-15.7333 < p.x && p.x < -1.6) || (1.6 < p.x && p.x < 15.7333)) {
            p.y = top ? hy : -hy;
            Straight(i, true, top ? static_cast<double>(m_vel[i].vy) : -static_cast<double>(m_vel[i].vy), frame);
            return;
        }
        // Each jaw test sees the position the ones before left.
        if (!top) {
            // The jaw line starts at y of about -7.994 and falls by 0.75355 per unit of x. At x =
            // 15.9 it is near -8.12, so a ball at y = -8.2 is behind it and is reflected.
            if (p.x >= 15.7333 && p.y <= -(Hy - 0.4724) - 0.75355 * (p.x - 15.7333))
                Jaw(i, JAW_BOTTOM_RIGHT_CORNER, C37, -S37, false, frame);
            if (p.x <= -15.7333 && p.y <= -(Hy - 0.4724) + 0.75355 * (p.x + 15.7333))
                Jaw(i, JAW_BOTTOM_LEFT_CORNER, C37, S37, false, frame);
            if (0 < p.x && p.x <= 1.6 && p.y <= -(Hy + 1.5333) + p.x + 0.5)
                Jaw(i, JAW_BOTTOM_RIGHT_OF_MIDDLE, C50, S50, false, frame);
            if (-1.6 <= p.x && p.x <= 0 && p.y <= -(Hy + 1.5333) - p.x + 0.5)
                Jaw(i, JAW_BOTTOM_LEFT_OF_MIDDLE, C50, -S50, false, frame);
        } else {
            if (p.x >= 15.7333 && p.y >= (Hy - 0.4724) + 0.75355 * (p.x - 15.7333))
                Jaw(i, JAW_TOP_RIGHT_CORNER, C37, S37, false, frame);
            if (p.x <= -15.7333 && p.y >= (Hy - 0.4724) - 0.75355 * (p.x + 15.7333))
                Jaw(i, JAW_TOP_LEFT_CORNER, C37, -S37, false, frame);
            if (0 < p.x && p.x <= 1.6 && p.y >= (Hy + 1.5333) - p.x - 0.5)
                Jaw(i, JAW_TOP_RIGHT_OF_MIDDLE, C50, -S50, false, frame);
            if (-1.6 <= p.x && p.x <= 0 && p.y >= (Hy + 1.5333) + p.x - 0.5)
                Jaw(i, JAW_TOP_LEFT_OF_MIDDLE, C50, S50, false, frame);
        }
    }

    void ShortCushion(int i, bool right, int frame) {
        RefPosition& p = m_cur[i];
        if (!(right ? p.x > hx : p.x < -hx))
            return;
        Rail();
        // Beyond 7.2 the ball is in a corner opening, where a rail is counted but only the jaw
        // lines can turn it.
        if (-7.2 < p.y && p.y < 7.2) {
            p.x = right ? hx : -hx;
            Straight(i, false, right ? static_cast<double>(m_vel[i].vx) : -static_cast<double>(m_vel[i].vx), frame);
            return;
        }
        if (!right) {
            if (p.y >= 7.2 && p.x <= -(Hx - 0.4724) - 0.75355 * (p.y - 7.2))
                Jaw(i, JAW_LEFT_TOP_CORNER, C37, S37, true, frame);
            if (p.y <= -7.2 && p.x <= -(Hx - 0.4724) + 0.75355 * (p.y + 7.2))
                Jaw(i, JAW_LEFT_BOTTOM_CORNER, C37, -S37, true, frame);
        } else {
            if (p.y >= 7.2 && p.x >= (Hx - 0.4724) + 0.75355 * (p.y - 7.2))
                Jaw(i, JAW_RIGHT_TOP_CORNER, C37, -S37, true, frame);
            if (p.y <= -7.2 && p.x >= (Hx - 0.4724) - 0.75355 * (p.y + 7.2))
                Jaw(i, JAW_RIGHT_BOTTOM_CORNER, C37, S37, true, frame);
        }
    }

    // trunc(vx) * trunc(vy), kept within the 32-bit range.
    static int32_t Strength(float vx, float vy) {
        // Reduces a component to a whole number within the int range, and NaN to 0. As each is
        // truncated first, (0.9, 30) gives 0, and opposite signs give a negative strength.
        auto whole = [](float v) -> double {
            if (v != v)
                return 0;
            double t = std::trunc(static_cast<double>(v));
            return t > 2147483647.0 ? 2147483647.0 : (t < -2147483648.0 ? -2147483648.0 : t);
        };
        double p = whole(vx) * whole(vy);
        return p > 2147483647.0 ? INT32_MAX : (p < -2147483648.0 ? INT32_MIN : static_cast<int32_t>(p));
    }

    RefParams m_p;
    // Not owned and may be null; it is called only during Run.
    IRefObserver* m_observer;
    int m_q;
    float m_spin;
    // m_prev is where the step started and m_cur is what the phases work on; they are made equal
    // again at the end of a step.
    RefPosition m_prev[16], m_cur[16];
    RefVelocity m_vel[16];
    bool m_energyMayGrow = false;
    RefShot m_out;
};

}  // namespace

// Each call builds a fresh Reference, so no state passes from one shot to the next.
RefShot ReferenceShot(const ShotCase& c, const RefParams& params, IRefObserver* observer) {
    return Reference(c, params, observer).Run();
}
