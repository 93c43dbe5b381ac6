/*
 * Drives a game play object through whole stretches of play: charging, shot, replay, judging,
 * clocks and starting a game. The fixture supplies the play together with its balls and a fake
 * host, site and network that record what the play asks of them. A test puts the play in local or
 * online mode, sets the global game state, then alternates updates, timer ticks and received
 * messages. Time moves just when a test sets g_tickNow or calls OnTimerTick, so results depend on
 * neither real time nor machine speed. Replay tests rely on 10 ms per recorded frame, with frame 0
 * at the start tick.
 */
#include "PlayFixture.h"

#include <cmath>

namespace {

// TEST_F takes the suite name from the fixture's name, so the typedef makes these tests run and
// filter as FlowTest while still using PlayTest.
typedef PlayTest FlowTest;

TEST_F(FlowTest, PowerSwingsUpHoldsAndFalls) {
    GoLocal();
    g_gameState = GS_AIMING;
    play.m_charging = 1;
    // The expected sequence has 71 updates: 26 rising from 1.5 to 39, 17 at 40.5, 26 falling from
    // 39 to 1.5, then 3 and 4.5. Steps of 1.5 are exact in a float, so the loop bounds hit these
    // values without drift.
    std::vector<float> want;
    for (float p = 1.5f; p < 40.0f; p += 1.5f)
        want.push_back(p);
    // The step that reaches 40.5 plus the 16 that follow make 17 updates at the top; the first
    // fall to 39 comes at update 44.
    want.push_back(40.5f);
    for (int i = 0; i < 16; ++i)
        want.push_back(40.5f);
    for (float p = 39.0f; p >= 1.5f; p -= 1.5f)
        want.push_back(p);
    // The swing turns at 1.5 without reaching zero or pausing there, and starts to rise again at
    // once.
    want.push_back(3.0f);
    want.push_back(4.5f);
    for (size_t i = 0; i < want.size(); ++i) {
        play.UpdateAimAndPower();
        ASSERT_FLOAT_EQ(play.m_power, want[i]) << "update " << i + 1;
    }
    // The cue is pulled back along its angle.
    EXPECT_NEAR(g_cuePullY, 4.5f / 1.8f, 1e-5);
    // The last power is 4.5, so the pull is 4.5 / 1.8 = 2.5, entirely along y at the angle used
    // here.
    EXPECT_NEAR(g_cuePullX, 0.0f, 1e-5);
}

TEST_F(FlowTest, ReleaseBeforeChargingMakesNoShotButOnlineSendsPowerZero) {
    GoOnline(0, 0);
    g_gameState = GS_AIMING;
    g_aimPoint = AimPoint{0.0f, 0.0f, 0.0f};
    // No update runs between press and release, so the power has had no chance to grow from zero.
    ASSERT_TRUE(play.OnLButtonDownAt(100, 100));
    EXPECT_TRUE(play.OnLButtonUpAt(100, 100));
    EXPECT_EQ(g_gameState, GS_AIMING);
    // The message still goes out, although the local state stays at aiming and no replay begins.
    ASSERT_EQ(site.Types(), std::vector<int>{GM_SHOT});
    EXPECT_EQ(site.sent[0].As<ShotCommand>().power, 0);
}

TEST_F(FlowTest, OpponentSeesOneAimPerFiveUpdatesThenTheShot) {
    GoOnline(1, 0);
    g_gameState = GS_AIMING;
    // The three aims and the shot arrive before the first update, so the play must hold them and
    // work them off at its own pace and in order of arrival.
    for (int i = 1; i <= 3; ++i) {
        AimUpdate a{10.0f * i, 0.5f, 0.25f};
        play.OnGameEvent(GM_AIM, &a, sizeof a);
    }
    ShotCommand s{20, 10.0f, 1.0f};
    play.OnGameEvent(GM_SHOT, &s, sizeof s);
    std::vector<int> changes;
    float last = g_cueAngle;
    int shotAt = 0;
    for (int u = 1; u <= 20 && !shotAt; ++u) {
        play.UpdateGame();
        if (g_cueAngle != last) {
            changes.push_back(u);
            last = g_cueAngle;
        }
        if (g_gameState == GS_SHOT_RUNNING)
            shotAt = u;
    }
    // Aims take effect at updates 5, 10 and 15, setting the angle to 10, 20 and 30. The shot needs
    // no five-update wait and starts at 16, but must not overtake the aims.
    EXPECT_EQ(changes, (std::vector<int>{5, 10, 15}));
    EXPECT_EQ(shotAt, 16);
    EXPECT_FLOAT_EQ(g_cueAngle, 30.0f);
    // The pull comes from the second field of the last aim, and is still in place when the shot
    // starts.
    EXPECT_FLOAT_EQ(g_cuePullX, 0.5f);
}

TEST_F(FlowTest, ReplayOf150FramesEndsAfterOneAndAHalfSecondsAcrossTheTickWrap) {
    GoLocal();
    // 151 frames are 150 intervals of 10 ms, so the replay lasts 1500 ms.
    StillFrames(151);
    const DWORD start = 0xFFFFFF00u;   // wraps 256 ms later
    RunReplayFrom(start);
    // The sum wraps to 1243, a smaller number than the start. Elapsed time therefore has to be an
    // unsigned difference, which gives 1499; comparing the ticks directly would go wrong here.
    g_tickNow = start + 1499;
    play.UpdateGame();
    EXPECT_EQ(g_gameState, GS_SHOT_RUNNING);
    g_tickNow = start + 1500;
    play.UpdateGame();
    EXPECT_EQ(g_gameState, GS_SHOT_DONE);
}

TEST_F(FlowTest, APottedBallIsCountedOnceAndSoundsOnce) {
    GoLocal();
    StillFrames(101);
    // From frame 10 on, ball 3 lies far outside the table, which the replay takes as potted.
    for (int f = 10; f <= 100; ++f)
        play.m_frames[f][3] = BallPosition{1500.0f, 1500.0f, 0.0f};
    play.m_shotResult.BeginShot();
    RunReplayFrom(5000);
    // The last update is at 960 ms, before the replay's end at 1000 ms. Updates from 120 ms on
    // find the ball off the table 29 times, so counting by position alone would give repeated pots
    // and sounds.
    for (DWORD t = 5000; t < 5000 + 990; t += 30) {
        g_tickNow = t;
        play.ReplayShot();
    }
    EXPECT_EQ(play.m_shotResult.pottedCount, 1);
    EXPECT_EQ(play.m_shotResult.potted[0], 3);
    EXPECT_EQ(play.m_balls[3].onTable, 0);
    EXPECT_EQ(play.m_ballInPlay[3], 0);
    EXPECT_EQ(host.sounds, std::vector<GameSound>{SOUND_POCKET});
}

TEST_F(FlowTest, ReplaySetsEveryBallFromTheLastFrameAndPlaysSoundsByFrame) {
    GoLocal();
    StillFrames(51);
    // Ball 5 rolls from frame 1 to 40 and rests at (10, 5) from frame 41: a
    // slow update that jumps from frame 30 to the end must still leave it there.
    for (int f = 1; f <= 40; ++f)
        play.m_frames[f][5] = BallPosition{static_cast<float>(f) * 0.2f, 5.0f, 0.0f};
    for (int f = 41; f <= 50; ++f)
        play.m_frames[f][5] = BallPosition{10.0f, 5.0f, 1.0f};
    play.m_shotEvents.Push(ShotSoundEvent{0, SHOT_EVENT_CUE, 0});
    play.m_shotEvents.Push(ShotSoundEvent{20, SHOT_EVENT_BALL, 3});
    play.m_shotEvents.Push(ShotSoundEvent{45, SHOT_EVENT_CUSHION, 0});
    RunReplayFrom(1000);
    g_tickNow = 1000 + 300;
    play.ReplayShot();
    // At 300 ms the replay is at frame 30: the events of frames 0 and 20 are due, that of frame 45
    // is not. Ball 5 stands at 30 * 0.2 = 6.
    EXPECT_EQ(host.sounds, (std::vector<GameSound>{SOUND_CUE, SOUND_BALL}));
    EXPECT_FLOAT_EQ(balls[5].GetPhysicsX(), 6.0f);
    // 900 ms would be frame 90, but the last is 50. The replay must stop at that frame and still
    // play the frame 45 sound it jumped over.
    g_tickNow = 1000 + 900;
    play.ReplayShot();
    EXPECT_EQ(g_gameState, GS_SHOT_DONE);
    EXPECT_EQ(host.sounds, (std::vector<GameSound>{SOUND_CUE, SOUND_BALL, SOUND_CUSHION}));
    EXPECT_FLOAT_EQ(balls[5].GetPhysicsX(), 10.0f);
    // The play's own ball record uses a scale 7.5 times that of the physics position, so 10
    // becomes 75.
    EXPECT_FLOAT_EQ(play.m_balls[5].x, 10.0f * 7.5f);
    EXPECT_TRUE(play.m_shotEvents.IsEmpty());
}

TEST_F(FlowTest, SoundsNeedTheDeviceAndTheSwitch) {
    struct Case {
        int available, on;
        bool plays;
    } cases[] = {{1, 1, true}, {0, 1, false}, {1, 0, false}};
    for (const Case& c : cases) {
        g_soundAvailable = c.available;
        g_soundOn = c.on;
        host.sounds.clear();
        StillFrames(11);
        // The cases share one play, so events left over from a silent case must not be heard in
        // the next.
        play.m_shotEvents.Clear();
        play.m_shotEvents.Push(ShotSoundEvent{0, SHOT_EVENT_CUE, 0});
        RunReplayFrom(0);
        play.ReplayShot();
        EXPECT_EQ(host.sounds.size(), c.plays ? 1u : 0u) << c.available << c.on;
    }
}

TEST_F(FlowTest, ShooterSendsTheResultWhenTheReplayEnds) {
    GoOnline(0, 0);
    // Two frames make a 10 ms replay, so the update at tick 10 is the one that ends it.
    StillFrames(2);
    RunReplayFrom(0);
    g_tickNow = 10;
    play.UpdateGame();
    EXPECT_EQ(g_gameState, GS_SHOT_DONE);
    ASSERT_EQ(site.Types(), std::vector<int>{GM_SHOT_RESULT});
    EXPECT_EQ(site.sent[0].data.size(), static_cast<size_t>(kShotReplayRecordSize));
    // A further update neither judges nor leaves the done state; a local game moves on at this
    // point.
    play.UpdateGame();
    EXPECT_EQ(g_gameState, GS_SHOT_DONE) << "online the server judges";
}

// The automatic shot: the clock at 30 does nothing, 31 shoots, and a stall
// (timers counting while a modal box kept the frame loop away) past 31 too.
TEST_F(FlowTest, ShotClockShootsForTheShooterAt31OrLater) {
    struct Case {
        int ticks;
        bool shooter;
        bool shoots;
    } cases[] = {{30, true, false}, {31, true, true}, {40, true, true}, {31, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ticks);
        site.sent.clear();
        GoOnline(0, c.shooter ? 0 : 1);
        g_gameState = GS_AIMING;
        // The cases share the play, so the clock and its check value restart from zero; otherwise
        // ticks from an earlier case would bring the shot forward.
        play.m_shotClock = play.m_clockCheck = 0;
        play.UpdateGame();   // the clock runs from the first update
        for (int i = 0; i < c.ticks; ++i)
            play.OnTimerTick(TIMER_SECOND);
        play.UpdateGame();
        if (c.shoots) {
            EXPECT_EQ(g_gameState, GS_SHOT_RUNNING);
            std::vector<int> types = site.Types();
            ASSERT_GE(types.size(), 2u);
            // The timeout notice goes directly before the shot. Counting from the end leaves room
            // for other messages sent earlier.
            EXPECT_EQ(types[types.size() - 2], GM_TIMEOUT);
            ShotCommand s = site.sent.back().As<ShotCommand>();
            EXPECT_EQ(s.power, 1);
            // The automatic shot is the weakest whole power with a fixed velocity along +x,
            // whatever the player was aiming at.
            EXPECT_FLOAT_EQ(s.vx, 30.0f);
            EXPECT_FLOAT_EQ(s.vy, 0.0f);
            EXPECT_EQ(play.m_power, 0.0f);
        } else {
            EXPECT_EQ(g_gameState, GS_AIMING);
            for (int t : site.Types())
                EXPECT_NE(t, GM_TIMEOUT);
        }
    }
}

// The clock puts the cue ball on the first free spot from its own spot
// (-80, 0) towards +x, 7.5 apart, a spot being blocked by a ball on the table
// whose truncated distance is 15 or less. Ball 3 at (-78, 2) blocks -80, -72.5
// and -65 (distances 2.8, 6.3, 13.2); -57.5 is 21.1 away.
TEST_F(FlowTest, PlacementClockPlacesTheCueBallAndSendsTheFinalPlacement) {
    GoOnline(0, 0);
    g_gameState = GS_BALL_IN_HAND;
    play.m_balls[0].onTable = 0;
    play.m_balls[0].x = -100.0f;   // where the player left it: not a spot the clock takes
    play.m_balls[0].y = 30.0f;
    play.m_balls[3].x = -78.0f;
    play.m_balls[3].y = 2.0f;
    play.UpdateGame();
    for (int i = 0; i < 31; ++i)
        play.OnTimerTick(TIMER_SECOND);
    play.UpdateGame();
    EXPECT_EQ(g_gameState, GS_AIMING);
    // Placing the ball restarts the clock, so the aiming that follows gets a full count.
    EXPECT_EQ(play.m_shotClock, 0);
    ASSERT_EQ(site.Types(), (std::vector<int>{GM_TIMEOUT, GM_PLACEMENT}));
    CueBallPlacement p = site.sent[1].As<CueBallPlacement>();
    EXPECT_EQ(p.final, 1);
    // The message holds whole numbers while the local ball keeps the half: -57 is sent, -57.5 is
    // drawn.
    EXPECT_EQ(p.x, -57);   // trunc(-57.5)
    EXPECT_EQ(p.y, 0);
    EXPECT_EQ(play.m_balls[0].onTable, 1);
    EXPECT_FLOAT_EQ(balls[0].GetRenderX(), -57.5f);
    EXPECT_FLOAT_EQ(balls[0].GetRenderY(), 0.0f);
}

TEST_F(FlowTest, ClocksStopDuringTheReplay) {
    GoOnline(0, 0);
    // 1000 frames last 9990 ms, so the replay is still running when the tick comes.
    StillFrames(1000);
    RunReplayFrom(0);
    // The clock is switched on by hand, so the update during the replay has to be what stops it;
    // the tick then adds nothing.
    play.m_clockRunning = 1;
    play.UpdateGame();
    play.OnTimerTick(TIMER_SECOND);
    EXPECT_EQ(play.m_shotClock, 0);
}

TEST_F(FlowTest, StartClockClosesOnlyTheViewWhosePlayerIsNotReady) {
    for (DWORD myState : {4u, 3u}) {
        host = FakePlayHost();
        GoOnline(0, 0);
        me.state = 4;
        other.player = true;
        play.OnPlayerSeated(1, &other);   // the local user is ready: the clock runs
        ASSERT_EQ(play.m_startTimer, static_cast<UINT>(TIMER_START_CLOCK));
        // The state changes after the clock has started. What counts is the user's state at the
        // 30th tick, not the one at the start.
        me.state = myState;
        for (int i = 0; i < 29; ++i)
            play.OnTimerTick(TIMER_START_CLOCK);
        EXPECT_EQ(host.closes, 0);
        play.OnTimerTick(TIMER_START_CLOCK);
        EXPECT_EQ(host.timersStopped.back(), static_cast<UINT>(TIMER_START_CLOCK));
        if (myState == 4) {
            EXPECT_EQ(host.closes, 0);
            EXPECT_EQ(play.m_startTimer, 0u);
        } else {
            EXPECT_EQ(host.closes, 1);
        }
    }
}

TEST_F(FlowTest, OnlineStartSendsTheRequestAndStartsTheClockWhenTheOtherIsNotReady) {
    // State 4 is ready and 3 is seated but not ready. A request goes out when the local user is
    // not yet ready; the clock starts when, in addition, the other player is still at 3.
    struct Case {
        DWORD myState;
        bool otherSeated;
        int requests;
        bool clock;
    } cases[] = {{3, true, 1, true}, {3, false, 1, false}, {4, true, 0, false}};
    for (const Case& c : cases) {
        host = FakePlayHost();
        net.sent.clear();
        GoOnline(0, 0);
        me.state = c.myState;
        other.state = c.otherSeated ? 3 : 4;
        site.seats.seats[1] = &other;
        g_gameState = GS_WAITING;
        play.m_startTimer = 0;
        play.OnStartButton();
        EXPECT_EQ(Sent(kClientStartRequest), c.requests);
        EXPECT_EQ(play.m_startTimer, c.clock ? static_cast<UINT>(TIMER_START_CLOCK) : 0u);
        EXPECT_EQ(host.startButton.back(), 0);
    }
    // A looker-on only disables the button.
    host = FakePlayHost();
    net.sent.clear();
    GoOnline(0, 0, false);
    play.OnStartButton();
    EXPECT_EQ(Sent(kClientStartRequest), 0);
    EXPECT_EQ(host.startButton.back(), 0);
}

TEST_F(FlowTest, LocalStartRacksAndGivesSeatZeroTheTurn) {
    GoLocal();
    // The leftovers of a finished game are set on purpose: seat 1's turn, a group and a potted
    // ball. The start must clear them.
    g_gameState = GS_GAME_OVER;
    play.m_shooterSeat = 1;
    play.m_players[1].group = GROUP_STRIPES;
    play.m_balls[4].onTable = 0;
    play.OnStartButton();
    EXPECT_EQ(g_gameState, GS_AIMING);
    EXPECT_EQ(play.m_shooterSeat, 0);
    EXPECT_EQ(play.m_players[0].shotsLeft, 1);
    EXPECT_EQ(play.m_players[1].group, GROUP_NONE);
    EXPECT_EQ(play.m_balls[4].onTable, 1);
    EXPECT_EQ(host.statuses, std::vector<std::string>{"游戏开始啦"});
    EXPECT_EQ(host.startButton.back(), 0);
    EXPECT_FLOAT_EQ(balls[0].GetRenderX(), -80.0f);
    EXPECT_FLOAT_EQ(g_tableAngle, 33.5f) << "view preset 1";
    // Pressed again during the game: only disabled.
    host.statuses.clear();
    // The state is now aiming, so a second press must not rack again or announce a new game.
    play.OnStartButton();
    EXPECT_TRUE(host.statuses.empty());
}

TEST_F(FlowTest, LocalGameJudgesTheShotAndPassesTheTurn) {
    GoLocal();
    play.OnStartButton();
    // A soft shot away from the rack: nothing potted, no ball hit: a foul,
    // the other player has ball in hand or the turn.
    g_aimPoint = AimPoint{-120.0f, 0.0f, 0.0f};
    play.m_power = 5.0f;
    ASSERT_TRUE(play.OnLButtonUpAt(10, 10));
    ASSERT_EQ(g_gameState, GS_SHOT_RUNNING);
    // The limit of 2100 steps is 21 seconds of game time; a replay that did not end would fail the
    // assertion below instead of hanging the test.
    for (int i = 0; i < 2100 && g_gameState == GS_SHOT_RUNNING; ++i) {
        g_tickNow += 10;
        play.UpdateGame();
    }
    ASSERT_EQ(g_gameState, GS_SHOT_DONE);
    // Shot and judgement take separate updates: the one before ended the replay, this one applies
    // the rules.
    play.UpdateGame();
    EXPECT_TRUE(g_gameState == GS_AIMING || g_gameState == GS_BALL_IN_HAND) << g_gameState;
    EXPECT_EQ(play.m_shooterSeat, 1);
    bool judged = false;
    for (const std::string& t : host.traces)
        judged = judged || t.find("CGameView::ApplyPoolRules()") == 0;
    EXPECT_TRUE(judged);
}

TEST_F(FlowTest, FindTargetBallTakesTheNearestOfTheGroupLowerOnTies) {
    struct Case {
        int group;
        std::vector<int> inPlay;
        int want;
    } cases[] = {
        {GROUP_NONE, {1, 2, 3, 8, 9}, 2},     // 2 and 9 tie: the lower wins
        {GROUP_SOLIDS, {1, 3, 9}, 3},
        {GROUP_STRIPES, {2, 9, 12}, 9},
        {GROUP_NONE, {8}, 8},                  // only the black left
        {GROUP_STRIPES, {1, 2}, 8},
        {GROUP_BLACK, {1, 8}, 8},
    };
    balls[0].SetRenderPosition(0, 0);
    // Distances from the cue ball are 50, 20, 25, 5, 20 and 40 for balls 1, 2, 3, 8, 9 and 12. The
    // others lie on the cue ball itself, so they would win at once if the in-play flags were
    // ignored.
    const float spots[16][2] = {{0, 0}, {50, 0}, {20, 0}, {0, 25}, {0, 0}, {0, 0}, {0, 0}, {0, 0},
                                {5, 0}, {-20, 0}, {0, 0}, {0, 0}, {0, 40}, {0, 0}, {0, 0}, {0, 0}};
    for (int i = 1; i < 16; ++i)
        balls[i].SetRenderPosition(spots[i][0], spots[i][1]);
    for (const Case& c : cases) {
        for (int& b : play.m_ballInPlay)
            b = 0;
        for (int b : c.inPlay)
            play.m_ballInPlay[b] = 1;
        play.m_shooterSeat = 1;
        play.m_players[1].group = static_cast<uint8_t>(c.group);
        // The black at 5 is nearest in the first case yet is passed over while other balls remain.
        // For stripes with just 1 and 2 left the answer is 8, even though its in-play flag is 0
        // there.
        EXPECT_EQ(play.FindTargetBall(), c.want) << "group " << c.group;
    }
}

// Codes by where the line from the cue ball back past it leaves the table.
TEST_F(FlowTest, SelectViewFromAimBoundaries) {
    // The edges are at x = ±127 and y = ±63.5. For (-115, 0) to (-114, 10) the slope is 10, so the
    // line back meets y = -63.5 at x = -115 - 6.35 = -121.35, close enough to the corner for code
    // 5 instead of 0.
    struct Case {
        float cx, cy, x, y;
        int code;   // -1: no change
    } cases[] = {
        {0, 0, 127, 63.5f, 5},        // back to the corner: yL -63.5
        {0, 0, 127, 50, 1},           // yL = -50
        {0, 0, 127, 60, 5},           // yL = -60
        {0, 0, 10, 20, 0},            // steep: leaves through the bottom
        {-100, 0, -90, 10, 1},        // yL -27
        {-115, 0, -114, 10, 5},       // steep near the left: xB -121.35
        {0, 0, -127, 50, 3},          // left and above: yR -50
        {0, 0, -127, 60, 6},
        {0, 0, -10, 20, 0},
        {0, 0, -127, -50, 3},         // left and below: yR 50
        {0, 0, -127, -60, 7},
        {0, 0, -10, -20, 2},
        {0, 0, 127, -50, 1},          // right and below: yL 50
        {0, 0, 127, -60, 8},
        {0, 0, 10, -20, 2},
        {0, 0, 0, 30, -1},            // level in x
        {0, 0, 30, 0, -1},            // level in y
    };
    GoLocal();
    play.m_shooterSeat = 0;
    for (const Case& c : cases) {
        balls[0].SetRenderPosition(c.cx, c.cy);
        // Presets are read from what the site recorded, so the record is emptied to keep an
        // earlier case's preset from passing for this one's.
        site.sent.clear();
        play.SelectViewFromAim(c.x, c.y);
        std::vector<int> p = site.Presets();
        if (c.code < 0)
            EXPECT_TRUE(p.empty()) << c.x << "," << c.y;
        else
            EXPECT_TRUE(!p.empty() && p.back() == c.code)
                << c.cx << "," << c.cy << " -> " << c.x << "," << c.y << " got " << (p.empty() ? -1 : p.back());
    }
}

TEST_F(FlowTest, UpdateWaitsForTheScene) {
    host.sceneReady = 0;
    g_gameState = GS_AIMING;
    // Charging while aiming would raise the power to 1.5 in one update, so a power of 0 proves
    // that the update returned after its 500 ms sleep.
    play.m_charging = 1;
    play.UpdateGame();
    EXPECT_EQ(host.sleeps, std::vector<DWORD>{500});
    EXPECT_EQ(play.m_power, 0.0f);
}

}  // namespace
