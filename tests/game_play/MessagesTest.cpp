/*
 * Gives a game play the messages that other views send, presses its draw and give-up buttons, and
 * checks the queues, the boxes shown and the messages sent back. Aims, shots and placements are
 * filtered on arrival and then queued; a queued placement takes effect only in the next
 * UpdateGame. A draw request is handled at once through a box of the fake host, whose answer the
 * test sets beforehand. The button tests run tables of cases through one helper, which sets up the
 * game, presses the button and compares the outcome.
 */
#include "PlayFixture.h"

#include <cmath>
#include <limits>

namespace {

typedef PlayTest MessagesTest;

// The values are ones that a looker-on's view would take, so only the local user being the shooter
// can keep them out of the queues. Queued, they would act on moves this view has already made.
TEST_F(MessagesTest, TheShootersOwnMovesComingBackAreNotQueued) {
    GoOnline(0, 0);
    AimUpdate a{1, 2, 3};
    ShotCommand s{10, 5, 5};
    CueBallPlacement p{-100, 0, 1, 1};
    play.OnAimMsg(&a, sizeof a);
    play.OnShotMsg(&s, sizeof s);
    play.OnPlacementMsg(&p, sizeof p);
    EXPECT_TRUE(play.m_aimQueue.IsEmpty());
    EXPECT_TRUE(play.m_shotQueue.IsEmpty());
    EXPECT_TRUE(play.m_placementQueue.IsEmpty());
}

// Each velocity component may be at most 64 either way, the limit included, and must be finite.
// The length must be exactly the 12 bytes of the command, neither shorter nor longer.
TEST_F(MessagesTest, ReceivedShotsMustHaveSaneVelocities) {
    GoOnline(1, 0);
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float vx, vy;
        int length;
        bool queued;
    } cases[] = {{64, -64, 12, true}, {64.5f, 0, 12, false}, {0, -65, 12, false}, {nan, 0, 12, false},
                 {0, inf, 12, false}, {1, 1, 11, false},    {1, 1, 13, false}};
    for (const Case& c : cases) {
        play.m_shotQueue.Clear();
        ShotCommand s{10, c.vx, c.vy};
        // Larger than the command, so the case of length 13 still points at memory that exists.
        unsigned char bytes[16] = {};
        std::memcpy(bytes, &s, sizeof s);
        play.OnShotMsg(bytes, c.length);
        EXPECT_EQ(play.m_shotQueue.GetCount(), c.queued ? 1 : 0) << c.vx << "," << c.vy << " len " << c.length;
    }
}

TEST_F(MessagesTest, QueuesKeepTheNewestWithinTheirLimits) {
    GoOnline(1, 0);
    for (int i = 0; i < 70; ++i) {
        AimUpdate a{static_cast<float>(i), 0, 0};
        play.OnAimMsg(&a, sizeof a);
        ShotCommand s{i, 1, 1};
        play.OnShotMsg(&s, sizeof s);
    }
    // This aim must be refused before room is made for it. If it pushed out an entry, the oldest
    // angle below would be 7 and not 6.
    AimUpdate bad{std::numeric_limits<float>::quiet_NaN(), 0, 0};
    play.OnAimMsg(&bad, sizeof bad);
    EXPECT_EQ(play.m_aimQueue.GetCount(), kMaxQueuedAims);
    EXPECT_EQ(play.m_shotQueue.GetCount(), kMaxQueuedShots);
    AimUpdate oldest;
    play.m_aimQueue.Pop(&oldest);
    // Of the aims 0 to 69 the last 64 remain, so the oldest is 6. Of the shots the last 4 remain,
    // so the first is 66.
    EXPECT_EQ(oldest.angle, 6.0f);
    ShotCommand first;
    play.m_shotQueue.Pop(&first);
    EXPECT_EQ(first.power, 66);
}

// The placement queue holds one entry, and each arrival replaces the one that waits. A single
// update therefore goes straight to (-90, 20), and since that one is final, the game moves on to
// aiming and the permission to place is withdrawn.
TEST_F(MessagesTest, OnlyTheNewestOfThreePlacementsIsApplied) {
    GoOnline(1, 0);
    g_gameState = GS_BALL_IN_HAND;
    CueBallPlacement ps[3] = {{-110, 10, 0, 1}, {-100, -5, 0, 0}, {-90, 20, 1, 1}};
    for (CueBallPlacement& p : ps)
        play.OnGameEvent(GM_PLACEMENT, &p, sizeof p);
    play.UpdateGame();
    EXPECT_FLOAT_EQ(play.m_balls[0].x, -90.0f);
    EXPECT_FLOAT_EQ(balls[0].GetRenderY(), 20.0f);
    EXPECT_EQ(g_gameState, GS_AIMING) << "the third was final";
    EXPECT_EQ(play.m_placementAllowed, 0);
    EXPECT_TRUE(play.m_placementQueue.IsEmpty());
}

// With the final flag at 0 the update moves the ball and takes over the valid flag, but the
// shooter may go on placing.
TEST_F(MessagesTest, AMovingPlacementKeepsBallInHand) {
    GoOnline(1, 0);
    g_gameState = GS_BALL_IN_HAND;
    CueBallPlacement p{-100, 0, 0, 1};
    play.OnPlacementMsg(&p, sizeof p);
    play.UpdateGame();
    EXPECT_EQ(g_gameState, GS_BALL_IN_HAND);
    EXPECT_EQ(play.m_placementAllowed, 1);
    EXPECT_EQ(play.m_placementValid, 1);
}

// The box reaches to 127 in x and 63 in y on either side, ends included; one more in either
// direction is refused.
TEST_F(MessagesTest, PlacementsOutsideTheDragBoxAreIgnored) {
    GoOnline(1, 0);
    struct Case {
        int x, y;
        bool taken;
    } cases[] = {{-127, -63, true}, {127, 63, true}, {128, 0, false}, {0, 64, false}, {-128, 0, false},
                 {0, -64, false},  {1 << 30, 0, false}};
    for (const Case& c : cases) {
        play.m_placementQueue.Clear();
        CueBallPlacement p{c.x, c.y, 0, 1};
        play.OnPlacementMsg(&p, sizeof p);
        EXPECT_EQ(play.m_placementQueue.GetCount(), c.taken ? 1 : 0) << c.x << "," << c.y;
    }
}

// The box appears only for a player who is not shooting, and only if the message has a payload.
// Yes is sent back as 1 and No as 0.
TEST_F(MessagesTest, DrawRequestIsAskedOfThePlayerWhoIsNotShooting) {
    struct Case {
        int shooter;
        bool player;
        int length;
        int answer;
        int sent;   // -1: nothing sent
    } cases[] = {{0, true, 4, PLAY_ANSWER_YES, 1}, {0, true, 4, PLAY_ANSWER_NO, 0}, {1, true, 4, PLAY_ANSWER_YES, -1},
                 {0, false, 4, PLAY_ANSWER_YES, -1}, {0, true, 0, PLAY_ANSWER_YES, -1}};
    for (const Case& c : cases) {
        // Assigning a new fake in place drops the boxes and answers of the case before, while the
        // host object keeps its address.
        host = FakePlayHost();
        site.sent.clear();
        GoOnline(1, c.shooter, c.player);
        host.answers = {c.answer};
        int32_t any = 0;
        play.OnGameEvent(GM_DRAW_REQUEST, &any, c.length);
        if (c.sent < 0) {
            EXPECT_TRUE(host.boxes.empty());
            EXPECT_TRUE(site.sent.empty());
            continue;
        }
        ASSERT_EQ(host.boxes.size(), 1u);
        EXPECT_EQ(host.boxes[0].first, "对方求和，是否同意？");
        ASSERT_EQ(site.Types(), std::vector<int>{GM_DRAW_ANSWER});
        EXPECT_EQ(site.sent[0].As<int32_t>(), c.sent);
    }
}

// The second request arrives from inside the first call, while its box is still open. Only the
// outer call may show a box and send an answer.
TEST_F(MessagesTest, ASecondDrawRequestWhileTheQuestionIsOpenIsIgnored) {
    GoOnline(1, 0);
    int32_t any = 0;
    host.whileBoxOpen = [&] {
        host.whileBoxOpen = nullptr;
        play.OnDrawRequestMsg(&any, sizeof any);
    };
    play.OnDrawRequestMsg(&any, sizeof any);
    EXPECT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(site.sent.size(), 1u);
}

// Draw and give-up buttons: the decision trees with scripted answers.
struct ButtonCase {
    const char* name;
    bool online, player;
    int mySeat, shooter, state;
    int drawRequests, strokes;
    int answer;
    std::string box;        // "" no box
    std::string status;     // "" none
    std::vector<int> sent;
    int endState;
};

class ButtonTest : public PlayTest {
protected:
    // The caller must put in a fresh host and empty site.sent first: this clears neither the
    // statuses nor the sent messages, and both are compared below.
    void Run(const ButtonCase& c, bool giveUp) {
        SCOPED_TRACE(c.name);
        if (c.online)
            GoOnline(c.mySeat, c.shooter, c.player);
        else
            GoLocal();
        // Set after the setup, because GoLocal takes no shooter and the local cases need one too.
        play.m_shooterSeat = c.shooter;
        play.m_myDrawRequests = c.drawRequests;
        play.m_strokeCount = c.strokes;
        g_gameState = c.state;
        host.answers = {c.answer};
        // Emptied after the setup, so that only what the button itself does is compared.
        host.boxes.clear();
        host.startButton.clear();
        if (giveUp)
            play.OnGiveUp();
        else
            play.OnRequestDraw();
        EXPECT_EQ(host.boxes.empty() ? std::string() : host.boxes[0].first, c.box);
        EXPECT_EQ(host.statuses.empty() ? std::string() : host.statuses.back(), c.status);
        EXPECT_EQ(site.Types(), c.sent);
        EXPECT_EQ(g_gameState, c.endState);
        // A status text goes with the end of a game, and the start button must then be switched on
        // exactly once.
        if (!c.status.empty()) {
            EXPECT_EQ(host.startButton, std::vector<int>{1});
        }
    }
};

TEST_F(ButtonTest, RequestDraw) {
    const int Y = PLAY_ANSWER_YES, N = PLAY_ANSWER_NO;
    // The order of refusals shows in the cases: a game not under way or a looker-on gets no box at
    // all, while the opponent's turn and a second request each get a box that says why. Only a Yes
    // to the confirmation sends the request, and the game state does not change with it.
    const ButtonCase cases[] = {
        {"local", false, true, 0, 1, GS_AIMING, 0, 0, Y, "", "哈哈，平局", {}, GS_GAME_OVER},
        {"local, waiting", false, true, 0, 0, GS_WAITING, 0, 0, Y, "", "", {}, GS_WAITING},
        {"game over", true, true, 0, 0, GS_GAME_OVER, 0, 0, Y, "", "", {}, GS_GAME_OVER},
        {"looker-on", true, false, 0, 0, GS_AIMING, 0, 0, Y, "", "", {}, GS_AIMING},
        {"opponent shoots", true, true, 0, 1, GS_AIMING, 0, 0, Y, "对方正在打球，不要打扰对方!", "", {}, GS_AIMING},
        {"second request", true, true, 0, 0, GS_AIMING, 1, 0, Y, "您求和超过1次，不可再求和!", "", {}, GS_AIMING},
        {"confirmed", true, true, 0, 0, GS_SHOT_RUNNING, 0, 0, Y, "请确认是否要求和？", "", {GM_DRAW_REQUEST},
         GS_SHOT_RUNNING},
        {"declined", true, true, 0, 0, GS_AIMING, 0, 0, N, "请确认是否要求和？", "", {}, GS_AIMING},
    };
    for (const ButtonCase& c : cases) {
        host = FakePlayHost();
        site.sent.clear();
        Run(c, false);
    }
    // The confirmed request counts: the next one is refused.
    EXPECT_EQ(play.m_myDrawRequests, 0);
    host = FakePlayHost();
    site.sent.clear();
    // Case 6 is the confirmed one. It runs again because every run sets the count back to its own
    // start value.
    Run(cases[6], false);
    EXPECT_EQ(play.m_myDrawRequests, 1);
    host = FakePlayHost();
    site.sent.clear();
    // Called without Run, which would reset the count to 0 and so hide the refusal.
    play.OnRequestDraw();
    EXPECT_EQ(host.boxes[0].first, "您求和超过1次，不可再求和!");
    EXPECT_TRUE(site.sent.empty());
}

TEST_F(ButtonTest, GiveUp) {
    const int Y = PLAY_ANSWER_YES, N = PLAY_ANSWER_NO;
    // In a local game the seat that shoots gives up, so the other one wins at once. Online a
    // give-up needs 20 strokes: 19 is refused and 20 asks for confirmation, even on the opponent's
    // turn. A Yes only sends the message; the state stays as it was. The looker-on has 30 strokes,
    // so the count is not what stops him.
    const ButtonCase cases[] = {
        {"local, seat 0 shoots", false, true, 0, 0, GS_AIMING, 0, 0, Y, "", "哈哈，右玩家蠃了", {}, GS_GAME_OVER},
        {"local, seat 1 shoots", false, true, 0, 1, GS_BALL_IN_HAND, 0, 0, Y, "", "哈哈，左玩家蠃了", {}, GS_GAME_OVER},
        {"local, waiting", false, true, 0, 0, GS_WAITING, 0, 0, Y, "", "", {}, GS_WAITING},
        {"looker-on", true, false, 0, 0, GS_AIMING, 0, 30, Y, "", "", {}, GS_AIMING},
        {"stroke 19", true, true, 0, 1, GS_AIMING, 0, 19, Y, "击杆没超过20杆，不能认输!", "", {}, GS_AIMING},
        {"stroke 20", true, true, 0, 1, GS_AIMING, 0, 20, Y, "您的确要认输吗？", "", {GM_GIVE_UP}, GS_AIMING},
        {"declined", true, true, 0, 0, GS_AIMING, 0, 25, N, "您的确要认输吗？", "", {}, GS_AIMING},
        {"game over", true, true, 0, 0, GS_GAME_OVER, 0, 25, Y, "", "", {}, GS_GAME_OVER},
    };
    for (const ButtonCase& c : cases) {
        host = FakePlayHost();
        site.sent.clear();
        Run(c, true);
    }
}

TEST_F(MessagesTest, DrawAnswersAreAcceptedWithoutEffect) {
    GoOnline(0, 1);
    int32_t answer[2] = {1, 1};
    EXPECT_EQ(play.OnGameEvent(GM_DRAW_ANSWER, answer, sizeof answer), E_NOTIMPL);
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_TRUE(host.statuses.empty());
}

}  // namespace
