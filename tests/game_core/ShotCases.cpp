/*
 * Builds fixed and pseudo-random starting layouts for the shot simulation, and hashes or compares
 * what a simulated shot leaves behind. A builder starts with all 16 balls off the table and then
 * places those it needs, in render or physics units. PrepareShot copies such a case into a table
 * and the global spin, and has to run before the simulation does. Afterwards ShotHash folds the
 * table's outputs into one number, while ShotDifference names the first place where they leave the
 * reference.
 */
#include "ShotCases.h"

#include "ShotReference.h"
#include "TableRandom.h"

#include <cmath>
#include <cstring>
#include <sstream>

namespace {

ShotCase Empty(const std::string& name, float vx, float vy) {
    ShotCase c;
    c.name = name;
    c.vx = vx;
    c.vy = vy;
    c.spin = 0.0f;
    for (int i = 0; i < 16; ++i) {
        c.x[i] = kOffTableX;
        c.y[i] = kOffTableX;
    }
    return c;
}

// Goes through a real CBall, so the case stores exactly the coordinates a ball reports for that
// render position.
void Render(ShotCase& c, int i, float x, float y) {
    CBall b;
    b.Init(i, 7, 0);
    b.SetRenderPosition(x, y);
    c.x[i] = b.GetX();
    c.y[i] = b.GetY();
}

// Doubling undoes the halving at the start of a shot: 15.9 is stored as 31.8 and comes back as
// 15.9, with no float precision lost to a factor of two.
void Physics(ShotCase& c, int i, float x, float y) {
    c.x[i] = x * 2.0f;
    c.y[i] = y * 2.0f;
}

}  // namespace

void PrepareShot(CGameTable& table, const ShotCase& c) {
    CBall* balls = table.BallObjects();
    for (int i = 0; i < 16; ++i) {
        balls[i].m_x = c.x[i];
        balls[i].m_y = c.y[i];
        balls[i].m_z = 0.0f;
    }
    // The spin is global and outlasts the shot until something sets it again.
    g_spin = c.spin;
    table.m_shotResult.BeginShot();
}

ShotCase BreakShot() {
    CBall balls[16];
    for (int i = 0; i < 16; ++i)
        balls[i].Init(i, 7, 1);
    CGameTable t(balls);
    t.SetUpTable();
    t.RackBalls(1);
    ShotCase c = Empty("break", 40.0f, 0.35f);
    for (int i = 0; i < 16; ++i) {
        // Only positions are copied out, so the case does not depend on the local balls and table.
        c.x[i] = balls[i].GetX();
        c.y[i] = balls[i].GetY();
    }
    return c;
}

ShotCase SingleBallShot() {
    ShotCase c = Empty("single", 8.0f, -3.0f);
    Render(c, 0, -60.0f, 20.0f);
    return c;
}

ShotCase StressShot() {
    ShotCase c = Empty("stress", 6.0f, 0.0f);
    // Ball 2 rests beyond the bottom cushion line inside the right corner jaw,
    // outside the capture circle: a jaw sound and a rail on every step.
    Physics(c, 2, 15.9f, -8.2f);
    // Balls 1 and 4 overlap at rest; the cue ball drives ball 1 on, which
    // glances off ball 4 and runs on beside it, still overlapping.
    Physics(c, 0, -8.0f, 1.0f);
    // The centres of balls 1 and 4 lie 0.3 and 0.5 apart, a squared distance of 0.34 against the
    // contact limit of 1; the cue ball starts 1.1 away from ball 1, just out of contact.
    Physics(c, 1, -6.9f, 1.0f);
    Physics(c, 4, -6.6f, 1.5f);
    return c;
}

std::vector<ShotCase> RandomLayouts(int n) {
    CTableRandom rng;
    rng.Seed(7);
    auto uniform = [&](double lo, double hi) { return lo + (hi - lo) * rng.Next() / CTableRandom::kMax; };
    std::vector<ShotCase> out;
    const double reachX = 127.0 - 3.75, reachY = 63.5 - 3.75;
    for (int k = 0; k < n; ++k) {
        // These 4 to 15 object balls come on top of the cue ball at index 0, hence the loop to i
        // <= objects, which ends at index 15 at most.
        int objects = 4 + rng.Next() % 12;
        double speed = uniform(5.0, 40.0);
        double angle = uniform(0.0, 2.0 * 3.14159265358979323846);
        ShotCase c = Empty("random" + std::to_string(k), static_cast<float>(speed * std::cos(angle)),
                           static_cast<float>(speed * std::sin(angle)));
        float px[16], py[16];
        for (int i = 0; i <= objects; ++i) {
            // Draws again until the ball keeps more than 7.6 from those already placed; a ball is
            // 7.5 across, so none start in contact. A rejected draw also uses up random numbers,
            // so changing a limit or the order of draws shifts the layouts that follow.
            for (;;) {
                px[i] = static_cast<float>(uniform(-reachX, reachX));
                py[i] = static_cast<float>(uniform(-reachY, reachY));
                bool apart = true;
                for (int j = 0; j < i && apart; ++j) {
                    double dx = px[i] - px[j], dy = py[i] - py[j];
                    apart = dx * dx + dy * dy > 7.6 * 7.6;
                }
                if (apart)
                    break;
            }
            Render(c, i, px[i], py[i]);
        }
        out.push_back(c);
    }
    return out;
}

std::vector<ShotCase> GoldenShots() {
    std::vector<ShotCase> v = {BreakShot(), SingleBallShot(), StressShot()};
    // In the reference 20 and -20 fall just outside the open spin ranges and take the plain
    // impulse, while -10 and 12 reach the draw and follow branches.
    for (float spin : {-10.0f, 12.0f, 20.0f, -20.0f}) {
        ShotCase c = BreakShot();
        c.name = "break spin " + std::to_string(spin);
        c.spin = spin;
        v.push_back(c);
    }
    ShotCase draw = Empty("straight draw", 20.0f, 0.0f);
    Render(draw, 0, -40.0f, 0.0f);
    Render(draw, 5, 0.0f, 0.0f);
    draw.spin = -15.0f;
    v.push_back(draw);
    ShotCase corner = Empty("corner pocket", 11.2f, 10.0f);
    Render(corner, 0, 72.0f, 16.0f);
    Render(corner, 9, 110.0f, 50.0f);
    v.push_back(corner);
    ShotCase middle = Empty("middle pocket", 0.0f, 15.0f);
    Render(middle, 0, 0.3f, -20.0f);
    Render(middle, 4, 0.2f, 20.0f);
    // Every other ball is off the table before the shot.
    v.push_back(middle);
    for (const ShotCase& c : RandomLayouts(12))
        v.push_back(c);
    return v;
}

void ShotHasher::Add(const void* p, size_t n) {
    const unsigned char* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) {
        h ^= b[i];
        h *= 1099511628211ull;
    }
}

uint64_t ShotHash(const CGameTable& t) {
    ShotHasher h;
    // The whole buffer enters, not only the frames up to m_frameCount, so positions recorded after
    // the balls stop count too.
    h.Add(t.m_frames.get(), sizeof(ShotFrame) * kMaxFrames);
    h.Add(&t.m_frameCount, sizeof(t.m_frameCount));
    t.m_shotEvents.ForEach([&](const ShotSoundEvent& e) { h.Add(&e, sizeof(e)); });
    h.Add(&t.m_shotResult.firstTouched, 1);
    uint16_t rails = t.m_shotResult.railCount;
    h.Add(&rails, sizeof(rails));
    return h.h;
}

std::string ShotDifference(const CGameTable& t, const RefShot& r) {
    static_assert(sizeof(BallPosition) == sizeof(RefPosition), "frames compare byte for byte");
    std::ostringstream d;
    for (int f = 0; f < kMaxFrames; ++f)
        for (int i = 0; i < 16; ++i) {
            const BallPosition& a = t.m_frames[f][i];
            // Comparing bytes tells 0.0 from -0.0 and accepts identical NaNs, neither of which a
            // float == would do.
            if (std::memcmp(&a, &r.At(f, i), sizeof(RefPosition)) != 0) {
                d << "frame " << f << " ball " << i << ": " << a.x << "," << a.y << "," << a.z
                  << " but the reference has " << r.At(f, i).x << "," << r.At(f, i).y << "," << r.At(f, i).z;
                return d.str();
            }
        }
    if (t.m_frameCount != r.frameCount) {
        d << "frame count " << t.m_frameCount << " vs " << r.frameCount;
        return d.str();
    }
    std::vector<ShotSoundEvent> ea;
    t.m_shotEvents.ForEach([&](const ShotSoundEvent& e) { ea.push_back(e); });
    // The common part is compared before the lengths, so a missing event in the middle is reported
    // where the lists part and not just as a different count.
    for (size_t k = 0; k < ea.size() && k < r.events.size(); ++k)
        if (!(ea[k] == r.events[k])) {
            d << "event " << k << ": " << ea[k].frame << "/" << ea[k].kind << "/" << ea[k].strength << " vs "
              << r.events[k].frame << "/" << r.events[k].kind << "/" << r.events[k].strength;
            return d.str();
        }
    if (ea.size() != r.events.size()) {
        d << "events " << ea.size() << " vs " << r.events.size();
        return d.str();
    }
    if (t.m_shotResult.firstTouched != r.firstTouched) {
        // The unary plus promotes the byte to int, so it prints as a number and not as a
        // character.
        d << "firstTouched " << +t.m_shotResult.firstTouched << " vs " << +r.firstTouched;
        return d.str();
    }
    if (t.m_shotResult.railCount != r.railCount) d << "railCount " << +t.m_shotResult.railCount << " vs " << +r.railCount;
    return d.str();
}
