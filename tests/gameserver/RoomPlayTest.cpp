// The stand-in server's room with one client whose side panel core hands
// every table event through the real table site into the real game play
// (one per process: the play's state is global); the other clients are
// recording ones.
#include "RoomHarness.h"

#include "CSeatUser.h"
#include "Camera.h"
#include "FrameClock.h"
#include "GamePlay.h"
#include "PlayFakes.h"
#include "RoomTexts.h"
#include "ServerPayloads.h"
#include "ShotReplayRecord.h"
#include "SoundGlobals.h"
#include "TableFakes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

namespace {

using payload::U16;

// The last game state of that type the client was sent.
GameStateRecord StateOf(const RoomClient& c, unsigned char type) {
    GameStateRecord r;
    std::memset(static_cast<void*>(&r), 0, sizeof r);
    for (const GameData& d : GameDataOf(c))
        if (d.seat == kServerSender && d.type == type) {
            EXPECT_TRUE(ReadGameStateRecord(d.data.data(), (int)d.data.size(), &r));
        }
    return r;
}

ClientCommand Start() {
    ClientCommand c;
    BuildStartRequest(&c);
    return c;
}

class RoomPlay : public ::testing::Test {
protected:
    RoomPlay() : play(&host, balls) {
        g_gameState = GS_WAITING;
        g_spin = 0.0f;
        g_onlineMode = 1;
        g_myTurn = 0;
        g_cueAngle = g_cuePullX = g_cuePullY = 0.0f;
        g_cursorOnTable = 1;
        g_rightDragging = 0;
        g_tableAngle = g_savedTableAngle = 0.0f;
        g_sessionJoined = 0;
        g_powerStep = 1.5f;
        g_powerHold = g_aimReplayTick = g_aimSendTick = g_placeSendTick = 0;
        g_soundAvailable = 0;
        g_tickNow = 100000;
        g_camera = CCamera();
        play.SetUpTable();
        for (int i = 0; i < kBallCount; ++i) balls[i].Init(i, 7, 1);
        play.SetSiteWindow(&window);
        play.m_clientWidth = 600;
        play.m_clientHeight = 400;
    }

    // The playing client first (seat 0), then a player and a looker-on.
    void Seat() {
        a = &room.Join(&play);
        b = &room.Join();
        c = &room.Join();
    }
    void StartGame() {
        Seat();
        g_gameState = GS_WAITING;
        play.OnStartButton();
        ASSERT_TRUE(b->Send(Start()));
        room.Flush();
    }
    // A release of the button with the aim point at (dx, dy) from the cue ball.
    void Shoot(float power, float dx, float dy) {
        g_aimPoint = AimPoint{balls[0].GetRenderX() + dx, balls[0].GetRenderY() + dy, 0.0f};
        g_cursorOnTable = 1;
        play.m_power = power;
        ASSERT_TRUE(play.OnLButtonUpAt(0, 0) || g_gameState == GS_SHOT_RUNNING);
        room.Flush();
    }
    void ReplayToTheEnd() {
        for (int i = 0; i < 2100 && g_gameState == GS_SHOT_RUNNING; ++i) {
            g_tickNow += kGameTickMs;
            play.UpdateGame();
        }
        room.Flush();
    }
    bool Traced(const std::string& piece) const {
        for (const std::string& t : host.traces)
            if (t.find(piece) != std::string::npos) return true;
        return false;
    }

    FakePlayHost host;
    FakeSiteWindow window;
    CBall balls[kBallCount];
    CGamePlay play;
    CRoomHarness room;   // after the play: its links go first
    RoomClient* a = nullptr;
    RoomClient* b = nullptr;
    RoomClient* c = nullptr;
};

}  // namespace

TEST_F(RoomPlay, TheRoomsEventsReachTheGameThroughTheSite) {
    Seat();
    // The local record opened the session: the play is online on seat 0.
    ASSERT_TRUE(play.IsOnline());
    EXPECT_EQ(0, play.m_mySeat);
    EXPECT_EQ(1, g_sessionJoined);
    EXPECT_EQ(b->myName, play.m_playerNames[1]) << "the other player's record reached the game";
    EXPECT_EQ(a->myName, play.m_playerNames[0]);
    EXPECT_EQ(0, play.m_site.GetSeatPosition(0));
    EXPECT_EQ(1, play.m_site.GetSeatPosition(1));
    EXPECT_EQ((std::vector<std::string>{"forward"}), window.calls);
    // The options notice went out first; the server has no use for it.
    EXPECT_EQ(3, play.m_site.Seats().CountActive() + play.m_site.Seats().At(0)->Lookers()->Count());

    // Start: command 11 from the play itself, the others ready too, and the game starts.
    g_gameState = GS_WAITING;
    play.OnStartButton();
    room.Flush();
    EXPECT_EQ((std::vector<std::string>{U16(a->Id())}), b->Payloads(kServerUserReady));
    ISeatUser* mine = nullptr;
    ASSERT_EQ(S_OK, play.m_site.GetMyPlayer(&mine));
    EXPECT_EQ(SeatReady, mine->GetState(nullptr));
    ASSERT_TRUE(b->Send(Start()));
    room.Flush();
    EXPECT_EQ(GS_AIMING, g_gameState);
    EXPECT_EQ(0, play.m_shooterSeat);
    EXPECT_EQ(kTableRunning, play.m_site.TableStatus());
    EXPECT_EQ(SeatPlaying, mine->GetState(nullptr));
    EXPECT_EQ(1, g_myTurn);
    EXPECT_GE(host.fronts, 1) << "the shooter's window comes forward";
    ASSERT_FALSE(host.statuses.empty());
    EXPECT_EQ("游戏开始啦!", host.statuses.back());

    // During the game, leaving counts as an escape and the game asks.
    host.answers.push_back(PLAY_ANSWER_NO);
    EXPECT_EQ(0, a->core.QueryCloseGame());
    EXPECT_EQ(SeatPlaying, mine->GetState(nullptr));
    ASSERT_FALSE(host.boxes.empty());
    EXPECT_EQ("如果现在退出，将视为逃跑，您的确要退出吗？", host.boxes.back().first);

    // A chat line from b reaches a's output.
    ClientCommand line;
    BuildChat(&line, kNoUser, RGB(1, 2, 3), "hi", 2);
    a->effects.TakeCalls();
    ASSERT_TRUE(b->Send(line));
    room.Flush();
    EXPECT_EQ((std::vector<std::string>{"append 030201 " + b->myName + "说： hi\r\n"}), a->effects.TakeCalls());
}

TEST_F(RoomPlay, TheBreakIsReplayedJudgedAndTraced) {
    StartGame();
    ASSERT_EQ(GS_AIMING, g_gameState);
    GameStateRecord racked = StateOf(*b, 0x83);
    for (RoomClient* x : {a, b, c}) x->Forget();

    Shoot(35.0f, 200.0f, 3.0f);
    ASSERT_EQ(GS_SHOT_RUNNING, g_gameState);
    // The shot reaches the other views as the shooter sent it.
    for (RoomClient* x : {b, c}) {
        std::vector<GameData> d = GameDataOf(*x);
        ASSERT_EQ(1u, d.size());
        EXPECT_EQ(0, d[0].seat);
        EXPECT_EQ(GM_SHOT, d[0].type);
        ShotCommand shot;
        ASSERT_TRUE(ReadPayload(d[0].data.data(), (int)d[0].data.size(), &shot));
        EXPECT_EQ(35, V(shot.power));
        EXPECT_EQ(play.m_shotVX, V(shot.vx));
        EXPECT_EQ(play.m_shotVY, V(shot.vy));
    }
    EXPECT_TRUE(Traced("CGameView::StartShot() : stroke 1 at "));

    ReplayToTheEnd();
    int stateNow = g_gameState, shooterNow = play.m_shooterSeat;
    // An independent run of the same shot on the racked table (a table of its
    // own; building it resets the game's globals, read above).
    CBall refBalls[kBallCount];
    CGameTable ref(refBalls);
    ref.SetUpTable();
    for (int i = 0; i < kBallCount; ++i) refBalls[i].SetRenderPosition(racked.balls[i].x, racked.balls[i].y);
    ref.SimulateShot(play.m_shotVX, play.m_shotVY);
    BallState end[kBallCount];
    for (int i = 0; i < kBallCount; ++i) {
        const BallPosition& p = ref.m_frames[ref.m_frameCount][i];
        refBalls[i].SetPhysicsPosition(p.x, p.y, 0.0f);
        end[i].x = refBalls[i].GetRenderX();
        end[i].y = refBalls[i].GetRenderY();
    }
    char line[64];
    std::snprintf(line, sizeof line, "stroke 1 balls %08X", static_cast<unsigned>(HashBallPositions(end)));
    EXPECT_TRUE(Traced(line)) << line;
    EXPECT_TRUE(Traced("CGameView::ReplayShot() : stroke 1 first frame at "));

    // The server judged the shooter's account and every view has the same state.
    std::vector<GameData> judged = GameDataOf(*b);
    ASSERT_FALSE(judged.empty());
    EXPECT_EQ(0x81, judged.back().type);
    GameStateRecord s;
    ASSERT_TRUE(ReadGameStateRecord(judged.back().data.data(), (int)judged.back().data.size(), &s));
    EXPECT_EQ(1, V(s.strokes));
    EXPECT_EQ(V(s.state), stateNow);
    EXPECT_EQ(V(s.shooter), shooterNow);
    EXPECT_EQ(1, play.m_strokeCount);
    for (int i = 0; i < kBallCount; ++i) {
        if (!s.balls[i].onTable) continue;
        EXPECT_EQ(V(end[i].x), V(s.balls[i].x)) << i;
        EXPECT_EQ(V(end[i].y), V(s.balls[i].y)) << i;
    }
}

TEST_F(RoomPlay, TheOpponentsMovesAndTheLookOnNoticesReachThePlay) {
    StartGame();
    // The other player as shooter: its moves reach the play's queues.
    GameStateRecord s;
    s = StateOf(*b, 0x83);
    s.shooter = 1;
    play.OnGameState(&s);   // as if the server had passed the turn
    room.Flush();
    std::string aim(sizeof(AimUpdate), '\0');
    AimUpdate u{45.0f, 1.0f, 2.0f};
    std::memcpy(&aim[0], &u, sizeof u);
    std::string fromB = std::string("\x01\x01", 2) + aim;
    a->core.DispatchCommand(kServerGameData, fromB.data(), (int)fromB.size());
    EXPECT_EQ(1, play.m_aimQueue.GetCount());
    // Seats no player holds are dropped by the side panel before the site.
    a->core.DispatchCommand(kServerGameData, (std::string("\x03\x01", 2) + aim).data(), 2 + (int)aim.size());
    EXPECT_EQ(1, play.m_aimQueue.GetCount());

    // The local player's look-on permission goes to the server and comes back to the others as 0x89;
    // the server's 0x89 for the local player changes it here without an echo.
    ISeatUser* mine = nullptr;
    ASSERT_EQ(S_OK, play.m_site.GetMyPlayer(&mine));
    for (RoomClient* x : {a, b, c}) x->Forget();
    mine->SetLookOnAllowed(1);
    room.Flush();
    std::vector<GameData> toC = GameDataOf(*c);
    ASSERT_EQ(1u, toC.size());
    EXPECT_EQ(0x89, toC[0].type);
    size_t sentBefore = a->net.sent.size();
    std::string notice = std::string{char(kServerSender), char(0x89)} + U16(a->Id()) + std::string(2, '\0') + '\0';
    a->core.DispatchCommand(kServerGameData, notice.data(), (int)notice.size());
    EXPECT_EQ(0, mine->GetLookOnAllowed(nullptr));
    EXPECT_EQ(sentBefore, a->net.sent.size());
}

TEST_F(RoomPlay, TheLocalUserLeavingAndAKick) {
    Seat();
    // b, seated, kicks the looker-on c... only a seated player may: a kicks c.
    a->core.SetMenuUser(c->Id());
    a->core.OnKickUser();
    room.Flush();
    EXPECT_TRUE(c->closed);
    EXPECT_EQ(0, play.m_site.Seats().At(0)->Lookers()->Count()) << "the looker-on's leave reached the site";
    // The local user's own leave empties the table.
    std::string leave = U16(a->Id());
    a->core.DispatchCommand(kServerUserLeave, leave.data(), 2);
    EXPECT_EQ(0, play.m_site.Seats().CountActive());
    ISeatUser* mine = nullptr;
    EXPECT_EQ(E_FAIL, play.m_site.GetMyPlayer(&mine));
}

TEST_F(RoomPlay, WithoutAServerThePlayIsLocal) {
    RoomClient x;
    x.effects.Wire(x.core);
    x.core.SetLink(&x.link);
    x.core.SetGameView(&play);
    x.net.connectResult = 0;
    EXPECT_EQ(0, x.core.OpenLinkAndAttach("127.0.0.1:1", nullptr));
    EXPECT_FALSE(play.IsOnline());
    EXPECT_EQ(0, g_onlineMode);
    EXPECT_STREQ("左玩家", play.m_playerNames[0]);
    EXPECT_STREQ("右玩家", play.m_playerNames[1]);
    // Leaving needs no question, and chat says there is no connection.
    EXPECT_EQ(1, x.core.QueryCloseGame());
    x.effects.input = "hello";
    x.core.SendChatFromInput(true);
    EXPECT_EQ((std::vector<std::string>{std::string("text ") + roomtext::kNotConnected}), x.effects.TakeCalls());
}

TEST_F(RoomPlay, EveryTableCommandOfTheSidePanelReachesTheSiteAndThePlay) {
    Seat();
    CSeatList& seats = play.m_site.Seats();
    auto send = [&](unsigned char command, const std::string& data) {
        a->core.DispatchCommand(command, data.data(), (int)data.size());
    };
    auto stateOf = [&](WORD id) {
        ISeatUser* u = nullptr;
        return SUCCEEDED(seats.FindUser(id, &u)) ? u->GetState(nullptr) : 0xDEADu;
    };
    WORD bob = b->Id(), cat = c->Id();
    struct Case {
        const char* what;
        unsigned char command;
        std::string data;
        WORD who;
        DWORD state;
    } cases[] = {
        {"ready", kServerUserReady, U16(bob), bob, SeatReady},
        {"start of play", kServerUserStartPlay, U16(bob), bob, SeatPlaying},
        {"offline", kServerUserOffline, U16(bob), bob, SeatOffline},
        {"back", kServerUserBack, U16(bob), bob, SeatPlaying},
        {"notice", kServerUserNotice, U16(bob), bob, SeatPlaying},
        {"end of play", kServerUserEndPlay, U16(bob), bob, SeatSeated},
        {"a looker-on's start", kServerUserStartPlay, U16(cat), cat, SeatPlaying},
    };
    for (const Case& k : cases) {
        send(k.command, k.data);
        EXPECT_EQ(k.state, stateOf(k.who)) << k.what;
    }
    // Statistics and details reach the seat users; a detail tells the game again.
    std::string stats = U16(bob) + std::string(4, '\x07') + std::string(16, '\0');
    send(kServerUserStats, stats);
    ISeatUser* u = nullptr;
    ASSERT_TRUE(SUCCEEDED(seats.FindUser(bob, &u)));
    UserStats st;
    u->GetStats(&st);
    DWORD score = st.score;
    EXPECT_EQ(0x07070707u, score);
    std::string detail = std::string("\x50\x00", 2) + U16(bob) + std::string(8, '\0');
    detail += std::string("text") + std::string(28, '\0') + std::string("club") + std::string(28, '\0') + std::string(4, '\0');
    std::strcpy(play.m_playerNames[1], "x");
    send(kServerUserDetail, detail);
    char club[kUserNameSize];
    u->GetClubName(club);
    EXPECT_STREQ("club", club);
    EXPECT_EQ(b->myName, play.m_playerNames[1]);
    // The table option.
    send(kServerTableOption, std::string("\x05", 1));
    EXPECT_EQ(5, play.m_site.GetTableOption());
    // A user leaving the table.
    send(kServerUserLeave, U16(cat));
    EXPECT_EQ(0xDEADu, stateOf(cat));
    // Enter complete and the game's own messages: a draw request from the other player is asked.
    send(kServerEnterComplete, "");
    g_gameState = GS_AIMING;
    play.m_shooterSeat = 1;
    host.answers.push_back(PLAY_ANSWER_YES);
    send(kServerGameData, std::string("\x01\x11", 2) + std::string(4, '\0'));
    ASSERT_FALSE(host.boxes.empty());
    EXPECT_EQ("对方求和，是否同意？", host.boxes.back().first);
}

// A looker-on who comes during a game: the server's 0x82 puts the table as it
// stands into its play at once.
TEST_F(RoomPlay, ALookerOnComingDuringAGameSeesTheTableAsItStands) {
    a = &room.Join();
    b = &room.Join();
    ASSERT_TRUE(a->Send(Start()));
    ASSERT_TRUE(b->Send(Start()));
    room.Flush();
    GameStateRecord racked = StateOf(*a, 0x83);
    ShotReplayRecord r;
    r.shot = racked.shot;
    r.shot.BeginShot();
    r.shot.firstTouched = 3;
    r.shot.railCount = 2;
    r.shot.potted[r.shot.pottedCount++] = 3;
    for (int i = 0; i < kBallCount; ++i) {
        r.balls[i].onTable = racked.balls[i].onTable;
        r.balls[i].x = racked.balls[i].x + (i == 0 ? 20.0f : 0.0f);
        r.balls[i].y = racked.balls[i].y;
    }
    r.balls[3].onTable = 0;
    r.balls[3].x = kOffTableX * 3.75f;
    ClientCommand result;
    ASSERT_TRUE(BuildGameData(&result, GM_SHOT_RESULT, &r, (int)sizeof r));
    ASSERT_TRUE(a->Send(result));
    room.Flush();
    GameStateRecord judged = StateOf(*b, 0x81);
    ASSERT_EQ(GS_AIMING, V(judged.state));

    c = &room.Join(&play);
    EXPECT_EQ(GS_AIMING, g_gameState);
    EXPECT_EQ(0, play.m_shooterSeat);
    EXPECT_EQ(V(judged.strokes), play.m_strokeCount);
    for (int i = 0; i < kBallCount; ++i) {
        EXPECT_EQ(judged.balls[i].onTable != 0, play.m_ballInPlay[i] != 0) << i;
        EXPECT_EQ(V(judged.balls[i].x), balls[i].GetRenderX()) << i;
        EXPECT_EQ(V(judged.balls[i].y), balls[i].GetRenderY()) << i;
    }
    EXPECT_EQ(0, g_myTurn);
    EXPECT_TRUE(Traced("CGameView::OnGameState() : state 1, shooter 0, strokes"));
}
