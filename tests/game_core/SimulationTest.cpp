// The shot simulation: against the tests' own reference of the model, against
// closed forms of the model's sentences, its edge cases, and properties
// observed over many seeded shots.
#include "NearPairsCheck.h"
#include "ShotCases.h"
#include "ShotReference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

struct ShotRun {
    std::unique_ptr<CBall[]> balls{new CBall[16]};
    std::unique_ptr<CGameTable> table{new CGameTable(balls.get())};

    ShotRun() = default;
    explicit ShotRun(const ShotCase& c) { Shoot(c); }
    void Shoot(const ShotCase& c) {
        PrepareShot(*table, c);
        table->SimulateShot(c.vx, c.vy);
        g_spin = 0.0f;
    }
    CGameTable& t() { return *table; }
    const BallPosition& At(int frame, int ball) const { return table->m_frames[frame][ball]; }
    std::vector<ShotSoundEvent> Events() const {
        std::vector<ShotSoundEvent> v;
        table->m_shotEvents.ForEach([&](const ShotSoundEvent& e) { v.push_back(e); });
        return v;
    }
    int Count(int kind) const {
        int n = 0;
        for (const ShotSoundEvent& e : Events())
            n += e.kind == kind;
        return n;
    }
    // Displacement from frame f to f + 1, in units per time unit.
    double Vx(int ball, int f) const { return (static_cast<double>(At(f + 1, ball).x) - At(f, ball).x) * 100; }
    double Vy(int ball, int f) const { return (static_cast<double>(At(f + 1, ball).y) - At(f, ball).y) * 100; }
};

::testing::AssertionResult SameAsReference(ShotRun& a, const RefShot& r) {
    const std::string difference = ShotDifference(a.t(), r);
    if (difference.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << difference;
}

::testing::AssertionResult SameShot(ShotRun& a, ShotRun& b) {
    for (int f = 0; f < kMaxFrames; ++f)
        for (int i = 0; i < 16; ++i)
            if (std::memcmp(&a.At(f, i), &b.At(f, i), sizeof(BallPosition)) != 0)
                return ::testing::AssertionFailure() << "frame " << f << " ball " << i;
    if (a.t().m_frameCount != b.t().m_frameCount)
        return ::testing::AssertionFailure() << "frame count";
    std::vector<ShotSoundEvent> ea = a.Events(), eb = b.Events();
    if (ea.size() != eb.size())
        return ::testing::AssertionFailure() << "events " << ea.size() << " vs " << eb.size();
    for (size_t k = 0; k < ea.size(); ++k)
        if (!(ea[k] == eb[k]))
            return ::testing::AssertionFailure() << "event " << k;
    if (a.t().m_shotResult.firstTouched != b.t().m_shotResult.firstTouched ||
        a.t().m_shotResult.railCount != b.t().m_shotResult.railCount)
        return ::testing::AssertionFailure() << "shot result";
    return ::testing::AssertionSuccess();
}

// Positions in physics units (ball diameters); every ball not placed is off the table.
ShotCase Layout(const std::string& name, float vx, float vy, float spin = 0.0f) {
    ShotCase c = SingleBallShot();
    c.name = name;
    c.vx = vx;
    c.vy = vy;
    c.spin = spin;
    c.x[0] = c.y[0] = kOffTableX;
    return c;
}
void Put(ShotCase& c, int ball, double x, double y) {
    c.x[ball] = static_cast<float>(2 * x);
    c.y[ball] = static_cast<float>(2 * y);
}

// The first frame in which `ball` is not where frame 0 has it.
int FirstMove(const ShotRun& r, int ball) {
    for (int f = 1; f < kMaxFrames; ++f)
        if (r.At(f, ball).x != r.At(0, ball).x || r.At(f, ball).y != r.At(0, ball).y)
            return f;
    return -1;
}

// The twelve jaws as the model states them: where a lone cue ball rolling at
// speed 6 meets each, and the line it is reflected about.
struct JawShot {
    RefJaw jaw;
    const char* what;
    double x, y, vx, vy;   // start and velocity
    double lx, ly;         // direction of the line of reflection
};
const double C37 = 0.798636, S37 = 0.601815, C50 = 0.642788, S50 = 0.766044;
const JawShot kJawShots[] = {
    {JAW_BOTTOM_RIGHT_CORNER, "bottom cushion, right corner", 16.0, -5.0, 0, -6, C37, -S37},
    {JAW_BOTTOM_LEFT_CORNER, "bottom cushion, left corner", -16.0, -5.0, 0, -6, C37, S37},
    {JAW_BOTTOM_RIGHT_OF_MIDDLE, "bottom cushion, right of the middle", 1.3, -5.0, 0, -6, C50, S50},
    {JAW_BOTTOM_LEFT_OF_MIDDLE, "bottom cushion, left of the middle", -1.3, -5.0, 0, -6, C50, -S50},
    {JAW_TOP_RIGHT_CORNER, "top cushion, right corner", 16.0, 5.0, 0, 6, C37, S37},
    {JAW_TOP_LEFT_CORNER, "top cushion, left corner", -16.0, 5.0, 0, 6, C37, -S37},
    {JAW_TOP_RIGHT_OF_MIDDLE, "top cushion, right of the middle", 1.3, 5.0, 0, 6, C50, -S50},
    {JAW_TOP_LEFT_OF_MIDDLE, "top cushion, left of the middle", -1.3, 5.0, 0, 6, C50, S50},
    // The short cushions' jaws are given by their normals; the line is across it.
    {JAW_LEFT_TOP_CORNER, "left cushion, top corner", -10.0, 7.5, -6, 0, -S37, C37},
    {JAW_LEFT_BOTTOM_CORNER, "left cushion, bottom corner", -10.0, -7.5, -6, 0, S37, C37},
    {JAW_RIGHT_TOP_CORNER, "right cushion, top corner", 10.0, 7.5, 6, 0, S37, C37},
    {JAW_RIGHT_BOTTOM_CORNER, "right cushion, bottom corner", 10.0, -7.5, 6, 0, -S37, C37},
};

ShotCase JawCase(const JawShot& j) {
    ShotCase c = Layout(j.what, static_cast<float>(j.vx), static_cast<float>(j.vy));
    Put(c, 0, j.x, j.y);
    return c;
}

// A cue ball meeting ball 5 from each side: with draw and with follow.
struct Approach {
    const char* what;
    double ux, uy;   // the cue ball's direction towards ball 5
    int drawX, drawY;   // signs of the draw velocity by where the cue ball lies
};
const Approach kApproaches[] = {
    {"from above left", 1, -1, -1, -1},
    {"from below left", 1, 1, -1, 1},
    {"from below right", -1, 1, 1, -1},
    {"from above right", -1, -1, 1, 1},
};

ShotCase ApproachCase(const Approach& a, float spin) {
    double len = std::hypot(a.ux, a.uy), ux = a.ux / len, uy = a.uy / len;
    ShotCase c = Layout(std::string(a.what) + (spin < 0 ? " draw" : " follow"), static_cast<float>(10 * ux),
                        static_cast<float>(10 * uy), spin);
    Put(c, 5, 0.0, 0.0);
    // Two diameters back, 0.3 to the side: not a full hit.
    Put(c, 0, -2 * ux - 0.3 * uy, -2 * uy + 0.3 * ux);
    return c;
}

std::vector<ShotCase> ManyShots() {
    std::vector<ShotCase> v = GoldenShots();
    std::vector<ShotCase> more = RandomLayouts(100);
    v.insert(v.end(), more.begin(), more.end());
    // The same layouts with spin.
    const float spins[] = {-19.5f, -5.0f, 3.0f, 19.0f};
    for (size_t k = 0; k < 24; ++k) {
        ShotCase c = more[k];
        c.spin = spins[k % 4];
        c.name += " spin";
        v.push_back(c);
    }
    for (const JawShot& j : kJawShots)
        v.push_back(JawCase(j));
    for (const Approach& a : kApproaches)
        for (float spin : {-10.0f, 10.0f})
            v.push_back(ApproachCase(a, spin));
    return v;
}

TEST(ShotSimulation, EqualsTheReferenceOnEveryShot) {
    for (const ShotCase& c : ManyShots()) {
        ShotRun fast(c);
        EXPECT_TRUE(SameAsReference(fast, ReferenceShot(c))) << c.name;
    }
}

TEST(ShotSimulation, ReusedTableGivesTheSameShotAsAFreshOne) {
    std::vector<ShotCase> shots = GoldenShots();
    ShotRun reused(shots[0]);
    for (const ShotCase& c : shots) {
        reused.Shoot(c);
        ShotRun fresh(c);
        EXPECT_TRUE(SameShot(reused, fresh)) << c.name;
    }
    // A shot in which nothing moves replays nothing, whatever came before.
    ShotCase still = SingleBallShot();
    still.vx = 0.001f;
    still.vy = 0.0f;
    reused.Shoot(still);
    EXPECT_EQ(reused.t().m_frameCount, 0);
    EXPECT_EQ(reused.At(1999, 0).x, reused.At(0, 0).x) << "no frame keeps an earlier shot's position";
}

TEST(ShotSimulation, CallersFloatingPointModeIsRestored) {
#if defined(__SSE__) || defined(__x86_64__)
    ShotCase c = BreakShot();
    const unsigned int flags = 0x3F;   // sticky exception flags, not part of the mode
    unsigned int before = __builtin_ia32_stmxcsr();
    // Flush-to-zero and rounding towards zero, as another library might leave them.
    __builtin_ia32_ldmxcsr((before | 0x8000 | 0x6000));
    ShotRun odd(c);
    unsigned int during = __builtin_ia32_stmxcsr();
    __builtin_ia32_ldmxcsr(before);
    EXPECT_EQ(during & ~flags, (before | 0x8000 | 0x6000) & ~flags);
    ShotRun normal(c);
    EXPECT_TRUE(SameShot(odd, normal)) << "the simulation sets its own mode";
#endif
}

// The responses of two touching balls against the model's sentences: the
// cue ball gives up all of its normal speed without spin, an object ball
// passes on 0.9 of it, both are then damped by 0.95; with spin the cue ball
// leaves with a share (0.2 draw, 0.15 follow, by the spin's size) of the
// energy the object ball did not take.
TEST(ShotSimulation, BallResponsesFollowTheirFormulas) {
    const double r3 = std::sqrt(3.0) / 2;
    const struct {
        const char* what;
        int a;   // 0: the cue ball
        float spin;
        double bx, by;   // ball b; ball a is at the origin unless ax, ay say otherwise
        double vax, vay, vbx, vby;
        double wax, way, wbx, wby;   // expected velocities after the response
        double ax = 0, ay = 0;
    } cases[] = {
        {"cue, full hit", 0, 0, 1, 0, 10, 0, 0, 0, 0, 0, 9.5, 0},
        {"cue, full hit on a diagonal", 0, 0, 0.6, 0.8, 6, 8, 0, 0, 0, 0, 5.7, 7.6},
        {"cue, 60 degrees off the line", 0, 0, 0.5, r3, 10, 0, 0, 0, 7.125, -4.1136207, 2.375, 4.1136207},
        {"cue, the other ball coming", 0, 0, 1, 0, 5, 0, -5, 0, -4.75, 0, 4.75, 0},
        {"cue, moving apart", 0, 0, 1, 0, -1, 0, 0, 0, -1, 0, 0, 0},
        {"cue, spin 20 is no spin", 0, 20, 1, 0, 10, 0, 0, 0, 0, 0, 9.5, 0},
        {"object, full hit", 3, 0, 1, 0, 10, 0, 0, 0, 0.95, 0, 8.55, 0},
        {"object, 60 degrees off the line", 3, 0, 0.5, r3, 10, 0, 0, 0, 7.3625, -3.7022586, 2.1375, 3.7022586},
        {"object, head on", 3, 0, 1, 0, 5, 0, -5, 0, -4.275, 0, 4.275, 0},
        {"object, moving apart", 3, 0, 1, 0, 0, 0, 2, 0, 0, 0, 2, 0},
        {"draw, full hit at the same height", 0, -15, 1, 0, 20, 0, 0, 0, 4.0172752, 0, 17.1, 0},
        {"follow, full hit", 0, 10, 1, 0, 20, 0, 0, 0, 2.8406425, 0, 17.1, 0},
        {"draw from above left", 0, -10, 0, 0, 6, -8, 0, 0, -0.98402744, -1.3120366, 5.13, -6.84, -0.6, 0.8},
        {"follow, 60 degrees off the line", 0, 10, 0.5, r3, 10, 0, 0, 0, 1.9760746, -0.49967339, 2.1375, 3.7022586},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<CBall[]> balls(new CBall[16]);
        std::unique_ptr<CGameTable> t(new CGameTable(balls.get()));
        const int a = c.a, b = 7;
        t->m_curPos[a] = BallPosition{static_cast<float>(c.ax), static_cast<float>(c.ay), 0.0f};
        t->m_curPos[b] = BallPosition{static_cast<float>(c.bx), static_cast<float>(c.by), 0.0f};
        t->m_velocity[a] = BallVelocity{static_cast<float>(c.vax), static_cast<float>(c.vay)};
        t->m_velocity[b] = BallVelocity{static_cast<float>(c.vbx), static_cast<float>(c.vby)};
        g_spin = c.spin;
        if (a == 0)
            t->CollideCueBall(&t->m_curPos[a], &t->m_curPos[b], a, b);
        else
            t->CollideBalls(&t->m_curPos[a], &t->m_curPos[b], a, b);
        g_spin = 0.0f;
        const double tol = 2e-5 * 20;
        EXPECT_NEAR(t->m_velocity[a].vx, c.wax, tol);
        EXPECT_NEAR(t->m_velocity[a].vy, c.way, tol);
        EXPECT_NEAR(t->m_velocity[b].vx, c.wbx, tol);
        EXPECT_NEAR(t->m_velocity[b].vy, c.wby, tol);
    }
}

// A lone ball loses 1.2 (the cue ball) or 2.4 (an object ball) of speed per
// time unit; a full hit without spin leaves the cue ball where it met the
// other ball, which starts at 0.95 of the cue ball's speed.
TEST(ShotSimulation, LoneBallsSlowDownByTheirLossPerTimeUnit) {
    {
        ShotCase c = Layout("lone cue ball", 6.0f, 0.0f);
        Put(c, 0, -10.0, 0.0);
        ShotRun r(c);
        // From frame f to f + 1 run steps 4f + 4 to 4f + 7.
        for (int f : {0, 50, 100, 250, 400})
            EXPECT_NEAR(r.Vx(0, f), 6.0 - 1.2 * (f + 1.375) / 100, 5e-4) << "frame " << f;
        EXPECT_EQ(r.t().m_frameCount, 500) << "6 / 1.2 time units";
        EXPECT_NEAR(r.At(1999, 0).x, -10.0 + 6.0 * 6.0 / 2.4, 0.01);
        EXPECT_EQ(r.At(1999, 0).z, 1.0f) << "at rest";
        EXPECT_EQ(r.t().m_shotResult.railCount, 0);
    }
    {
        ShotCase c = Layout("full hit", 10.0f, 0.0f);
        Put(c, 0, -14.0, 0.0);
        Put(c, 5, -4.0, 0.0);
        ShotRun r(c);
        const int hit = FirstMove(r, 5);
        ASSERT_GT(hit, 90);
        EXPECT_NEAR(r.Vx(0, 0) - r.Vx(0, 80), 1.2 * 0.8, 1e-3) << "the cue ball before the hit";
        // The cue ball stops where it touched ball 5.
        EXPECT_NEAR(r.At(hit, 0).x, -5.0, 0.03);
        for (int f = hit + 1; f < kMaxFrames; ++f) {
            ASSERT_EQ(r.At(f, 0).x, r.At(hit, 0).x) << f;
            ASSERT_EQ(r.At(f, 0).y, 0.0f) << f;
        }
        EXPECT_EQ(r.At(hit + 1, 0).z, 1.0f);
        EXPECT_NEAR(r.Vx(5, hit + 5) - r.Vx(5, hit + 105), 2.4, 1e-3) << "ball 5 after the hit";
        // Ball 5's speed just after the hit against the cue ball's just before.
        double cueBefore = r.Vx(0, hit - 2) - 1.2 * 2 / 100;
        double ballAfter = r.Vx(5, hit + 1) + 2.4 * 1.5 / 100;
        EXPECT_NEAR(ballAfter / cueBefore, 0.95, 0.01);
        EXPECT_EQ(r.At(1999, 5).y, 0.0f);
        EXPECT_EQ(+r.t().m_shotResult.firstTouched, 5);
    }
}

// A captured ball sinks by the factor 1 + 25/400 a step from -0.05 and is
// parked in the step in which it reaches -2: 61 steps after its capture.
TEST(ShotSimulation, CapturedBallParksAfterSixtyOneSteps) {
    std::vector<float> depth = {-0.05f};
    while (depth.back() > -2.0f)
        depth.push_back(static_cast<float>(depth.back() * (1 + 25.0 / 400)));
    ASSERT_EQ(depth.size(), 62u) << "the depth after 61 steps is the first at or below -2";

    std::vector<std::pair<ShotCase, int>> shots;
    for (const ShotCase& c : GoldenShots()) {
        if (c.name == "corner pocket")
            shots.emplace_back(c, 9);
        if (c.name == "middle pocket")
            shots.emplace_back(c, 4);
    }
    ShotCase cue = Layout("cue ball into the middle pocket", 0.0f, 8.0f);
    Put(cue, 0, -0.2, 0.0);
    shots.emplace_back(cue, 0);
    for (const auto& s : shots) {
        SCOPED_TRACE(s.first.name);
        ShotRun r(s.first);
        const int ball = s.second;
        int first = -1;
        for (int f = 0; f < kMaxFrames && first < 0; ++f)
            if (r.At(f, ball).z < 0)
                first = f;
        ASSERT_GE(first, 0) << "captured";
        // Frame f keeps the last of steps 4f to 4f + 3.
        int sunk = -1;
        for (int k = 0; k < 4; ++k)
            if (r.At(first, ball).z == depth[k])
                sunk = k;
        ASSERT_GE(sunk, 0) << r.At(first, ball).z;
        const int capture = 4 * first + 3 - sunk;
        const int parked = (capture + 61) / 4;
        for (int f = first; f < parked; ++f)
            ASSERT_EQ(r.At(f, ball).z, depth[4 * f + 3 - capture]) << "frame " << f;
        for (int f = parked; f < kMaxFrames; ++f) {
            const BallPosition& p = r.At(f, ball);
            ASSERT_TRUE(p.x == 1500.0f && p.y == 1500.0f && p.z == 0.0f) << "frame " << f;
        }
    }
}

// Without spin the model is symmetric about both axes of the table.
TEST(ShotSimulation, MirroredLayoutsGiveMirroredShotsWithoutSpin) {
    std::vector<ShotCase> shots = RandomLayouts(100);
    shots.push_back(BreakShot());
    shots.push_back(StressShot());
    for (const JawShot& j : kJawShots)
        shots.push_back(JawCase(j));
    for (const ShotCase& c : GoldenShots())
        if (c.name == "corner pocket" || c.name == "middle pocket")
            shots.push_back(c);
    for (bool acrossX : {false, true})
        for (const ShotCase& c : shots) {
            SCOPED_TRACE(c.name + (acrossX ? ", mirrored in x" : ", mirrored in y"));
            ShotCase m = c;
            (acrossX ? m.vx : m.vy) = -(acrossX ? c.vx : c.vy);
            for (int i = 0; i < 16; ++i)
                if (c.x[i] != kOffTableX)
                    (acrossX ? m.x[i] : m.y[i]) = -(acrossX ? c.x[i] : c.y[i]);
            ShotRun a(c), b(m);
            bool mirrored = true;
            for (int f = 0; f < kMaxFrames && mirrored; ++f)
                for (int i = 0; i < 16 && mirrored; ++i) {
                    const BallPosition &p = a.At(f, i), &q = b.At(f, i);
                    bool parked = p.x == 1500.0f && q.x == 1500.0f;
                    float px = acrossX && !parked ? -p.x : p.x;
                    float py = !acrossX && !parked ? -p.y : p.y;
                    mirrored = q.x == px && q.y == py && q.z == p.z;
                    if (!mirrored)
                        ADD_FAILURE() << "frame " << f << " ball " << i << ": " << p.x << "," << p.y << " vs " << q.x
                                      << "," << q.y;
                }
            EXPECT_EQ(a.t().m_frameCount, b.t().m_frameCount);
            EXPECT_EQ(+a.t().m_shotResult.firstTouched, +b.t().m_shotResult.firstTouched);
            EXPECT_EQ(+a.t().m_shotResult.railCount, +b.t().m_shotResult.railCount);
            EXPECT_EQ(a.Events().size(), b.Events().size());
        }
}

// Draw sends the cue ball along the line of centres with the signs of the
// model's table (by where the cue ball lies); follow along its own deflected
// path with weights px^2 and py^2.
TEST(ShotSimulation, DrawAndFollowFromEachQuadrant) {
    for (const Approach& q : kApproaches)
        for (float spin : {-10.0f, 10.0f}) {
            ShotCase c = ApproachCase(q, spin);
            SCOPED_TRACE(c.name);
            ShotRun r(c);
            const int hit = FirstMove(r, 5);
            ASSERT_GT(hit, 0);
            // The line of centres at the touch, from the starting geometry.
            double len = std::hypot(q.ux, q.uy), ux = q.ux / len, uy = q.uy / len;
            double along = std::sqrt(1 - 0.3 * 0.3);
            double nx = along * ux + 0.3 * uy, ny = along * uy - 0.3 * ux;
            double v = std::sqrt(100 - 2 * 1.2 * (2 - along));   // the cue ball's speed at the touch
            double vn = v * (ux * nx + uy * ny);
            double left = v * v - (0.855 * vn) * (0.855 * vn);   // energy the object ball did not take
            double wantX, wantY;
            if (spin < 0) {
                double m = std::sqrt(0.5 * left * 0.2);
                wantX = q.drawX * m * std::fabs(nx);
                wantY = q.drawY * m * std::fabs(ny);
            } else {
                double m = std::sqrt(0.5 * left * 0.15);
                double px = v * ux - 0.9 * vn * nx, py = v * uy - 0.9 * vn * ny;
                double p2 = px * px + py * py;
                wantX = m * px * std::fabs(px) / p2;
                wantY = m * py * std::fabs(py) / p2;
            }
            // Measured over frame hit + 2, some 12 steps of rolling after the touch.
            double speed = std::hypot(wantX, wantY), rolled = (speed - 1.2 * 12 / 400) / speed;
            wantX *= rolled;
            wantY *= rolled;
            double gotX = r.Vx(0, hit + 2), gotY = r.Vy(0, hit + 2);
            EXPECT_EQ(gotX > 0, wantX > 0) << gotX << " vs " << wantX;
            EXPECT_EQ(gotY > 0, wantY > 0) << gotY << " vs " << wantY;
            EXPECT_NEAR(gotX, wantX, 0.01 + 0.02 * speed);
            EXPECT_NEAR(gotY, wantY, 0.01 + 0.02 * speed);
            EXPECT_EQ(+r.t().m_shotResult.firstTouched, 5);
        }
}

// The rows of the draw table without a quadrant: the cue ball level with or
// straight below or above the object ball always goes towards +x or +y.
TEST(ShotSimulation, StraightDrawRowsGoTowardsPlus) {
    const struct {
        const char* what;
        double x, y, vx, vy;   // the cue ball; ball 5 is at the origin
        bool alongX;
    } rows[] = {
        {"level, from the left: on after the ball", -3, 0, 20, 0, true},
        {"level, from the right: back", 3, 0, -20, 0, true},
        {"straight below: on after the ball", 0, -3, 0, 20, false},
        {"straight above: back", 0, 3, 0, -20, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ShotCase c = Layout(row.what, static_cast<float>(row.vx), static_cast<float>(row.vy), -15.0f);
        Put(c, 0, row.x, row.y);
        Put(c, 5, 0.0, 0.0);
        ShotRun r(c);
        const int hit = FirstMove(r, 5);
        ASSERT_GT(hit, 0);
        double along = row.alongX ? r.Vx(0, hit + 2) : r.Vy(0, hit + 2);
        double across = row.alongX ? r.Vy(0, hit + 2) : r.Vx(0, hit + 2);
        // m = sqrt(0.75 (v^2 - (0.855 v)^2) 0.2) with v the speed at the touch,
        // less some 12 steps of rolling.
        double v = std::sqrt(400 - 2 * 1.2 * 2);
        EXPECT_NEAR(along, std::sqrt(0.75 * (v * v - 0.855 * 0.855 * v * v) * 0.2) - 1.2 * 12 / 400, 0.02);
        EXPECT_EQ(across, 0.0);
    }
}

// Each jaw reflects about its own line: the component across the line is
// reversed, the one along it kept (with the jaw factor 1).
TEST(ShotSimulation, EveryJawReflectsAboutItsLine) {
    for (const JawShot& j : kJawShots) {
        SCOPED_TRACE(j.what);
        ShotCase c = JawCase(j);
        RefShot ref = ReferenceShot(c);
        ASSERT_EQ(ref.firstJaw, static_cast<int>(j.jaw)) << "the shot meets the jaw it is meant for";
        ShotRun r(c);
        ASSERT_TRUE(SameAsReference(r, ref));
        int at = -1;
        for (const ShotSoundEvent& e : r.Events())
            if (e.kind == SHOT_EVENT_CUSHION) {
                at = e.frame;
                break;
            }
        ASSERT_GT(at, 2);
        double bx = r.Vx(0, at - 2), by = r.Vy(0, at - 2);
        double ax = r.Vx(0, at + 1), ay = r.Vy(0, at + 1);
        double dot = bx * j.lx + by * j.ly;
        double wx = 2 * dot * j.lx - bx, wy = 2 * dot * j.ly - by;
        double speed = std::hypot(bx, by);
        EXPECT_NEAR(ax, wx, 0.02 * speed);
        EXPECT_NEAR(ay, wy, 0.02 * speed);
        EXPECT_GT(r.t().m_shotResult.railCount, 0);
    }
}

TEST(ShotSimulation, BallsOffTheTableStayOffMakeNoRailsAndNeverCollide) {
    // The cue ball rolls through where a parked ball's marker would be if it
    // were on the table, short of every cushion.
    ShotCase c = Layout("short roll", 3.0f, 0.0f);
    Put(c, 0, -5.0, 0.0);
    c.x[5] = c.y[5] = kOffTableX;
    ShotRun r(c);
    for (int f = 0; f < kMaxFrames; ++f)
        for (int i = 1; i < 16; ++i) {
            ASSERT_EQ(r.At(f, i).x, 1500.0f) << f;
            ASSERT_EQ(r.At(f, i).y, 1500.0f) << f;
        }
    EXPECT_EQ(+r.t().m_shotResult.firstTouched, 0xFF);
    EXPECT_EQ(+r.t().m_shotResult.railCount, 0) << "a parked ball lies beyond two cushion lines";
    ASSERT_EQ(r.Events().size(), 1u);
    EXPECT_EQ(r.Events()[0].kind, SHOT_EVENT_CUE);

    // A cue ball that is itself off the table does not move whatever its velocity.
    ShotCase off = Layout("all off", 30.0f, -7.0f);
    ShotRun o(off);
    EXPECT_EQ(o.At(1999, 0).x, 1500.0f);
    EXPECT_EQ(o.t().m_frameCount, 0);
    EXPECT_EQ(+o.t().m_shotResult.railCount, 0);
    EXPECT_EQ(o.Events().size(), 1u);

    // A lone ball that is potted adds no rails and sounds no cushion once
    // parked, though its marker lies beyond two cushion lines.
    ShotCase pot = Layout("cue ball into the middle pocket", 0.0f, 8.0f);
    Put(pot, 0, -0.2, 0.0);
    ShotRun p(pot);
    int parked = -1;
    for (int f = 0; f < kMaxFrames && parked < 0; ++f)
        if (p.At(f, 0).x == 1500.0f)
            parked = f;
    ASSERT_GT(parked, 0);
    EXPECT_LE(+p.t().m_shotResult.railCount, 2 * 4 * parked) << "at most two lines a step before it was parked";
    for (const ShotSoundEvent& e : p.Events())
        EXPECT_LE(e.frame, parked);
    EXPECT_LE(p.t().m_frameCount, parked + 1);
}

TEST(ShotSimulation, OverlapWhileMovingApartSoundsButDoesNotRespond) {
    // Cue ball overlapping ball 1 and moving away from it.
    ShotCase c = Layout("overlap", -10.0f, 0.0f);
    Put(c, 0, 0.0, 0.0);
    Put(c, 1, 0.5, 0.0);
    ShotRun r(c);
    for (int f = 0; f < kMaxFrames; ++f)
        ASSERT_EQ(r.At(f, 1).x, 0.5f) << "ball 1 never moves, frame " << f;
    // One ball-ball sound per step with the cue ball within one unit, from its own path.
    int overlapSteps = 0;
    float x = 0.0f, v = -10.0f;
    for (int s = 0; s < 8000; ++s) {
        x = static_cast<float>(x + static_cast<double>(v) / 400);
        double dx = static_cast<double>(x) - 0.5;
        if (!(static_cast<float>(dx * dx) <= 1.0))
            break;
        ++overlapSteps;
        double d = std::fabs(v) - static_cast<double>(1.2f) / 400;
        v = static_cast<float>(v / static_cast<double>(std::fabs(v)) * d);
    }
    int sounds = 0;
    for (const ShotSoundEvent& e : r.Events())
        if (e.kind == SHOT_EVENT_BALL) {
            ++sounds;
            EXPECT_EQ(e.strength, 0) << "trunc(vx) * trunc(vy) with vy 0";
        }
    EXPECT_GT(overlapSteps, 10);
    EXPECT_EQ(sounds, overlapSteps);
    EXPECT_EQ(+r.t().m_shotResult.firstTouched, 1) << "overlap counts as a touch";
}

TEST(ShotSimulation, LowerNumberedBallIsFirstWhenTwoAreTouchedInOneStep) {
    for (int above : {3, 9}) {
        int below = above == 3 ? 9 : 3;
        ShotCase c = Layout("two at once", 10.0f, 0.0f);
        Put(c, 0, 0.0, 0.0);
        Put(c, above, 1.6, 0.45);
        Put(c, below, 1.6, -0.45);
        ShotRun r(c);
        EXPECT_EQ(+r.t().m_shotResult.firstTouched, 3) << "ball " << above << " above";
    }
}

TEST(ShotSimulation, HeadOnStraightCushionKeepsSixtyPercent) {
    ShotCase c = Layout("head on", 0.0f, -10.0f);
    Put(c, 0, 5.0, 0.0);   // the straight part of the long cushion
    ShotRun r(c);
    int bounce = -1;
    for (int f = 1; f < 300 && bounce < 0; ++f)
        if (r.At(f + 1, 0).y > r.At(f, 0).y)
            bounce = f;
    ASSERT_GT(bounce, 0);
    double before = r.Vy(0, bounce - 3);
    double after = r.Vy(0, bounce + 2);
    EXPECT_NEAR(after / -before, 0.6, 0.01);
    EXPECT_EQ(r.At(bounce + 2, 0).x, 5.0f) << "a head-on hit keeps the ball on its line";
    EXPECT_EQ(+r.t().m_shotResult.railCount, 1);
}

TEST(ShotSimulation, FrameCountIsCappedAt1999) {
    // Lossless cushions: the cue ball still rolls when the 20 time units end.
    ShotCase c = Layout("lossless", 40.0f, 0.0f);
    Put(c, 0, 0.0, 0.0);
    ShotRun r;
    r.t().m_cushionLoss = 0.0f;
    r.Shoot(c);
    EXPECT_EQ(r.t().m_frameCount, 1999);
    EXPECT_NE(r.At(1999, 0).x, r.At(1998, 0).x) << "still moving in the last frame";
    RefParams lossless;
    lossless.cushionLoss = 0.0f;
    EXPECT_TRUE(SameAsReference(r, ReferenceShot(c, lossless)));
}

TEST(ShotSimulation, SpinAtTheLimitsRespondsAsWithout) {
    ShotCase c = GoldenShots()[0];
    ShotRun none(c);
    for (float s : {20.0f, -20.0f, 25.0f}) {
        c.spin = s;
        ShotRun spun(c);
        EXPECT_TRUE(SameShot(none, spun)) << s;
    }
    c.spin = 19.99f;
    ShotRun follow(c);
    EXPECT_FALSE(SameShot(none, follow));
}

TEST(ShotSimulation, SinkingBallStillCollides) {
    // Ball 1 rests inside the corner pocket's capture circle and is drawn in;
    // the cue ball follows it and meets it while it sinks.
    ShotCase alone = Layout("alone", 0.0f, -0.001f);   // the cue ball hardly moves
    Put(alone, 1, 16.6, 8.2);
    Put(alone, 0, 15.0, 6.9);
    ShotCase chased = alone;
    chased.vx = 24.0f;
    chased.vy = 20.0f;
    ShotRun a(alone), b(chased);
    int sinking = -1, differ = -1;
    for (int f = 0; f < 40; ++f) {
        if (sinking < 0 && a.At(f, 1).z < 0)
            sinking = f;
        if (differ < 0 && std::memcmp(&a.At(f, 1), &b.At(f, 1), sizeof(BallPosition)) != 0)
            differ = f;
    }
    ASSERT_GE(sinking, 0);
    ASSERT_GE(differ, 0) << "the cue ball reached ball 1";
    EXPECT_GT(differ, sinking) << "ball 1 was already sinking when it was hit";
    EXPECT_LT(b.At(differ, 1).z, 0.0f);
    EXPECT_TRUE(SameAsReference(b, ReferenceShot(chased)));
}

TEST(ShotSimulation, RestingBallBeyondAJawSoundsAndCountsEveryStep) {
    ShotCase c = StressShot();
    ShotRun fast(c);
    EXPECT_TRUE(SameAsReference(fast, ReferenceShot(c)));
    EXPECT_GE(fast.Count(SHOT_EVENT_CUSHION), 8000);
    EXPECT_GE(fast.Count(SHOT_EVENT_BALL), 10) << "the overlapping pair sounds on many steps";
    EXPECT_GE(+fast.t().m_shotResult.railCount, 8000);
    EXPECT_EQ(fast.At(1999, 2).x, 15.9f) << "the resting ball stays where it is";
}

TEST(ShotSimulation, NonFiniteAndHugeVelocitiesFinishSafely) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float cases[][2] = {{nan, 0.0f}, {inf, -inf}, {3.0e38f, 3.0e38f}, {-1.0e30f, 2.0f}};
    for (auto v : cases) {
        ShotCase c = BreakShot();
        c.vx = v[0];
        c.vy = v[1];
        ShotRun r(c);
        EXPECT_GE(r.t().m_frameCount, 0);
        EXPECT_LE(r.t().m_frameCount, 1999);
        EXPECT_TRUE(SameAsReference(r, ReferenceShot(c))) << v[0] << "," << v[1];
    }
}

bool TouchTest(float ax, float ay, float bx, float by) {
    return Touches(BallPosition{ax, ay, 0.0f}, BallPosition{bx, by, 0.0f});
}

// Layouts at the edges of what the simulation passes over (pairs the
// near-pair screen calls apart, pairs of two still balls, settled balls, a
// step that repeats itself), each against the reference, which passes over
// nothing; the premise of each case is checked on the reference's shot.
TEST(ShotSimulation, LayoutsAtTheEdgesOfItsShortcutsEqualTheReference) {
    std::vector<ShotCase> cases;
    std::vector<std::function<void(const RefShot&)>> premises;
    auto add = [&](ShotCase c, std::function<void(const RefShot&)> premise) {
        cases.push_back(c);
        premises.push_back(premise);
    };

    // Two resting balls exactly one unit apart (the touch test's own limit),
    // the cue ball driving the first into the second: in the step of that
    // hit, the pair touches and responds at once.
    const struct {
        const char* what;
        double dx, dy;
    } apart[] = {{"along x", 1, 0}, {"along y", 0, 1}, {"0.6 and 0.8 across", 0.6, 0.8}};
    for (const auto& a : apart) {
        ShotCase c = Layout(std::string("resting pair one unit apart ") + a.what, 0, 0);
        const double len = std::hypot(a.dx, a.dy);
        c.vx = static_cast<float>(10 * a.dx / len);
        c.vy = static_cast<float>(10 * a.dy / len);
        Put(c, 5, 0.0, 0.0);
        Put(c, 6, a.dx, a.dy);
        Put(c, 0, -3 * a.dx / len, -3 * a.dy / len);
        add(c, [a](const RefShot& r) {
            ASSERT_TRUE(TouchTest(0.0f, 0.0f, static_cast<float>(a.dx), static_cast<float>(a.dy))) << a.what;
            // Balls 5 and 6 set off in the same frame.
            int five = -1, six = -1;
            for (int f = 1; f < kMaxFrames && (five < 0 || six < 0); ++f) {
                if (five < 0 && r.At(f, 5).z == 0.0f)
                    five = f;
                if (six < 0 && r.At(f, 6).z == 0.0f)
                    six = f;
            }
            EXPECT_GT(five, 0) << a.what;
            EXPECT_EQ(six, five) << a.what;
        });
    }

    // A shot of no velocity (a record's shot may be one) with the cue ball
    // touching a ball, overlapping it, or on the same spot: nothing moves,
    // yet the cue ball has touched the ball.
    for (double d : {1.0, 0.5, 0.0}) {
        ShotCase c = Layout("no velocity, the cue ball " + std::to_string(d) + " from ball 5", 0.0f, 0.0f);
        Put(c, 0, 2.0, 1.0);
        Put(c, 5, 2.0 + d, 1.0);
        Put(c, 9, -5.0, -3.0);
        add(c, [](const RefShot& r) {
            EXPECT_EQ(+r.firstTouched, 5);
            EXPECT_EQ(r.frameCount, 0);
        });
    }
    {
        ShotCase c = Layout("velocity -0, the cue ball touching ball 5", -0.0f, 0.0f);
        Put(c, 0, 2.0, 1.0);
        Put(c, 5, 3.0, 1.0);
        add(c, [](const RefShot& r) { EXPECT_EQ(+r.firstTouched, 5); });
    }

    // A ball at rest beyond a straight cushion line (a server's record may
    // put it there) is put onto the line, and the cue ball rolls onto it.
    {
        ShotCase c = Layout("at rest beyond the bottom cushion, the cue ball rolling onto it", 0.0f, -6.0f);
        Put(c, 5, 5.0, -8.2);
        Put(c, 0, 5.0, -4.0);
        add(c, [](const RefShot& r) {
            EXPECT_EQ(r.At(0, 5).y, -7.9666672f) << "onto the line";
            EXPECT_EQ(+r.firstTouched, 5);
            EXPECT_GE(+r.railCount, 2) << "the resting ball's line, then the hit ball's";
        });
        ShotCase s = Layout("at rest beyond the right cushion, the cue ball rolling onto it", 6.0f, 0.0f);
        Put(s, 5, 16.7, 3.0);
        Put(s, 0, 12.0, 3.0);
        add(s, [](const RefShot& r) {
            EXPECT_EQ(+r.firstTouched, 5);
            EXPECT_GE(+r.railCount, 2);
        });
    }

    // The cue ball rolls exactly the near-pair screen's drift (0.25) from its
    // start, where the screen anchored it, and stops there; ball 5 lies at the
    // largest distance from that spot that still touches (found with
    // nextafter), so the pair is the farthest the screen must call near for
    // a ball that has not drifted beyond its limit. The velocity was found by
    // a search over floats: from -1.25 the reference stops the ball at -1.
    {
        const float v = 0.773098171f;
        ShotCase lone = Layout("lone", v, 0.0f);
        Put(lone, 0, -1.25, 0.0);
        const float stop = ReferenceShot(lone).At(kMaxFrames - 1, 0).x;
        // From about 1 + 2^-25 (the square's rounding to 1), float by float.
        float b = static_cast<float>(stop + 1.0 + std::ldexp(1.0, -25));
        while (!TouchTest(stop, 0.0f, b, 0.0f))
            b = std::nextafter(b, -1.0f);
        while (TouchTest(stop, 0.0f, std::nextafter(b, 1.0f), 0.0f))
            b = std::nextafter(b, 1.0f);
        ShotCase c = Layout("drifted to the screen's limit, touching at the farthest", v, 0.0f);
        Put(c, 0, -1.25, 0.0);
        c.x[5] = 2 * b;
        c.y[5] = 0.0f;
        add(c, [stop, b](const RefShot& r) {
            ASSERT_EQ(stop, -1.0f) << "the drift is 0.25 exactly";
            ASSERT_TRUE(TouchTest(stop, 0.0f, b, 0.0f));
            ASSERT_FALSE(TouchTest(stop, 0.0f, std::nextafter(b, 1.0f), 0.0f));
            EXPECT_GT(static_cast<double>(b) - (-1.25), 1.25) << "farther from the anchor than 1 + the drift";
            EXPECT_EQ(+r.firstTouched, 5);
            EXPECT_EQ(r.At(kMaxFrames - 1, 0).x, -1.0f);
        });
    }

    for (size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(cases[k].name);
        RefShot reference = ReferenceShot(cases[k]);
        premises[k](reference);
        ShotRun fast(cases[k]);
        EXPECT_TRUE(SameAsReference(fast, reference));
    }
}

// Properties over many shots, seen step by step through the reference (which
// the simulation equals bit for bit, above).
class PropertyObserver : public IRefObserver {
public:
    std::string failure;
    double lastEnergy = -1;
    void AfterStep(const RefPosition pos[16], const RefVelocity vel[16], int step, bool energyMayGrow) override {
        double e = 0;
        for (int i = 0; i < 16; ++i)
            if (pos[i].x != 1500.0f)
                e += static_cast<double>(vel[i].vx) * vel[i].vx + static_cast<double>(vel[i].vy) * vel[i].vy;
        if (failure.empty() && !energyMayGrow && lastEnergy >= 0 && e > lastEnergy * (1 + 1e-5) + 1e-9)
            failure = "energy grew at step " + std::to_string(step) + ": " + std::to_string(lastEnergy) + " -> " +
                      std::to_string(e);
        lastEnergy = e;
    }
};

TEST(ShotSimulation, PropertiesOverManyShots) {
    int pottedBalls = 0;
    for (const ShotCase& c : ManyShots()) {
        PropertyObserver watch;
        RefShot r = ReferenceShot(c, RefParams(), &watch);
        EXPECT_EQ(watch.failure, "") << c.name;
        for (int i = 0; i < 16; ++i) {
            bool startedOn = c.x[i] != kOffTableX;
            bool potted = false;
            for (int f = 0; f < kMaxFrames; ++f) {
                const RefPosition& p = r.At(f, i);
                bool restingOrRolling = p.z == 1.0f || p.z == 0.0f;
                bool sinking = p.z <= -0.05f && p.z > -2.0f;
                if (!restingOrRolling && !sinking) {
                    ADD_FAILURE() << c.name << ": ball " << i << " frame " << f << " z " << p.z;
                    break;
                }
                if (p.x == 1500.0f)
                    potted = true;
                else if (potted) {
                    ADD_FAILURE() << c.name << ": ball " << i << " came back in frame " << f;
                    break;
                }
            }
            pottedBalls += startedOn && potted;
            if (startedOn && potted) {
                const RefPosition& last = r.At(kMaxFrames - 1, i);
                EXPECT_TRUE(last.x == 1500.0f && last.y == 1500.0f && last.z == 0.0f) << c.name << " ball " << i;
            }
        }
    }
    EXPECT_GT(pottedBalls, 20) << "the shots pot balls, so the pot properties are exercised";
}

}  // namespace
