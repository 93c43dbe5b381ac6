// Rack, cue-ball placement, re-spotting and the distance test.
#include "GameTable.h"
#include "TableRandom.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cmath>
#include <limits>
#include <memory>

namespace {

struct Table {
    std::unique_ptr<CBall[]> balls{new CBall[16]};
    std::unique_ptr<CGameTable> t{new CGameTable(balls.get())};
    Table() {
        for (int i = 0; i < 16; ++i)
            balls[i].Init(i, 7, 1);
        t->SetUpTable();
    }
    CGameTable* operator->() { return t.get(); }
};

TEST(TableRandom, FollowsTheCRuntimeSequence) {
    CTableRandom r;
    r.Seed(1);
    for (int want : {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358})
        EXPECT_EQ(r.Next(), want);
    r.Seed(7);
    int first = r.Next();
    r.Seed(7);
    EXPECT_EQ(r.Next(), first);
    r.Seed(0xFFFFFFFFu);
    for (int k = 0; k < 1000; ++k) {
        int v = r.Next();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 32767);
    }
}

TEST(TableRandom, SymmetricRandomSpansMinusAToA) {
    // Find seeds whose first value is 0 and 32767 is overkill: use the formula's ends.
    g_tableRandom.Seed(1);
    double v = SymmetricRandom(0.05f);   // first value 41
    EXPECT_DOUBLE_EQ(v, (41 * 2.0 / 32767 - 1) * static_cast<double>(0.05f));
    for (int k = 0; k < 2000; ++k) {
        double s = SymmetricRandom(2.0f);
        ASSERT_GE(s, -2.0);
        ASSERT_LE(s, 2.0);
    }
}

TEST(Rack, OverManySeeds) {
    const float S = 7.65f;
    const float u = static_cast<float>(std::sqrt(3.0) * S / 6.0);
    for (DWORD seed = 0; seed < 400; ++seed) {
        Table t;
        t->m_ballInPlay[4] = 0;
        t->m_balls[6].onTable = 0;
        t->RackBalls(seed * 7919u);
        CBall* b = t->BallObjects();
        EXPECT_NEAR(b[0].GetRenderX(), -80.0f, 1e-4) << seed;
        EXPECT_EQ(b[0].GetRenderY(), 0.0f) << seed;
        // The black sits in the middle of the third row.
        EXPECT_NEAR(b[8].GetRenderX(), 63.5 + 6 * u, 0.051) << seed;
        EXPECT_NEAR(b[8].GetRenderY(), 0.0, 0.051) << seed;
        // The back corners: one solid and one stripe.
        int top = -1, bottom = -1;
        for (int i = 1; i < 16; ++i) {
            if (std::fabs(b[i].GetRenderX() - (63.5 + 12 * u)) < 0.06 && std::fabs(b[i].GetRenderY() - 2 * S) < 0.06)
                top = i;
            if (std::fabs(b[i].GetRenderX() - (63.5 + 12 * u)) < 0.06 && std::fabs(b[i].GetRenderY() + 2 * S) < 0.06)
                bottom = i;
        }
        ASSERT_GE(top, 1) << seed;
        ASSERT_GE(bottom, 1) << seed;
        EXPECT_NE(top < 8, bottom < 8) << "seed " << seed << ": corners " << top << " and " << bottom;
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(+t->m_balls[i].onTable, 1);
            EXPECT_EQ(t->m_ballInPlay[i], 1);
            EXPECT_EQ(+t->m_balls[i].x, b[i].GetRenderX());
            EXPECT_EQ(+t->m_balls[i].y, b[i].GetRenderY());
            for (int j = i + 1; j < 16; ++j) {
                double dx = b[i].GetRenderX() - b[j].GetRenderX();
                double dy = b[i].GetRenderY() - b[j].GetRenderY();
                ASSERT_GT(std::sqrt(dx * dx + dy * dy), 7.5) << "seed " << seed << ": balls " << i << " and " << j;
            }
        }
    }
}

// The fifteen spots of the triangle, rows towards +x (k in u) and across
// (m in S); each holds exactly one object ball and each ball is on one.
TEST(Rack, HoldsEveryBallOnce) {
    const float S = 7.65f;
    const double u = std::sqrt(3.0) * S / 6.0;
    const double spots[15][2] = {{12, -2}, {9, -1.5}, {6, -1}, {3, -0.5}, {0, 0},   {12, -1}, {9, -0.5}, {6, 0},
                                 {3, 0.5}, {12, 0},   {9, 0.5}, {6, 1},   {12, 1},  {9, 1.5},  {12, 2}};
    for (DWORD seed = 0; seed < 400; ++seed) {
        Table t;
        t->RackBalls(seed * 104729u + 17);
        CBall* b = t->BallObjects();
        int holder[15];
        for (int& h : holder)
            h = -1;
        for (int i = 1; i < 16; ++i) {
            int on = -1;
            for (int k = 0; k < 15; ++k)
                if (std::fabs(b[i].GetRenderX() - (63.5 + spots[k][0] * u)) <= 0.051 &&
                    std::fabs(b[i].GetRenderY() - spots[k][1] * S) <= 0.051)
                    on = k;
            ASSERT_GE(on, 0) << "seed " << seed << ": ball " << i << " is on no spot";
            ASSERT_EQ(holder[on], -1) << "seed " << seed << ": balls " << holder[on] << " and " << i << " share a spot";
            holder[on] = i;
        }
    }
}

TEST(Rack, SameSeedSameRack) {
    Table a, b;
    a->RackBalls(12345);
    b->RackBalls(12345);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(a.balls[i].GetX(), b.balls[i].GetX());
        EXPECT_EQ(a.balls[i].GetY(), b.balls[i].GetY());
    }
    Table c;
    c->RackBalls(54321);
    bool differ = false;
    for (int i = 1; i < 16; ++i)
        differ |= a.balls[i].GetX() != c.balls[i].GetX();
    EXPECT_TRUE(differ);
}

// The rack of one seed, written out from its steps with a generator of the
// test's own: the C runtime's sequence (0 .. 32767), which the table's
// generator is held to above.
struct RackReference {
    float x[16], y[16];
    int order[16];
    int shuffles = 0;

    explicit RackReference(DWORD seed) {
        uint32_t state = seed;
        auto next = [&state] {
            state = state * 214013u + 2531011u;
            return static_cast<int>(state >> 16 & 0x7FFF);
        };
        auto symmetric = [&next](float a) { return (next() * 2.0 / 32767 - 1) * a; };
        const float S = static_cast<float>(7.5 + 3 * 0.05);
        const float u = static_cast<float>(std::sqrt(3.0) * S / 6);
        do {
            ++shuffles;
            bool used[16] = {};
            order[0] = 0;
            order[8] = 8;
            used[0] = used[8] = true;
            for (int p = 1; p <= 15; ++p) {
                if (p == 8)
                    continue;
                int c;
                do
                    c = next() * 16 / 32767;
                while (c == 16 || used[c]);
                used[c] = true;
                order[p] = c;
            }
        } while ((order[1] < 8) == (order[15] < 8));
        const double k[16] = {0, 12, 9, 6, 3, 0, 12, 9, 6, 3, 12, 9, 6, 12, 9, 12};
        const double m[16] = {0, -2, -1.5, -1, -0.5, 0, -1, -0.5, 0, 0.5, 0, 0.5, 1, 1, 1.5, 2};
        x[0] = -80.0f;
        y[0] = 0.0f;
        for (int p = 1; p <= 15; ++p) {
            double jy = symmetric(0.05f);
            double jx = symmetric(0.05f);
            x[order[p]] = static_cast<float>(63.5 + k[p] * u + jx);
            y[order[p]] = static_cast<float>(m[p] * S + jy);
        }
    }
};

TEST(Rack, EachSeedGivesTheRackOfItsSteps) {
    int reshuffled = 0;
    for (DWORD seed : {0u, 1u, 2u, 7u, 12345u, 54321u, 0x7FFFFFFFu, 0xFFFFFFFFu, 3000000000u, 86400000u}) {
        RackReference want(seed);
        reshuffled += want.shuffles > 1;
        Table t;
        t->RackBalls(seed);
        CBall* b = t->BallObjects();
        for (int i = 0; i < 16; ++i) {
            EXPECT_NEAR(b[i].GetRenderX(), want.x[i], 1e-4) << "seed " << seed << ", ball " << i;
            EXPECT_NEAR(b[i].GetRenderY(), want.y[i], 1e-4) << "seed " << seed << ", ball " << i;
        }
    }
    EXPECT_GT(reshuffled, 0) << "some seeds shuffle again for their corners";
}

TEST(Placement, BoundariesAndDistances) {
    struct Case {
        int x, y;
        int valid;
        float storedX, storedY;
    };
    const Case cases[] = {
        {-75, 0, 1, -75, 0},      {-120, 0, 1, -120, 0},   {-74, 0, 0, -74, 0},     {-121, 0, 0, -121, 0},
        {-100, 56, 1, -100, 56},  {-100, 57, 0, -100, 57}, {-100, -56, 1, -100, -56}, {-100, -57, 0, -100, -57},
        {-200, 0, 0, -127, 0},    {-100, 80, 0, -100, 63}, {-100, -90, 0, -100, -63}, {300, 300, 0, 127, 63},
    };
    for (const Case& c : cases) {
        Table t;
        for (int i = 1; i < 16; ++i) {
            t->m_balls[i].x = 60.0f;
            t->m_balls[i].y = 0.0f;
        }
        t->m_mouseTablePoint = TablePoint{c.x, c.y};
        EXPECT_EQ(t->IsCueBallPlacementValid(), c.valid) << c.x << "," << c.y;
        EXPECT_EQ(+t->m_balls[0].x, c.storedX) << "the cue ball's record follows the drag";
        EXPECT_EQ(+t->m_balls[0].y, c.storedY);
    }
    // Distance to object balls, whether on the table or not.
    const struct {
        float bx, by;
        int onTable;
        int valid;
    } near[] = {
        {-100 + 14.0f, 0, 1, 0},   // 196 < 197
        {-100 + 15.0f, 0, 1, 1},
        {-100, 14.0f, 0, 0},       // potted balls count too
        {3000 * 3.75f, 3000 * 3.75f, 0, 1},   // the off-table marker is far away
        {std::numeric_limits<float>::infinity(), 0, 1, 1},
        {std::numeric_limits<float>::quiet_NaN(), 0, 1, 1},
    };
    for (auto n : near) {
        Table t;
        for (int i = 1; i < 16; ++i) {
            t->m_balls[i].x = 60.0f;
            t->m_balls[i].y = 0.0f;
        }
        t->m_balls[13].x = n.bx;
        t->m_balls[13].y = n.by;
        t->m_balls[13].onTable = n.onTable;
        t->m_mouseTablePoint = TablePoint{-100, 0};
        EXPECT_EQ(t->IsCueBallPlacementValid(), n.valid) << n.bx << "," << n.by;
    }
}

TEST(Respot, FirstFreeSpotAlongTheTable) {
    {
        Table t;   // all records at (0, 0)... move them out of the way first
        for (int i = 0; i < 16; ++i) {
            t->m_balls[i].x = -120.0f;
            t->m_balls[i].y = -50.0f + i;
            t->m_balls[i].onTable = 0;
        }
        t->m_ballInPlay[8] = 0;
        EXPECT_EQ(t->RespotBall(8), 1);
        EXPECT_EQ(+t->m_balls[8].x, 63.5f);
        EXPECT_EQ(+t->m_balls[8].y, 0.0f);
        EXPECT_EQ(+t->m_balls[8].onTable, 1);
        EXPECT_EQ(t->m_ballInPlay[8], 1);
        EXPECT_NEAR(t.balls[8].GetRenderX(), 63.5f, 1e-4);
        EXPECT_EQ(t->RespotBall(8), 1) << "the ball does not block its own spot";
        EXPECT_EQ(+t->m_balls[8].x, 63.5f);

        // A spot is blocked by any ball within two diameters (truncated 15):
        // with ball 8 on the foot spot, 71 and 78.5 are blocked too.
        EXPECT_EQ(t->RespotBall(3), 1);
        EXPECT_EQ(+t->m_balls[3].x, 86.0f);
        EXPECT_EQ(+t->m_balls[3].y, 0.0f);
        // A ball that blocks only the foot spot: 7.5 further towards +x.
        t->m_balls[8].x = 50.0f;
        t->m_balls[3].onTable = 0;
        EXPECT_EQ(t->RespotBall(3), 1);
        EXPECT_EQ(+t->m_balls[3].x, 71.0f);
        // The cue ball starts at its own spot.
        EXPECT_EQ(t->RespotBall(0), 1);
        EXPECT_EQ(+t->m_balls[0].x, -80.0f);
    }
    {
        // The whole long axis beyond the foot spot blocked: next line, 7.5 towards +y.
        Table t;
        for (int i = 0; i < 16; ++i)
            t->m_balls[i].onTable = 0;
        int k = 1;
        for (float x = 63.5f; x <= 119.5f; x += 7.5f, ++k) {
            t->m_balls[k].x = x;
            t->m_balls[k].y = -9.0f;   // blocks (x, 0) but not (63.5, 7.5)
            t->m_balls[k].onTable = 1;
        }
        EXPECT_EQ(t->RespotBall(15), 1);
        EXPECT_EQ(+t->m_balls[15].x, 63.5f);
        EXPECT_EQ(+t->m_balls[15].y, 7.5f);
    }
    {
        // A ball on the table with a non-finite or huge position blocks nothing.
        Table t;
        for (int i = 0; i < 16; ++i)
            t->m_balls[i].onTable = 0;
        t->m_balls[2].x = std::numeric_limits<float>::quiet_NaN();
        t->m_balls[2].onTable = 1;
        t->m_balls[3].x = 3.0e30f;
        t->m_balls[3].y = -3.0e30f;
        t->m_balls[3].onTable = 1;
        EXPECT_EQ(t->RespotBall(5), 1);
        EXPECT_EQ(+t->m_balls[5].x, 63.5f);
    }
}

TEST(Respot, NoFreeSpotChangesNothing) {
    Table t;
    // Every record on the table at the foot spot's line... a grid covering every spot tried.
    CBall* b = t->BallObjects();
    b[7].SetRenderPosition(-3.0f, -3.0f);
    for (int i = 0; i < 16; ++i)
        t->m_balls[i].onTable = 0;
    // Only 15 other balls: block with a big diameter so each covers many spots.
    t->m_ballDiameter = 30.0f;   // spots 30 apart, blocked within 60
    for (int i = 1; i < 16; ++i) {
        if (i == 7)
            continue;
        t->m_balls[i].onTable = 1;
        t->m_balls[i].x = 63.5f;
        t->m_balls[i].y = 0.0f;
    }
    t->m_ballInPlay[7] = 0;
    t->m_balls[7].x = 1.0f;
    t->m_balls[7].onTable = 0;
    EXPECT_EQ(t->RespotBall(7), 0);
    EXPECT_EQ(t->m_ballInPlay[7], 0);
    EXPECT_EQ(+t->m_balls[7].x, 1.0f);
    EXPECT_EQ(+t->m_balls[7].onTable, 0);
    EXPECT_NEAR(b[7].GetRenderX(), -3.0f, 1e-5);
    EXPECT_EQ(t->RespotBall(16), 0);
    EXPECT_EQ(t->RespotBall(-1), 0);
}

TEST(Distance, TruncatedDistanceAgainstRadius) {
    const struct {
        int x1, y1, x2, y2, r, want;
    } cases[] = {
        {0, 0, 3, 4, 5, 1},  {0, 0, 3, 4, 4, 0},  {0, 0, 15, 1, 15, 1},   // 15.03 truncates to 15
        {0, 0, 16, 0, 15, 0}, {5, 5, 5, 5, 0, 1}, {-10, 0, 10, 0, 20, 1},
        {INT_MIN, 0, INT_MAX, 0, 10, 0}, {INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MAX, 0},
    };
    for (auto c : cases)
        EXPECT_EQ(CGameTable::IsWithinDistance(c.x1, c.y1, c.x2, c.y2, c.r), c.want)
            << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2 << " r " << c.r;
}

}  // namespace
