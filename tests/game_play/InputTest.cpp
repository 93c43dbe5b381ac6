/*
 * Calls the mouse, key and view-preset handlers of a game play with given pixels, table points and
 * key codes, and checks the globals, the fake host and the messages sent. A move sets the aim
 * point, a press on the view starts the charge, updates raise the power, and a release shoots
 * towards the aim point or only ends the charge. The aim therefore has to be set before the press,
 * since a running charge holds it. Aim, spin, table angle and game state are globals, so a test
 * sets the ones it depends on before it acts.
 */
#include "PlayFixture.h"

namespace {

// Starts with seat 0 aiming in a local game and the cue ball at the origin, so a table point given
// to MoveTo is also the vector from the ball to the mouse.
class InputTest : public PlayTest {
protected:
    InputTest() {
        GoLocal();
        play.m_shooterSeat = 0;
        g_gameState = GS_AIMING;
        balls[0].SetRenderPosition(0.0f, 0.0f);
    }
    // Hands the table point over directly, so no picking ray or camera is involved. The pixel is
    // separate from it and matters to the right-button drag. The result is that of the handler:
    // false, for example, for a point off the table or when it is not the local user's turn.
    bool MoveTo(double x, double y, int mx = 100, int my = 100) { return play.OnMouseMoveAt(mx, my, TableHit{x, y, 0.0}); }
};

// Cue-tip control of a 600 x 400 view: centre (525, 355), radius 20.
TEST_F(InputTest, CueTipClickSetsTheSpinAndStartsNoCharge) {
    // The spin is the height of the click above the centre: 355 - 343 = 12, and 355 - 375 = -20 on
    // the rim, which still counts as inside. At (545, 355) the click is 20 to the side and gives
    // no spin. (300, 200) lies outside the circle, so it leaves the spin alone and charges.
    struct Case {
        int x, y;
        float spin;
        int charging;
    } cases[] = {{525, 343, 12.0f, 0}, {525, 375, -20.0f, 0}, {545, 355, 0.0f, 0}, {300, 200, 0.0f, 1}};
    for (const Case& c : cases) {
        g_spin = 0.0f;
        play.m_charging = 0;
        MoveTo(30.0, 10.0);   // the aim point lies on the table
        play.OnLButtonDownAt(c.x, c.y);
        EXPECT_FLOAT_EQ(g_spin, c.spin) << c.x << "," << c.y;
        EXPECT_EQ(play.m_charging, c.charging);
        EXPECT_EQ(host.cursors.back(), c.charging ? PLAY_CURSOR_ARROW : PLAY_CURSOR_CUETIP);
    }
}

// The click is the one that gives a spin of 12 to the shooter above; here seat 1 looks on while
// seat 0 shoots.
TEST_F(InputTest, OnlyTheShooterSetsTheSpin) {
    GoOnline(1, 0);
    play.OnLButtonDownAt(525, 343);
    EXPECT_EQ(g_spin, 0.0f);
}

TEST_F(InputTest, AimAngleInEveryQuadrant) {
    struct Case {
        double px, py;
        // With the mouse at (10, 0) the direction to the ball is 180, so the cue angle is 90.
        // Directions run from -90 up to 270, which puts the jump at a mouse straight along +y,
        // where (0, 10) gives -180, and not at 180. The last two cases lie 0.001 / 10 radians, or
        // 0.00573 degrees, to either side of 180.
        float cue;   // g_cueAngle: the direction from the mouse to the ball, minus 90
    } cases[] = {{-10, 0, -90},  {10, 0, 90},   {0, -10, 0},     {0, 10, -180},
                 {-10, -10, -45}, {10, -10, 45}, {10, 10, 135},   {-10, 10, -135},
                 {10, -0.001, 89.99427f},  {10, 0.001, 90.00573f}};   // continuous through 180
    for (const Case& c : cases) {
        MoveTo(c.px, c.py);
        EXPECT_NEAR(g_cueAngle, c.cue, 1e-3) << c.px << "," << c.py;
    }
    // On the cue ball's centre the last direction stays.
    MoveTo(0, 0);
    // There is no direction from a point to itself, so the angle of the loop's last case has to
    // remain.
    EXPECT_NEAR(g_cueAngle, 90.00573f, 1e-3);
}

TEST_F(InputTest, ChargingFreezesTheAim) {
    MoveTo(20, 0);
    play.OnLButtonDownAt(100, 100);
    ASSERT_EQ(play.m_charging, 1);
    MoveTo(-20, 30);
    EXPECT_FLOAT_EQ(g_aimPoint.x, 20.0f);
    EXPECT_FLOAT_EQ(g_cueAngle, 90.0f);
}

TEST_F(InputTest, ReleaseOffTheTableMakesNoShotAndKeepsThePower) {
    MoveTo(20, 0);
    play.OnLButtonDownAt(100, 100);
    for (int i = 0; i < 4; ++i)
        play.UpdateGame();
    // Each update of the charge adds 1.5: four give 6.0, and the one after the next press gives
    // 7.5.
    EXPECT_FLOAT_EQ(play.m_power, 6.0f);
    play.m_charging = 0;   // the aim follows the mouse off the table
    EXPECT_FALSE(MoveTo(300, 0));
    EXPECT_EQ(g_cursorOnTable, 0);
    EXPECT_FALSE(play.OnLButtonUpAt(100, 100));
    EXPECT_EQ(g_gameState, GS_AIMING);
    MoveTo(20, 0);
    play.OnLButtonDownAt(100, 100);
    play.UpdateGame();
    EXPECT_FLOAT_EQ(play.m_power, 7.5f) << "the next press goes on from the power reached";
}

// A release that a button takes, or that never reaches the table, ends the
// charge as a release off the table does: no shot, the swing stops, the
// power stays for the next press, and the other views see no pull-back.
TEST_F(InputTest, AReleaseTheTableDoesNotGetEndsTheCharge) {
    GoOnline(0, 0);
    g_gameState = GS_AIMING;
    MoveTo(20, 0);
    ASSERT_TRUE(play.OnLButtonDownAt(100, 100));
    for (int i = 0; i < 4; ++i)
        play.UpdateGame();
    ASSERT_FLOAT_EQ(play.m_power, 6.0f);
    // Called directly, as no release reaches the table in this case.
    play.EndCharge();
    // Drops what the four charging updates may have sent, so the aims checked below all come from
    // after the end of the charge and must carry no pull-back.
    site.sent.clear();
    for (int i = 0; i < 62; ++i)
        play.UpdateGame();
    EXPECT_FLOAT_EQ(play.m_power, 6.0f) << "the swing stopped";
    EXPECT_EQ(g_gameState, GS_AIMING);
    std::vector<int> types = site.Types();
    ASSERT_EQ(types, (std::vector<int>{GM_AIM, GM_AIM}));
    for (const SentMessage& m : site.sent) {
        EXPECT_EQ(m.As<AimUpdate>().pullX, 0.0f);
        EXPECT_EQ(m.As<AimUpdate>().pullY, 0.0f);
    }
    // The aim follows the mouse again, and the next press goes on from the power reached.
    MoveTo(-20, 10);
    EXPECT_FLOAT_EQ(g_aimPoint.x, -20.0f);
    play.OnLButtonDownAt(100, 100);
    play.UpdateGame();
    EXPECT_FLOAT_EQ(play.m_power, 7.5f);
}

TEST_F(InputTest, AReleaseOutsideTheViewMakesNoShot) {
    // The 600 x 400 view: a charge holds the mouse, so its release may come from anywhere.
    const struct {
        // Valid pixels run from 0 to 599 and from 0 to 399, so the first four points miss the view
        // by one pixel, each at another edge. The last is far out on both axes.
        int x, y;
    } outside[] = {{-1, 100}, {600, 100}, {100, -1}, {100, 400}, {-3000, -3000}};
    for (const auto& at : outside) {
        MoveTo(20, 0);
        play.OnLButtonDownAt(100, 100);
        play.UpdateGame();
        // The power is not reset between the cases and goes on growing from one to the next, so
        // each release is compared with the value just before it.
        float power = play.m_power;
        EXPECT_FALSE(play.OnLButtonUpAt(at.x, at.y));
        EXPECT_EQ(g_gameState, GS_AIMING) << at.x << "," << at.y;
        EXPECT_EQ(play.m_charging, 0);
        EXPECT_FLOAT_EQ(play.m_power, power);
    }
    // Its last pixel still shoots.
    MoveTo(20, 0);
    play.OnLButtonDownAt(100, 100);
    play.UpdateGame();
    EXPECT_TRUE(play.OnLButtonUpAt(599, 399));
    EXPECT_EQ(g_gameState, GS_SHOT_RUNNING);
}

TEST_F(InputTest, AReleaseEndsAChargeLeftFromAnotherState) {
    // A give-up taken by its button in the middle of a charge ends the game first.
    MoveTo(20, 0);
    play.OnLButtonDownAt(100, 100);
    g_gameState = GS_GAME_OVER;
    EXPECT_FALSE(play.OnLButtonUpAt(100, 100));
    // The release is refused because the game is over, yet it must still clear the charge: one
    // left set would hold the aim fixed.
    EXPECT_EQ(play.m_charging, 0);
}

// The aim point is 50 from the ball, so a power of 10 splits into 10 * 30 / 50 = 6 and 10 * 40 /
// 50 = 8. No press comes first; the release takes the power as it stands. Power and spin go back
// to zero for the next stroke.
TEST_F(InputTest, ReleaseShootsTowardsTheAimPoint) {
    MoveTo(30, 40);
    play.m_power = 10.0f;
    g_spin = 5.0f;
    EXPECT_TRUE(play.OnLButtonUpAt(100, 100));
    EXPECT_EQ(g_gameState, GS_SHOT_RUNNING);
    EXPECT_FLOAT_EQ(play.m_shotVX, 6.0f);
    EXPECT_FLOAT_EQ(play.m_shotVY, 8.0f);
    EXPECT_EQ(play.m_power, 0.0f);
    EXPECT_EQ(g_spin, 0.0f);
}

// The vector to the aim point has length zero and cannot be scaled to the power, so no shot may
// start.
TEST_F(InputTest, ReleaseOnTheCueBallCentreMakesNoShot) {
    MoveTo(0, 0);
    play.m_power = 10.0f;
    play.OnLButtonUpAt(100, 100);
    EXPECT_EQ(g_gameState, GS_AIMING);
}

TEST_F(InputTest, MouseButtonsDoNothingOutsideAimingAndBallInHand) {
    for (int state : {GS_WAITING, GS_SHOT_RUNNING, GS_SHOT_DONE, GS_GAME_OVER}) {
        g_gameState = state;
        MoveTo(20, 0);
        EXPECT_FALSE(play.OnLButtonDownAt(100, 100));
        EXPECT_FALSE(play.OnLButtonUpAt(100, 100));
        EXPECT_EQ(play.m_charging, 0);
    }
}

// The halving is in whole numbers and drops the rest towards zero: 7 pixels turn by 3 degrees, and
// -7 by -3. That is why going back over the same 7 pixels ends at exactly 0.
TEST_F(InputTest, RightDragTurnsTheSceneByHalfThePixels) {
    MoveTo(20, 0, 100);
    ASSERT_TRUE(play.OnRButtonDownAt());
    MoveTo(20, 0, 107);
    EXPECT_FLOAT_EQ(g_tableAngle, 3.0f);
    MoveTo(20, 0, 100);
    EXPECT_FLOAT_EQ(g_tableAngle, 0.0f);
    MoveTo(20, 0, 93);
    EXPECT_FLOAT_EQ(g_tableAngle, -3.0f);
    play.OnRButtonUpAt();
    MoveTo(20, 0, 200);
    EXPECT_FLOAT_EQ(g_tableAngle, -3.0f);
    // Not from off the table.
    MoveTo(500, 0);
    EXPECT_FALSE(play.OnRButtonDownAt());
}

TEST_F(InputTest, OnlineTheAimFollowsOnlyOnTheLocalTurn) {
    GoOnline(1, 0);
    g_gameState = GS_AIMING;
    g_aimPoint = AimPoint{1, 1, 0};
    EXPECT_FALSE(MoveTo(40, 20));
    EXPECT_FLOAT_EQ(g_aimPoint.x, 1.0f);
}

// While dragged, the ball is drawn at the exact mouse point. The release cuts the position to
// whole numbers, as the placement message carries them: -100.7 becomes -100 and 20.4 becomes 20.
// Both the table's record and the drawn ball take that value, so all views agree.
TEST_F(InputTest, LocalPlacementTakesTheSentIntegerPosition) {
    g_gameState = GS_BALL_IN_HAND;
    play.m_placementAllowed = 1;
    // The other balls leave the table so that none can make the spot invalid.
    for (int i = 0; i < kBallCount; ++i)
        if (i != 0)
            play.m_balls[i].onTable = 0;
    MoveTo(-100.7, 20.4);   // inside the band at the head of the table
    EXPECT_FLOAT_EQ(balls[0].GetRenderX(), -100.7f);
    EXPECT_EQ(play.m_placementValid, 1);
    play.OnLButtonDownAt(100, 100);
    EXPECT_TRUE(play.OnLButtonUpAt(100, 100));
    EXPECT_EQ(g_gameState, GS_AIMING);
    EXPECT_EQ(play.m_placementAllowed, 0);
    EXPECT_FLOAT_EQ(play.m_balls[0].x, -100.0f);
    EXPECT_FLOAT_EQ(play.m_balls[0].y, 20.0f);
    EXPECT_FLOAT_EQ(balls[0].GetRenderX(), -100.0f);

    // Outside the band the release places nothing.
    g_gameState = GS_BALL_IN_HAND;
    MoveTo(10.0, 0.0);
    EXPECT_EQ(play.m_placementValid, 0);
    play.OnLButtonUpAt(100, 100);
    EXPECT_EQ(g_gameState, GS_BALL_IN_HAND);
}

// The 31st move has i = 30, so its x is -40 + 3.0 = -37, and the 62nd brings the second message.
// The final flag stays 0 as long as the ball is only dragged.
TEST_F(InputTest, OnlineShooterSendsTheDraggedBallEvery31Moves) {
    GoOnline(0, 0);
    g_gameState = GS_BALL_IN_HAND;
    for (int i = 0; i < 62; ++i)
        MoveTo(-40.0 + i * 0.1, 10.0);
    std::vector<int> types = site.Types();
    ASSERT_EQ(types, (std::vector<int>{GM_PLACEMENT, GM_PLACEMENT}));
    EXPECT_EQ(site.sent[0].As<CueBallPlacement>().final, 0);
    EXPECT_EQ(site.sent[0].As<CueBallPlacement>().x, -37);
}

// F2 keeps the current table angle and turns the table to 0, and F3 brings the kept angle back. If
// the repeated F2 acted again, it would keep 0 in place of 77.
TEST_F(InputTest, F2AndF3WithKeyRepeat) {
    g_tableAngle = 77.0f;
    play.OnKeyDownMsg(0x71);   // F2
    play.OnKeyDownMsg(0x71);   // repeat
    EXPECT_EQ(std::memcmp(g_camera.m_target, g_cameraPresets[kCameraTopView].v, sizeof g_camera.m_target), 0);
    EXPECT_EQ(g_tableAngle, 0.0f);
    play.OnKeyUpMsg(0x71);
    play.OnKeyDownMsg(0x72);   // F3
    play.OnKeyDownMsg(0x72);
    EXPECT_EQ(std::memcmp(g_camera.m_target, g_cameraPresets[6].v, sizeof g_camera.m_target), 0);
    EXPECT_FLOAT_EQ(g_tableAngle, 77.0f);
}

// Each press starts the timer anew, even with a code the table has no room for, so the second runs
// from the last press. Releasing a key clears only its own entry; the timer clears what is left
// and stops itself.
TEST_F(InputTest, KeyTableEmptiesOneSecondAfterTheLastPress) {
    play.OnKeyDownMsg(0x44);
    play.OnKeyDownMsg(0x26);
    play.OnKeyDownMsg(300);   // outside the table: only the timer
    EXPECT_EQ(host.timersStarted.size(), 3u);
    EXPECT_EQ(host.timersStarted.back(), std::make_pair(static_cast<UINT>(TIMER_KEY_RESET), 1000u));
    play.OnKeyUpMsg(0x26);
    EXPECT_EQ(g_keyDown[0x26], 0);
    EXPECT_EQ(g_keyDown[0x44], 1);
    play.OnTimerTick(TIMER_KEY_RESET);
    EXPECT_EQ(g_keyDown[0x44], 0);
    EXPECT_EQ(host.timersStopped, std::vector<UINT>{TIMER_KEY_RESET});
}

TEST_F(InputTest, HeldKeysTurnOneDegreePerFrameAndMoveByTicks) {
    g_keyDown[0x44] = 1;   // D
    g_tableAngle = 358.5f;
    // The turn is one degree a call, whatever the ticks: 358.5, 359.5, then 360.5, which is above
    // 360 and becomes 0. Downwards, 1.5 goes to 0.5 and then to -0.5, which becomes 360.
    for (int ticks : {1, 9}) {
        g_frameTicks = ticks;
        ApplyHeldKeys();
    }
    EXPECT_FLOAT_EQ(g_tableAngle, 0.0f) << "above 360 it starts at 0";
    g_keyDown[0x44] = 0;
    g_keyDown[0x41] = 1;   // A
    g_tableAngle = 1.5f;
    ApplyHeldKeys();
    ApplyHeldKeys();
    EXPECT_FLOAT_EQ(g_tableAngle, 360.0f);
    g_keyDown[0x41] = 0;

    CCamera before = g_camera;
    g_keyDown[0x26] = 1;   // Up
    g_frameTicks = 0;
    ApplyHeldKeys();
    EXPECT_EQ(std::memcmp(before.m_target, g_camera.m_target, sizeof before.m_target), 0) << "no tick, no move";
    g_frameTicks = 5;
    ApplyHeldKeys();
    EXPECT_NE(std::memcmp(before.m_target, g_camera.m_target, sizeof before.m_target), 0);
}

TEST_F(InputTest, ShootersPresetReachesTheOpponentAsFiveThenTheCode) {
    GoOnline(0, 0);
    play.SetViewPreset(2);
    EXPECT_EQ(site.Presets(), (std::vector<int>{5, 2}));
    play.SetViewPreset(4);
    play.SetViewPreset(9);
    EXPECT_EQ(site.Presets(), (std::vector<int>{5, 2})) << "the top view and unknown codes are not sent";

    // The opponent applies them and sends nothing back.
    FakeSite otherSite;
    FakeSeatUser opponent;
    opponent.seat = 1;
    otherSite.me = &opponent;
    CBall otherBalls[kBallCount];
    // A second game play stands for the other side. Both write the same global table angle, so
    // each check below sees the value of whichever wrote last.
    CGamePlay view(&host, otherBalls);
    view.SetSite(&otherSite);
    view.InitGameSession();
    view.m_shooterSeat = 0;
    for (int code : site.Presets()) {
        int32_t c = code;
        view.OnGameEvent(GM_VIEW_PRESET, &c, sizeof c);
    }
    EXPECT_FLOAT_EQ(g_tableAngle, 123.5f);
    EXPECT_TRUE(otherSite.sent.empty());

    // The shooter's view ignores presets sent to it, and so does a looker-on.
    g_tableAngle = 1.0f;
    int32_t c = 3;
    play.OnGameEvent(GM_VIEW_PRESET, &c, sizeof c);
    opponent.player = false;
    view.OnGameEvent(GM_VIEW_PRESET, &c, sizeof c);
    c = 12;
    opponent.player = true;
    view.OnGameEvent(GM_VIEW_PRESET, &c, sizeof c);
    EXPECT_FLOAT_EQ(g_tableAngle, 1.0f);
}

}  // namespace
