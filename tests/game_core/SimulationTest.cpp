// The shot simulation: the optimised loop against the plain oracle, the
// model's edge cases, and properties observed over many seeded shots.
#include "ShotCases.h"
#include "ShotOracle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace {

struct ShotRun {
    std::unique_ptr<CBall[]> balls{new CBall[16]};
    std::unique_ptr<CGameTable> table{new CGameTable(balls.get())};

    explicit ShotRun(const ShotCase& c, bool oracle = false, IOracleObserver* observer = nullptr) {
        Shoot(c, oracle, observer);
    }
    void Shoot(const ShotCase& c, bool oracle = false, IOracleObserver* observer = nullptr) {
        PrepareShot(*table, c);
        if (oracle)
            OracleSimulateShot(*table, c.vx, c.vy, observer);
        else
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
};

::testing::AssertionResult SameShot(ShotRun& a, ShotRun& b) {
    for (int f = 0; f < kMaxFrames; ++f)
        for (int i = 0; i < 16; ++i)
            if (std::memcmp(&a.At(f, i), &b.At(f, i), sizeof(BallPosition)) != 0)
                return ::testing::AssertionFailure()
                       << "frame " << f << " ball " << i << ": " << a.At(f, i).x << "," << a.At(f, i).y << ","
                       << a.At(f, i).z << " vs " << b.At(f, i).x << "," << b.At(f, i).y << "," << b.At(f, i).z;
    if (a.t().m_frameCount != b.t().m_frameCount)
        return ::testing::AssertionFailure() << "frame count " << a.t().m_frameCount << " vs " << b.t().m_frameCount;
    std::vector<ShotSoundEvent> ea = a.Events(), eb = b.Events();
    if (ea.size() != eb.size())
        return ::testing::AssertionFailure() << "events " << ea.size() << " vs " << eb.size();
    for (size_t k = 0; k < ea.size(); ++k)
        if (!(ea[k] == eb[k]))
            return ::testing::AssertionFailure() << "event " << k << " differs";
    if (a.t().m_shotResult.firstTouched != b.t().m_shotResult.firstTouched)
        return ::testing::AssertionFailure() << "firstTouched";
    if (a.t().m_shotResult.railCount != b.t().m_shotResult.railCount)
        return ::testing::AssertionFailure() << "railCount " << +a.t().m_shotResult.railCount << " vs "
                                             << +b.t().m_shotResult.railCount;
    return ::testing::AssertionSuccess();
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
    return v;
}

TEST(ShotSimulation, OptimisedLoopEqualsTheOracle) {
    for (const ShotCase& c : ManyShots()) {
        ShotRun fast(c), slow(c, true);
        EXPECT_TRUE(SameShot(fast, slow)) << c.name;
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

TEST(ShotSimulation, BallsOffTheTableStayOffAndNeverCollide) {
    // The cue ball rolls straight through where ball 5's parked marker would be
    // if it were on the table, and a parked ball sits in its path.
    ShotCase c = SingleBallShot();
    c.x[0] = -40.0f;
    c.y[0] = 0.0f;
    c.vx = 30.0f;
    c.vy = 0.0f;
    c.x[5] = kOffTableX;
    c.y[5] = kOffTableX;
    ShotRun r(c);
    for (int f = 0; f < kMaxFrames; ++f) {
        ASSERT_EQ(r.At(f, 5).x, 1500.0f) << f;
        ASSERT_EQ(r.At(f, 5).y, 1500.0f) << f;
    }
    EXPECT_EQ(+r.t().m_shotResult.firstTouched, 0xFF);
}

TEST(ShotSimulation, OverlapWhileMovingApartSoundsButDoesNotRespond) {
    // Cue ball overlapping ball 1 and moving away from it.
    ShotCase c = SingleBallShot();
    c.x[0] = 0.0f;
    c.y[0] = 0.0f;
    c.x[1] = 1.0f;   // 0.5 physics units to the right
    c.y[1] = 0.0f;
    c.vx = -10.0f;
    c.vy = 0.0f;
    ShotRun r(c);
    for (int f = 0; f < kMaxFrames; ++f)
        ASSERT_EQ(r.At(f, 1).x, 0.5f) << "ball 1 never moves, frame " << f;
    // One ball-ball sound per overlapping step.
    int overlapSteps = 0;
    CBall balls[16];
    double x0 = 0.0;
    {
        // Count the steps with the cue ball within one unit, from its own path.
        float x = 0.0f, v = -10.0f;
        for (int s = 0; s < 8000; ++s) {
            x = static_cast<float>(x + static_cast<double>(v) / 400);
            double dx = static_cast<double>(x) - 0.5;
            if (static_cast<float>(dx * dx) <= 1.0)
                ++overlapSteps;
            else
                break;
            float speed = std::fabs(v);
            double d = speed - static_cast<double>(1.2f) / 400;
            v = static_cast<float>(v / static_cast<double>(speed) * d);
        }
        (void)x0;
        (void)balls;
    }
    int sounds = 0;
    for (const ShotSoundEvent& e : r.Events())
        if (e.kind == SHOT_EVENT_BALL) {
            ++sounds;
            EXPECT_EQ(e.strength, -9 * 0);
        }
    EXPECT_GT(overlapSteps, 10);
    EXPECT_EQ(sounds, overlapSteps);
    EXPECT_EQ(+r.t().m_shotResult.firstTouched, 1) << "overlap counts as a touch";
}

TEST(ShotSimulation, LowerNumberedBallIsFirstWhenTwoAreTouchedInOneStep) {
    for (int above : {3, 9}) {
        int below = above == 3 ? 9 : 3;
        ShotCase c = SingleBallShot();
        c.x[0] = 0.0f;
        c.y[0] = 0.0f;
        c.x[above] = 2.0f * 1.6f;
        c.y[above] = 2.0f * 0.45f;
        c.x[below] = 2.0f * 1.6f;
        c.y[below] = -2.0f * 0.45f;
        c.vx = 10.0f;
        c.vy = 0.0f;
        ShotRun r(c);
        EXPECT_EQ(+r.t().m_shotResult.firstTouched, 3) << "ball " << above << " above";
    }
}

TEST(ShotSimulation, HeadOnStraightCushionKeepsSixtyPercent) {
    ShotCase c = SingleBallShot();
    c.x[0] = 2.0f * 5.0f;   // physics x 5: the straight part of the long cushion
    c.y[0] = 0.0f;
    c.vx = 0.0f;
    c.vy = -10.0f;
    ShotRun r(c);
    int bounce = -1;
    for (int f = 1; f < 300 && bounce < 0; ++f)
        if (r.At(f + 1, 0).y > r.At(f, 0).y)
            bounce = f;
    ASSERT_GT(bounce, 0);
    double before = r.At(bounce - 2, 0).y - r.At(bounce - 3, 0).y;
    double after = r.At(bounce + 3, 0).y - r.At(bounce + 2, 0).y;
    EXPECT_NEAR(after / -before, 0.6, 0.01);
    EXPECT_EQ(r.At(bounce + 2, 0).x, 5.0f) << "a head-on hit keeps the ball on its line";
    EXPECT_EQ(+r.t().m_shotResult.railCount, 1);
}

TEST(ShotSimulation, FrameCountIsCappedAt1999) {
    // Lossless cushions: the cue ball still rolls when the 20 time units end.
    ShotCase c = SingleBallShot();
    c.x[0] = 0.0f;
    c.y[0] = 0.0f;
    c.vx = 40.0f;
    c.vy = 0.0f;
    ShotRun r(c, false);
    r.t().m_cushionLoss = 0.0f;
    r.Shoot(c);
    EXPECT_EQ(r.t().m_frameCount, 1999);
    EXPECT_NE(r.At(1999, 0).x, r.At(1998, 0).x) << "still moving in the last frame";
    ShotRun slow(c);
    slow.t().m_cushionLoss = 0.0f;
    slow.Shoot(c, true);
    EXPECT_TRUE(SameShot(r, slow));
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

TEST(ShotSimulation, StraightDrawAtTheSameHeightGoesForward) {
    // The draw table's last rows: with Ay = By the cue ball goes along +x.
    ShotCase c = SingleBallShot();
    c.x[0] = 0.0f;
    c.y[0] = 0.0f;
    c.x[5] = 2.0f * 3.0f;
    c.y[5] = 0.0f;
    c.vx = 20.0f;
    c.vy = 0.0f;
    c.spin = -15.0f;
    ShotRun r(c);
    int hit = -1;
    for (int f = 0; f < 100 && hit < 0; ++f)
        if (r.At(f, 5).x != 3.0f)
            hit = f;
    ASSERT_GT(hit, 0);
    EXPECT_GT(r.At(hit + 5, 0).x, r.At(hit + 1, 0).x) << "the cue ball keeps going forward";
    EXPECT_EQ(r.At(hit + 5, 0).y, 0.0f);
}

TEST(ShotSimulation, SinkingBallStillCollides) {
    // Ball 1 rests inside the corner pocket's capture circle and is drawn in;
    // the cue ball follows it and meets it while it sinks.
    ShotCase alone = SingleBallShot();
    alone.x[1] = 2.0f * 16.6f;
    alone.y[1] = 2.0f * 8.2f;
    alone.x[0] = 2.0f * 15.0f;
    alone.y[0] = 2.0f * 6.9f;
    alone.vx = 0.0f;
    alone.vy = -0.001f;   // the cue ball hardly moves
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
}

TEST(ShotSimulation, RestingBallBeyondAJawSoundsAndCountsEveryStep) {
    ShotCase c = StressShot();
    ShotRun fast(c), slow(c, true);
    EXPECT_TRUE(SameShot(fast, slow));
    int cushionSounds = 0, ballSounds = 0;
    for (const ShotSoundEvent& e : fast.Events()) {
        cushionSounds += e.kind == SHOT_EVENT_CUSHION;
        ballSounds += e.kind == SHOT_EVENT_BALL;
    }
    EXPECT_GE(cushionSounds, 8000);
    EXPECT_GE(ballSounds, 10) << "the overlapping pair sounds on many steps";
    EXPECT_GE(+fast.t().m_shotResult.railCount, 8000);
    EXPECT_EQ(fast.At(1999, 2).x, 15.9f) << "the resting ball stays where it is";
}

TEST(ShotSimulation, BallsDropIntoCornerAndMiddlePockets) {
    std::vector<ShotCase> shots = GoldenShots();
    for (const ShotCase& c : shots) {
        int ball = c.name == "corner pocket" ? 9 : c.name == "middle pocket" ? 4 : -1;
        if (ball < 0)
            continue;
        ShotRun r(c);
        const BallPosition& last = r.At(kMaxFrames - 1, ball);
        EXPECT_EQ(last.x, 1500.0f) << c.name;
        int sinkingFrames = 0;
        for (int f = 0; f < kMaxFrames; ++f)
            sinkingFrames += r.At(f, ball).z < 0;
        // 61 steps from -0.05 to -2 with the default sink rate: about 15 frames.
        EXPECT_GE(sinkingFrames, 14) << c.name;
        EXPECT_LE(sinkingFrames, 17) << c.name;
    }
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
    }
}

// Properties over many shots, seen step by step through the oracle (which the
// optimised loop equals bit for bit, above).
class PropertyObserver : public IOracleObserver {
public:
    std::string failure;
    double lastEnergy = -1;
    void AfterStep(const CGameTable& t, int step, bool energyMayGrow) override {
        double e = 0;
        for (int i = 0; i < 16; ++i)
            if (t.m_curPos[i].x != 1500.0f)
                e += static_cast<double>(t.m_velocity[i].vx) * t.m_velocity[i].vx +
                     static_cast<double>(t.m_velocity[i].vy) * t.m_velocity[i].vy;
        if (failure.empty() && !energyMayGrow && lastEnergy >= 0 && e > lastEnergy * (1 + 1e-5) + 1e-9)
            failure = "energy grew at step " + std::to_string(step) + ": " + std::to_string(lastEnergy) + " -> " +
                      std::to_string(e);
        lastEnergy = e;
    }
};

TEST(ShotSimulation, PropertiesOverManyShots) {
    std::vector<ShotCase> shots = ManyShots();
    int pottedBalls = 0;
    for (const ShotCase& c : shots) {
        PropertyObserver watch;
        ShotRun r(c, true, &watch);
        EXPECT_EQ(watch.failure, "") << c.name;
        for (int i = 0; i < 16; ++i) {
            bool startedOn = c.x[i] != kOffTableX;
            bool potted = false;
            for (int f = 0; f < kMaxFrames; ++f) {
                const BallPosition& p = r.At(f, i);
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
                const BallPosition& last = r.At(kMaxFrames - 1, i);
                EXPECT_TRUE(last.x == 1500.0f && last.y == 1500.0f && last.z == 0.0f) << c.name << " ball " << i;
            }
        }
    }
    EXPECT_GT(pottedBalls, 20) << "the shots pot balls, so the pot properties are exercised";
}

TEST(ShotSimulation, MirroredLayoutsGiveMirroredShotsWithoutSpin) {
    std::vector<ShotCase> shots = RandomLayouts(100);
    shots.push_back(BreakShot());
    shots.push_back(StressShot());
    for (const ShotCase& c : shots) {
        ShotCase m = c;
        m.vy = -c.vy;
        for (int i = 0; i < 16; ++i)
            if (c.x[i] != kOffTableX)
                m.y[i] = -c.y[i];
        ShotRun a(c), b(m);
        bool mirrored = true;
        for (int f = 0; f < kMaxFrames && mirrored; ++f)
            for (int i = 0; i < 16 && mirrored; ++i) {
                const BallPosition &p = a.At(f, i), &q = b.At(f, i);
                bool parked = p.x == 1500.0f && q.x == 1500.0f;
                mirrored = p.x == q.x && p.z == q.z && (parked ? q.y == p.y : q.y == -p.y);
                if (!mirrored)
                    ADD_FAILURE() << c.name << ": frame " << f << " ball " << i << " y " << p.y << " vs " << q.y;
            }
        EXPECT_EQ(a.t().m_frameCount, b.t().m_frameCount) << c.name;
        EXPECT_EQ(+a.t().m_shotResult.firstTouched, +b.t().m_shotResult.firstTouched) << c.name;
        EXPECT_EQ(+a.t().m_shotResult.railCount, +b.t().m_shotResult.railCount) << c.name;
        EXPECT_EQ(a.Events().size(), b.Events().size()) << c.name;
    }
}

}  // namespace
