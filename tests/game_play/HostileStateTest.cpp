// Game states from the server with values no sound server sends: positions
// that are no numbers, counts at the ends of their range.
#include "PlayFixture.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace {

typedef PlayTest HostileStateTest;

// The comparison is of raw bytes, so even the smallest roll shows, and a matrix that holds a NaN
// can still equal its own copy, which a float comparison would deny.
bool SameRotation(const CBall& a, const CBall& b) {
    return std::memcmp(a.m_rotation, b.m_rotation, sizeof a.m_rotation) == 0;
}

// One bad coordinate refuses the whole record: the game state, the snapshot queue and the ball's
// place and rotation all stay as they were.
TEST_F(HostileStateTest, ABallPositionThatIsNoNumberRefusesTheRecord) {
    GoOnline(1, 0);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        int ball;
        float x, y;
    } cases[] = {{0, nan, 10.0f}, {5, 10.0f, nan}, {15, inf, 0.0f}, {9, 0.0f, -inf}};
    // While a shot runs, a record could be put aside for later instead of being applied, so the
    // check has to come before either path. Both are tried with each case.
    for (bool replaying : {false, true}) {
        for (const auto& c : cases) {
            g_gameState = replaying ? GS_SHOT_RUNNING : GS_AIMING;
            play.m_snapshotQueue.Clear();
            CBall before = balls[c.ball];
            // The record asks for a state other than the two set above, so taking over even its
            // state alone would show.
            GameStateRecord r = Record(GS_BALL_IN_HAND, 1);
            r.balls[c.ball].x = c.x;
            r.balls[c.ball].y = c.y;
            EXPECT_EQ(play.OnGameState(&r), E_INVALIDARG) << c.ball;
            EXPECT_EQ(g_gameState, replaying ? GS_SHOT_RUNNING : GS_AIMING);
            EXPECT_TRUE(play.m_snapshotQueue.IsEmpty()) << "nothing waits for the replay's end";
            EXPECT_EQ(balls[c.ball].GetX(), before.GetX());
            EXPECT_EQ(balls[c.ball].GetY(), before.GetY());
            EXPECT_TRUE(SameRotation(balls[c.ball], before));
        }
    }
    // A ball far off the table is placed where the record says, and a ball
    // that comes back rolls by finite angles.
    g_gameState = GS_AIMING;
    GameStateRecord away = Record(GS_AIMING, 0);
    away.balls[4].x = 3000.0f * 3.75f;
    away.balls[4].y = -1e30f;
    ASSERT_EQ(play.OnGameState(&away), S_OK);
    EXPECT_FLOAT_EQ(balls[4].GetRenderX(), 3000.0f * 3.75f);
    EXPECT_FLOAT_EQ(balls[4].GetRenderY(), -1e30f);
    GameStateRecord back = Record(GS_AIMING, 0);
    back.balls[4].x = 10.0f;
    back.balls[4].y = 20.0f;
    ASSERT_EQ(play.OnGameState(&back), S_OK);
    // The way back from y = -1e30 is so long that its square, 1e60, is beyond a float's range. An
    // infinite length or angle would leave NaN in the matrix, hence the look at each element.
    for (float m : balls[4].m_rotation)
        EXPECT_TRUE(std::isfinite(m));
}

TEST_F(HostileStateTest, StrokeCountsAtTheEndsOfTheirRange) {
    // The shooter's own shot run again, as the server numbers it.
    const struct {
        int32_t strokes;
        // The trace names the stroke one above the record's count. INT_MAX gives 2147483648, which
        // no longer fits in 32 bits, and INT_MIN gives -2147483647. The space at the end keeps a
        // longer number from matching.
        const char* stroke;
    } cases[] = {{INT_MAX, "stroke 2147483648 "}, {INT_MIN, "stroke -2147483647 "}, {-1, "stroke 0 "}};
    for (const auto& c : cases) {
        host.traces.clear();
        GoOnline(0, 0);
        g_gameState = GS_AIMING;
        GameStateRecord r = Record(GS_SHOT_DONE, 0);
        r.strokes = c.strokes;
        r.power = INT_MAX;
        r.vx = 20.0f;
        r.vy = 0.5f;
        ASSERT_EQ(play.OnGameState(&r), S_OK);
        ASSERT_EQ(g_gameState, GS_SHOT_RUNNING) << c.strokes;
        // The bound of 3000 updates ends the loop if the shot never comes to rest; the count of
        // traces below then fails.
        for (int u = 0; u < 3000 && g_gameState == GS_SHOT_RUNNING; ++u) {
            g_tickNow += kGameTickMs;
            play.UpdateGame();
        }
        int named = 0;
        for (const std::string& line : host.traces)
            named += line.find(c.stroke) != std::string::npos;
        EXPECT_EQ(named, 3) << c.strokes << ": the start, the first frame and the end name the stroke";
    }
}

}  // namespace
