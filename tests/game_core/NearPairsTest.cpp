// The near-pair screen in front of the ball-ball test: every pair the touch
// test accepts must be near, however the balls moved since the screen
// anchored them, at the limits of the drift and of float rounding.
#include "NearPairsCheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace {

const double kPi = 3.14159265358979323846;

double Distance(const BallPosition& a, const BallPosition& b) {
    return std::hypot(static_cast<double>(a.x) - b.x, static_cast<double>(a.y) - b.y);
}

BallPosition At(double x, double y) { return BallPosition{static_cast<float>(x), static_cast<float>(y), 0.0f}; }

BallPosition Along(const BallPosition& from, double ux, double uy, double t) {
    return At(from.x + ux * t, from.y + uy * t);
}

// Where ball 0 lies and in which direction ball 1 lies from it.
struct PairCase {
    const char* name;
    double x, y;    // ball 0
    double angle;   // direction to ball 1, radians
};

const PairCase kCases[] = {
    {"along x", 0.0, 0.0, 0.0},
    {"along -y", 0.0, 0.0, -kPi / 2},
    {"3-4-5 diagonal", 0.0, 0.0, std::atan2(0.8, 0.6)},
    {"30 degrees", 1.0, -2.0, kPi / 6},
    {"near a corner pocket, coarse floats", 15.9, 7.6, 2.5},
    {"far off the table, coarser still", 60.0, -30.0, 1.0},
};

// Balls 0 and 1 touching at their largest accepted distance, each one drift
// away from its anchor, the anchors pushed apart along the line of centres:
// the tightest case the screen must still call near.
TEST(NearPairs, TouchingPairsAtTheDriftLimitAreNear) {
    const double drift = CNearPairs::kDrift;
    for (const PairCase& c : kCases) {
        const double ux = std::cos(c.angle), uy = std::sin(c.angle);
        BallPosition pos[kBallCount] = {};
        pos[0] = At(c.x, c.y);
        // The farthest partner along the direction that still touches.
        double t = 1.0 + 1e-6;
        while (!Touches(pos[0], Along(pos[0], ux, uy, t)))
            t -= 1e-9;
        pos[1] = Along(pos[0], ux, uy, t);
        // Each anchor as far behind its ball as the drift allows.
        BallPosition anchors[kBallCount] = {};
        for (int k = 0; k < 2; ++k) {
            const double sign = k == 0 ? -1.0 : 1.0;
            double a = drift * (1 + 1e-6);
            while (Distance(pos[k], Along(pos[k], sign * ux, sign * uy, a)) > drift)
                a -= drift * 1e-9;
            anchors[k] = Along(pos[k], sign * ux, sign * uy, a);
        }
        // As tight as floats allow.
        ASSERT_GT(Distance(anchors[0], anchors[1]), 1.0 + 2 * drift - 1e-4) << c.name;

        CNearPairs screen;
        screen.Reset(anchors, 3u);
        screen.Follow(pos, 3u, 3u);
        EXPECT_TRUE(EveryTouchIsNear(pos, 3u, screen)) << c.name;
    }
}

TEST(NearPairs, BallsThatDriftFurtherAreAnchoredAfresh) {
    // Anchored just too far apart to be near, then each ball moves a little
    // more than the drift towards the other, into contact.
    const double gap = 1.0 + 2 * CNearPairs::kDrift + CNearPairs::kMargin + 1e-3;
    for (const PairCase& c : kCases) {
        const double ux = std::cos(c.angle), uy = std::sin(c.angle);
        BallPosition anchors[kBallCount] = {};
        anchors[0] = At(c.x, c.y);
        anchors[1] = Along(anchors[0], ux, uy, gap);
        CNearPairs screen;
        screen.Reset(anchors, 3u);
        ASSERT_EQ(screen.Of(0) & 2u, 0u) << c.name << ": the case starts screened out";
        BallPosition pos[kBallCount] = {};
        const double apart = 1.0 - 1e-4;
        pos[0] = Along(anchors[0], ux, uy, (gap - apart) / 2);
        pos[1] = Along(anchors[0], ux, uy, (gap + apart) / 2);
        ASSERT_TRUE(Touches(pos[0], pos[1])) << c.name;
        screen.Follow(pos, 3u, 3u);
        EXPECT_TRUE(EveryTouchIsNear(pos, 3u, screen)) << c.name;
    }
}

TEST(NearPairs, PairsFarApartAreScreenedOut) {
    BallPosition pos[kBallCount] = {};
    pos[1] = At(1.0 + 2 * CNearPairs::kDrift + 0.1, 0.0);
    pos[2] = At(0.0, 3.0);
    CNearPairs screen;
    screen.Reset(pos, 7u);
    EXPECT_EQ(screen.Of(0) & 6u, 0u);
    // Ball 2 comes close in steps shorter than the drift.
    for (int k = 0; k < 10; ++k) {
        pos[2].y = static_cast<float>(3.0 - 0.2 * (k + 1));
        screen.Follow(pos, 7u, 4u);
        ASSERT_TRUE(EveryTouchIsNear(pos, 7u, screen)) << k;
    }
    EXPECT_TRUE(screen.Of(0) & 4u);
}

// Random walks of a crowded table: steps below and above the drift, jumps
// onto the touching distance of another ball, balls leaving the table, and
// coordinates that are infinite, not a number or huge for a while.
TEST(NearPairs, RandomWalksNeverHideATouch) {
    std::mt19937 rng(20240611u);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const float odd[] = {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                         std::numeric_limits<float>::quiet_NaN(), 3.0e38f, -1500.0f};
    int touches = 0;
    for (int trial = 0; trial < 300; ++trial) {
        BallPosition pos[kBallCount];
        for (BallPosition& p : pos)
            p = At(6 * unit(rng) - 3, 4 * unit(rng) - 2);
        uint32_t on = static_cast<uint32_t>(rng()) | 0x8001u;
        on &= 0xFFFFu;
        CNearPairs screen;
        screen.Reset(pos, on);
        ASSERT_TRUE(EveryTouchIsNear(pos, on, screen));
        for (int step = 0; step < 60; ++step) {
            uint32_t moved = 0;
            for (int i = 0; i < kBallCount; ++i) {
                double r = unit(rng);
                if (r < 0.4)
                    continue;
                moved |= 1u << i;
                BallPosition& p = pos[i];
                if (r < 0.8) {
                    double len = 0.35 * unit(rng), a = 2 * kPi * unit(rng);
                    p = At(p.x + len * std::cos(a), p.y + len * std::sin(a));
                } else if (r < 0.95) {
                    const BallPosition& o = pos[rng() % kBallCount];
                    double a = 2 * kPi * unit(rng), len = 1.0 + (unit(rng) - 0.5) * 2e-7;
                    p = At(o.x + len * std::cos(a), o.y + len * std::sin(a));
                } else if (r < 0.975) {
                    (rng() & 1 ? p.x : p.y) = odd[rng() % 5];
                } else {
                    p = At(6 * unit(rng) - 3, 4 * unit(rng) - 2);
                }
                if (!std::isfinite(p.x) || !std::isfinite(p.y) || std::fabs(p.x) > 100 || std::fabs(p.y) > 100)
                    if (unit(rng) < 0.5)
                        p = At(6 * unit(rng) - 3, 4 * unit(rng) - 2);
            }
            if (unit(rng) < 0.05)
                on &= ~(1u << (rng() % kBallCount));
            screen.Follow(pos, on, moved);
            ASSERT_TRUE(EveryTouchIsNear(pos, on, screen)) << "trial " << trial << " step " << step;
            for (int i = 0; i < kBallCount; ++i)
                for (int j = i + 1; j < kBallCount; ++j)
                    touches += (on >> i & on >> j & 1u) && Touches(pos[i], pos[j]);
        }
    }
    EXPECT_GT(touches, 1000) << "the walks reach the touching distance often";
}

}  // namespace
