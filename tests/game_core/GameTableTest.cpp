// The table's state after construction and after the scene's set-up.
#include "GameTable.h"

#include <gtest/gtest.h>

namespace {

// Checks a table in two stages: construction resets the shared game state and spin but leaves the
// sizes at zero, then SetUpTable numbers the balls and sets the dimensions.
TEST(GameTable, ConstructedState) {
    // Values the constructor must overwrite, so a missing reset shows.
    g_gameState = GS_GAME_OVER;
    g_spin = 5.0f;
    CBall balls[16];
    CGameTable t(balls);
    EXPECT_EQ(g_gameState, GS_WAITING);
    EXPECT_EQ(g_spin, 0.0f);
    EXPECT_EQ(t.m_frameCount, 1999);
    EXPECT_EQ(t.m_shooterSeat, 255);
    EXPECT_EQ(t.m_maxPower, 40.0f);
    EXPECT_EQ(t.m_stepsPerUnit, 400);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(t.m_ballInPlay[i], 1) << "no potted-ball icon before the first game";
    EXPECT_EQ(+t.m_players[0].ballsLeft, 7);
    EXPECT_TRUE(t.m_shotResult.TableOpen());
    EXPECT_TRUE(t.m_shotEvents.IsEmpty());
    EXPECT_EQ(t.m_ballDiameter, 0.0f) << "sizes come with the scene set-up";
    EXPECT_EQ(t.BallObjects(), balls);

    t.SetUpTable();
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(+t.m_balls[i].number, i);
        EXPECT_EQ(+t.m_balls[i].onTable, 1);
    }
    EXPECT_EQ(t.m_ballDiameter, 7.5f);
    EXPECT_EQ(t.m_tableHalfLength, 127.0f);
    EXPECT_EQ(t.m_tableHalfWidth, 63.5f);
    // The half sizes as integers: 63.5 is cut to 63. Top is greater than bottom because y grows
    // upwards.
    EXPECT_EQ(t.m_dragBox.left, -127);
    EXPECT_EQ(t.m_dragBox.top, 63);
    EXPECT_EQ(t.m_dragBox.right, 127);
    EXPECT_EQ(t.m_dragBox.bottom, -63);
}

TEST(GameTable, DefaultBallObjectsAreTheViewsBalls) {
    CGameTable t;
    EXPECT_EQ(t.BallObjects(), g_balls);
}

TEST(GameTable, BallGroups) {
    // Both ends of each run are tried: 1 and 7 give 3, 9 and 15 give 4. Numbers outside 0 to 15
    // give 0.
    const struct {
        int ball, group;
    } cases[] = {{0, 1}, {1, 3}, {7, 3}, {8, 2}, {9, 4}, {15, 4}, {16, 0}, {-1, 0}, {255, 0}};
    for (auto c : cases)
        EXPECT_EQ(CGameTable::GetBallGroup(c.ball), c.group) << c.ball;
}

}  // namespace
