/*
 * Drives one game play object through its module interface and its session, state and seat
 * callbacks, with a scripted host, site and users around it. Most online tests enter through
 * GoOnline, which attaches the site before it starts the session, then feed in a record or event
 * and read the play's fields, the globals and the fakes' logs. Globals such as g_gameState and
 * g_myTurn are shared by play and tests, and the fixture sets them anew for each test. The logs
 * only grow, so a test that counts entries clears them first or allows for what the setup logged.
 */
#include "PlayFixture.h"

namespace {

// The alias gives these tests a suite name of their own while they run on the PlayTest fixture.
typedef PlayTest ModuleTest;

TEST_F(ModuleTest, QueryInterfaceGivesOneObjectUnderEveryName) {
    void* unknown = nullptr;
    void* module = nullptr;
    void* alt = nullptr;
    void* notify = nullptr;
    // Starts as its own address, so the null check further down proves that a failed query clears
    // the out pointer.
    void* none = &none;
    IGameModule* game = &play;
    ASSERT_EQ(game->QueryInterface(IID_IUnknown, &unknown), S_OK);
    ASSERT_EQ(game->QueryInterface(IID_IGameModule, &module), S_OK);
    ASSERT_EQ(game->QueryInterface(IID_IGameModuleAlt, &alt), S_OK);
    ASSERT_EQ(game->QueryInterface(IID_IGameModuleNotify, &notify), S_OK);
    EXPECT_EQ(unknown, module);
    EXPECT_EQ(alt, module);
    // The cast gives the address of the notify base inside play, which can differ from the address
    // of the module interface; comparing with plain &play would be wrong then.
    EXPECT_EQ(notify, static_cast<IGameModuleNotify*>(&play));
    EXPECT_EQ(play.m_refCount, 4);
    // The notify interface's IUnknown is the module's.
    void* viaNotify = nullptr;
    static_cast<IGameModuleNotify*>(notify)->QueryInterface(IID_IGameModule, &viaNotify);
    EXPECT_EQ(viaNotify, module);
    const IID other = {0xA18730A4, 0x553F, 0x4F14, {0x83, 0xE5, 0xEB, 0x79, 0x2F, 0xDE, 0x4C, 0x50}};
    EXPECT_EQ(game->QueryInterface(other, &none), E_NOINTERFACE);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(game->QueryInterface(IID_IGameModule, nullptr), E_FAIL);
    // The query through the notify interface raised the count from 4 to 5; the unknown id and the
    // null out pointer added nothing.
    EXPECT_EQ(play.m_refCount, 5);
    EXPECT_EQ(game->Release(), 4u);
}

TEST_F(ModuleTest, QueriesAnswerAndCheckTheirPointers) {
    int n = 0, three[3] = {};
    // Filled beforehand, so the terminator found at text[0] must have been written by QueryText.
    char text[4] = "xyz";
    EXPECT_EQ(play.QueryNumber(&n), S_OK);
    EXPECT_EQ(n, 180000);
    EXPECT_EQ(play.GetPlayerCounts(three), S_OK);
    EXPECT_EQ(three[0], 2);  // seats
    EXPECT_EQ(three[1], 2);
    EXPECT_EQ(three[2], 2);  // least players of a running game
    EXPECT_EQ(play.GetGameOptions(three), S_OK);
    // The same array still held 2 here from GetPlayerCounts, so 5 shows that GetGameOptions wrote
    // it.
    EXPECT_EQ(three[2], 5);
    EXPECT_EQ(play.QueryText(text), S_OK);
    EXPECT_EQ(text[0], '\0');
    EXPECT_EQ(play.QueryNumber(nullptr), E_INVALIDARG);
    EXPECT_EQ(play.GetPlayerCounts(nullptr), E_INVALIDARG);
    EXPECT_EQ(play.GetGameOptions(nullptr), E_INVALIDARG);
    EXPECT_EQ(play.QueryText(nullptr), E_INVALIDARG);
    EXPECT_EQ(play.SetSite(nullptr), E_INVALIDARG);
    EXPECT_EQ(play.QueryOption1(), S_OK);
    EXPECT_EQ(play.QueryOption2(), E_FAIL);
    EXPECT_EQ(play.OnSiteReset(), E_NOTIMPL);
}

TEST_F(ModuleTest, InitGameSessionTakesTheLocalUser) {
    play.SetSite(&site);
    // SetSite takes one reference on the site and fetches its seat collection at once, before any
    // session starts.
    EXPECT_EQ(site.refs, 1u);
    EXPECT_EQ(play.m_pPlayers, &site.seats);
    // No local user yet: nothing happens.
    g_gameState = GS_AIMING;
    EXPECT_EQ(play.InitGameSession(), S_OK);
    EXPECT_FALSE(play.IsOnline());
    EXPECT_EQ(g_gameState, GS_AIMING);

    host.texts = {{kSessionTextFirst, "A"}, {kSessionTextSecond, "B"}};
    me.seat = 1;
    me.player = false;
    site.me = &me;
    AimUpdate a{};
    // The queued aim and the power stand for leftovers of an earlier game, which a new session
    // must drop.
    play.m_aimQueue.Push(a);
    play.m_power = 7.0f;
    EXPECT_EQ(play.InitGameSession(), S_OK);
    EXPECT_TRUE(play.IsOnline());
    EXPECT_EQ(play.m_mySeat, 1);
    EXPECT_EQ(g_sessionJoined, 1);
    EXPECT_EQ(g_gameState, GS_WAITING);
    EXPECT_TRUE(play.m_aimQueue.IsEmpty());
    EXPECT_EQ(play.m_power, 0.0f);
    EXPECT_EQ(host.startButton, std::vector<int>{0}) << "a looker-on cannot start";
    // The opening line: both string-table texts in one red append, then a line break.
    typedef std::vector<std::pair<std::string, COLORREF>> Appends;
    EXPECT_EQ((Appends{{"AB", 0xFF0000}, {"\r\n", 0x404080}}), chatOutput.appended);
}

TEST_F(ModuleTest, CanQuitAsksOnlyOnlineWhileAGameRuns) {
    // Counting through the states relies on their values being consecutive from GS_WAITING to
    // GS_GAME_OVER.
    for (int state = GS_WAITING; state <= GS_GAME_OVER; ++state) {
        g_gameState = state;
        host.boxes.clear();
        EXPECT_EQ(play.CanQuit(), S_OK) << "local play, state " << state;
        EXPECT_TRUE(host.boxes.empty());
    }
    GoOnline(0, 0);
    for (int state = GS_WAITING; state <= GS_GAME_OVER; ++state) {
        bool asks = state >= GS_AIMING && state <= GS_SHOT_DONE;
        for (int answer : {PLAY_ANSWER_YES, PLAY_ANSWER_NO}) {
            g_gameState = state;
            host.boxes.clear();
            // Assigned, not appended: a state that shows no box leaves its answer unused, and that
            // answer must not reach the next round.
            host.answers = {answer};
            // E_FAIL needs both a running game and the answer No; wherever no box is shown, the
            // scripted No has no effect.
            HRESULT want = !asks || answer == PLAY_ANSWER_YES ? S_OK : E_FAIL;
            EXPECT_EQ(play.CanQuit(), want) << "state " << state;
            EXPECT_EQ(host.boxes.size(), asks ? 1u : 0u);
            if (asks) {
                EXPECT_EQ(host.boxes[0], std::make_pair(std::string("如果现在退出，将视为逃跑，您的确要退出吗？"),
                                                        static_cast<int>(PLAY_BOX_YES_NO)));
            }
        }
    }
}

TEST_F(ModuleTest, GameEventsGoToTheirHandlers) {
    // The local user sits on seat 1 while seat 0 shoots, so aims arriving here are the opponent's
    // and get queued.
    GoOnline(1, 0);
    AimUpdate aim{1, 2, 3};
    // E_NOTIMPL is the usual result of an event that has a handler, not a sign of failure: the
    // full-sized aim below returns it too and is queued. E_FAIL marks the types that are not
    // taken.
    struct Case {
        int type;
        HRESULT result;
    } cases[] = {{GM_AIM, E_NOTIMPL},         {GM_SHOT, E_NOTIMPL},         {GM_PLACEMENT, E_NOTIMPL},
                 {GM_GIVE_UP, E_NOTIMPL},     {GM_UNUSED_12, E_NOTIMPL},    {GM_DRAW_ANSWER, E_NOTIMPL},
                 {GM_DRAW_REQUEST, E_NOTIMPL}, {GM_VIEW_PRESET, E_NOTIMPL}, {GM_SHOT_RESULT, E_FAIL},
                 {GM_TIMEOUT, E_FAIL},        {0, E_FAIL},                  {2, E_FAIL}, {200, E_FAIL}};
    for (const Case& c : cases)
        EXPECT_EQ(play.OnGameEvent(c.type, &aim, 0), c.result) << c.type;
    EXPECT_EQ(play.OnGameEvent(GM_AIM, &aim, sizeof aim), E_NOTIMPL);
    // The table's GM_AIM came with length 0 and queued nothing; only the call with the full size
    // counts.
    EXPECT_EQ(play.m_aimQueue.GetCount(), 1);
}

TEST_F(ModuleTest, GameStateIsTakenOver) {
    GoOnline(1, 0);
    GameStateRecord r = Record(GS_AIMING, 0);
    r.strokes = 12;
    // Draw requests are held per seat; the local seat is 1, so element 1 must end up in
    // m_myDrawRequests.
    r.drawRequests[1] = 1;
    r.players[0].group = GROUP_SOLIDS;
    r.balls[6].onTable = 0;
    r.balls[6].x = 11250.0f;
    r.balls[2].x = 40.0f;
    r.balls[2].y = -10.0f;
    r.message = 3;
    // Power and queued shots from before the record must not survive it, or an old shot could play
    // on the new table.
    play.m_power = 9.0f;
    ShotCommand s{1, 1, 1};
    play.m_shotQueue.Push(s);
    EXPECT_EQ(play.OnGameState(&r), S_OK);
    EXPECT_EQ(g_gameState, GS_AIMING);
    EXPECT_EQ(play.m_strokeCount, 12);
    EXPECT_EQ(play.m_myDrawRequests, 1);
    EXPECT_EQ(play.m_players[0].group, GROUP_SOLIDS);
    EXPECT_EQ(play.m_ballInPlay[6], 0);
    EXPECT_EQ(balls[6].GetX(), kOffTableX);
    EXPECT_FLOAT_EQ(balls[2].GetRenderX(), 40.0f);
    EXPECT_EQ(play.m_power, 0.0f);
    EXPECT_TRUE(play.m_shotQueue.IsEmpty());
    // The message's text from the string table, shown as it stands.
    EXPECT_EQ(host.statuses, std::vector<std::string>{"击入非目标球，犯规罚%d分"});
    // Seat 0 is to shoot and the local seat is 1, so the turn stays away and the window is not
    // brought forward.
    EXPECT_EQ(g_myTurn, 0);
    EXPECT_EQ(host.fronts, 0);
}

TEST_F(ModuleTest, AGameStatesMessageShowsItsText) {
    // The cases touch both ends of the range: 2 and 19 show a text, while their neighbours 1 and
    // 20 show none.
    const struct {
        int message;
        const char* text;  // nullptr: no status line
    } cases[] = {
        {2, "换对手击球"}, {12, "主球落袋，犯规停击一次"}, {19, "未先击中花球，犯规停击一次"},
        {-1, nullptr},      {0, nullptr},                  {1, nullptr},  // codes without a string
        {20, nullptr},
    };
    GoOnline(1, 0);
    for (const auto& c : cases) {
        host.statuses.clear();
        GameStateRecord r = Record(GS_AIMING, 0);
        r.message = c.message;
        EXPECT_EQ(play.OnGameState(&r), S_OK);
        if (c.text)
            EXPECT_EQ(host.statuses, std::vector<std::string>{c.text}) << c.message;
        else
            EXPECT_TRUE(host.statuses.empty()) << c.message;
    }
}

TEST_F(ModuleTest, RefusedRecordsChangeNothing) {
    GoOnline(0, 0);
    // The first, second and fourth records carry a bad state or shooter (6, 2 and -1); the third
    // has its winner spoilt on the next line.
    GameStateRecord bad[4] = {Record(6, 0), Record(GS_AIMING, 2), Record(GS_GAME_OVER, 0), Record(-1, 0)};
    bad[2].winner = 3;
    g_gameState = GS_WAITING;
    for (GameStateRecord& r : bad)
        EXPECT_EQ(play.OnGameState(&r), E_INVALIDARG);
    EXPECT_EQ(play.OnGameState(nullptr), E_INVALIDARG);
    // None of the refused records asks for GS_WAITING, so a state taken from one of them would
    // show here.
    EXPECT_EQ(g_gameState, GS_WAITING);
}

TEST_F(ModuleTest, ShooterTurnBringsTheWindowForwardAndAimsTheView) {
    // Starts with the opponent as shooter, so it is the record that hands the turn to the local
    // seat.
    GoOnline(0, 1);
    GameStateRecord r = Record(GS_AIMING, 0);
    play.OnGameState(&r);
    EXPECT_EQ(g_myTurn, 1);
    EXPECT_EQ(host.fronts, 1);
    EXPECT_FALSE(site.Presets().empty()) << "automatic view, sent to the opponent";
    // Ball in hand: placement allowed, view preset 1, no automatic view.
    site.sent.clear();
    // A placement judged valid earlier must not carry over into a new ball in hand.
    play.m_placementValid = 1;
    GameStateRecord b = Record(GS_BALL_IN_HAND, 0);
    play.OnGameState(&b);
    EXPECT_EQ(play.m_placementAllowed, 1);
    EXPECT_EQ(play.m_placementValid, 0);
    EXPECT_EQ(site.Presets(), (std::vector<int>{5, 1}));
}

TEST_F(ModuleTest, ShotDoneForTheLocalShooterRunsTheShotAgain) {
    GoOnline(0, 1);
    GameStateRecord r = Record(GS_SHOT_DONE, 0);
    r.power = 20;
    r.vx = 20.0f;
    r.vy = 0.5f;
    play.OnGameState(&r);
    EXPECT_EQ(g_gameState, GS_SHOT_RUNNING);
    EXPECT_FLOAT_EQ(play.m_shotVX, 20.0f);
    // Not for a shot the simulation must not take.
    r.vx = 1e9f;
    // The first part left a shot running, and a state that arrives during a shot is queued, not
    // applied. Emptying the queue and leaving GS_SHOT_RUNNING lets the next record take effect at
    // once.
    play.m_snapshotQueue.Clear();
    g_gameState = GS_WAITING;
    play.OnGameState(&r);
    EXPECT_EQ(g_gameState, GS_SHOT_DONE);
}

TEST_F(ModuleTest, GameOverTexts) {
    struct Case {
        bool player;
        int mySeat, winner;
        const char* text;   // nullptr: none
    } cases[] = {{true, 0, 0, "哈哈，我赢了!"}, {true, 0, 1, "呜呜，我输了!"}, {false, 0, 1, "Bob蠃了"},
                 {true, 1, 255, nullptr}, {false, 0, 255, nullptr}};
    for (const Case& c : cases) {
        // Assigned in place: play keeps its pointer to this object, while logs and answers of the
        // previous case vanish.
        host = FakePlayHost();
        GoOnline(c.mySeat, 0, c.player);
        // A looker-on is told the winner by name, so winner 1 takes this entry and gives a text
        // beginning with Bob. Players get a text about themselves instead.
        std::strcpy(play.m_playerNames[1], "Bob");
        GameStateRecord r = Record(GS_GAME_OVER, 0);
        r.winner = c.winner;
        play.OnGameState(&r);
        if (c.text)
            EXPECT_EQ(host.statuses, std::vector<std::string>{c.text});
        else
            EXPECT_TRUE(host.statuses.empty());
        EXPECT_EQ(host.startButton.back(), c.player ? 1 : 0);
    }
}

TEST_F(ModuleTest, StateDuringTheReplayWaitsAndKeepsLaterMoves) {
    GoOnline(1, 0);
    // Eleven frames set m_frameCount to 10; the replay that starts at tick 0 is over by tick 100.
    StillFrames(11);
    RunReplayFrom(0);
    AimUpdate early{5, 0, 0};
    play.OnAimMsg(&early, sizeof early);
    GameStateRecord first = Record(GS_BALL_IN_HAND, 0);
    GameStateRecord second = Record(GS_AIMING, 0);
    second.strokes = 7;
    play.OnGameState(&first);
    play.OnGameState(&second);
    // The second state replaces the first in the queue, so only its 7 strokes and GS_AIMING are
    // applied later.
    EXPECT_EQ(play.m_snapshotQueue.GetCount(), 1);
    EXPECT_TRUE(play.m_aimQueue.IsEmpty()) << "moves before the state are dropped with it";
    AimUpdate late{45, 0, 0};
    play.OnAimMsg(&late, sizeof late);
    EXPECT_EQ(g_gameState, GS_SHOT_RUNNING);
    g_tickNow = 100;
    play.UpdateGame();   // the replay ends
    EXPECT_EQ(g_gameState, GS_SHOT_DONE);
    play.UpdateGame();   // the waiting state is applied
    EXPECT_EQ(g_gameState, GS_AIMING);
    EXPECT_EQ(play.m_strokeCount, 7);
    EXPECT_EQ(play.m_aimQueue.GetCount(), 1) << "the aim sent after the state is kept";
}

TEST_F(ModuleTest, PlayerNamesAndTheStartClock) {
    GoOnline(0, 0);
    me.state = 3;   // seated, not ready
    other.seat = 1;
    std::memset(other.name, 'n', sizeof other.name);   // no terminator in the user's name
    EXPECT_EQ(play.OnPlayerChanged(1, 4, &other), S_OK);
    // 31 characters and a terminator fill the 32-byte entry, so the copy has to cut the name and
    // end it itself.
    EXPECT_EQ(std::strlen(play.m_playerNames[1]), 31u);
    EXPECT_EQ(play.m_startTimer, static_cast<UINT>(TIMER_START_CLOCK));
    EXPECT_EQ(host.timersStarted.size(), 1u);
    // Started once: a second ready player event leaves it running.
    play.m_startCountdown = 12;
    play.OnPlayerChanged(1, 4, &other);
    EXPECT_EQ(play.m_startCountdown, 12);
    EXPECT_EQ(host.timersStarted.size(), 1u);
    // Seats other than 0 and 1 name nobody.
    char before[2][32];
    std::memcpy(before, play.m_playerNames, sizeof before);
    // Seat 5 lies outside the two-row name table, so using it as an index would write past the
    // table.
    play.OnPlayerChanged(5, 3, &other);
    EXPECT_EQ(std::memcmp(before, play.m_playerNames, sizeof before), 0);
    // A looker-on or an inactive user changes nothing; no user fails.
    FakeSeatUser looker;
    looker.player = false;
    std::strcpy(looker.name, "L");
    play.OnPlayerChanged(0, 3, &looker);
    EXPECT_NE(std::string(play.m_playerNames[0]), "L");
    EXPECT_EQ(play.OnPlayerChanged(0, 3, nullptr), E_FAIL);
}

TEST_F(ModuleTest, SeatedPlayerRestartsTheClockWhileTheLocalUserIsReady) {
    GoOnline(0, 0);
    me.state = 4;
    EXPECT_EQ(play.OnPlayerSeated(1, &other), E_NOTIMPL);
    play.m_startCountdown = 3;
    play.OnPlayerSeated(1, &other);
    // Unlike OnPlayerChanged, seating a player restarts a running clock: the countdown goes from 3
    // back to 30 and the timer is started a second time.
    EXPECT_EQ(play.m_startCountdown, 30);
    EXPECT_EQ(host.timersStarted.size(), 2u);
    EXPECT_EQ(play.OnPlayerLeft(1, &other), S_OK);
    EXPECT_EQ(play.m_startTimer, 0u);
    EXPECT_EQ(host.timersStopped.back(), static_cast<UINT>(TIMER_START_CLOCK));
    // Game start stops it too, with its status line.
    play.OnPlayerSeated(1, &other);
    play.OnGameStart();
    EXPECT_EQ(play.m_startTimer, 0u);
    EXPECT_EQ(host.statuses.back(), "游戏开始啦!");
}

TEST_F(ModuleTest, HotSeatModeNamesTheTwoSides) {
    play.EnterHotSeatMode();
    // The fixture starts with g_onlineMode at 1, so this zero comes from EnterHotSeatMode.
    EXPECT_EQ(g_onlineMode, 0);
    EXPECT_FALSE(play.IsOnline());
    EXPECT_STREQ(play.m_playerNames[0], "左玩家");
    EXPECT_STREQ(play.m_playerNames[1], "右玩家");
}

}  // namespace
