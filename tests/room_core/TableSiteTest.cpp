// The table site over the real seat list and link, with a recording game.
#include "CGameSite.h"
#include "CSeatUser.h"
#include "ClientCommands.h"
#include "GameGlobals.h"
#include "RoomCommands.h"
#include "RoomTexts.h"
#include "ServerPayloads.h"
#include "TableFakes.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using payload::U16;
using payload::U32;
typedef std::vector<std::string> Calls;

namespace {

// Recorded calls name a user as seat:id, so "changed 1:2 3" is bob (id 2) on seat 1 entering state
// 3. The number after the pair is the seat state.
const WORD kMe = 1, kBob = 2, kCat = 3, kDan = 4;

// The fields are packed by the same helper that builds server payloads and then copied over the
// struct, so the site sees the wire layout. For a looker-on, watched holds the name of the player
// being watched.
UserRecord Record(WORD id, const char* name, int seat, DWORD status, const char* watched = "") {
    std::string bytes = payload::Enter({id, name, seat, status, 0, 0, watched});
    UserRecord r;
    std::memcpy(&r, bytes.data(), sizeof r);
    return r;
}

// Only state, winner and message are set by hand; the rest stays as GameSnapshot makes it. The
// resize cuts or pads with filler: kGameStateRecordSize - 1 gives a record one byte short, and +
// 40 puts 40 bytes of 0x5A behind a whole one.
std::string StateBytes(int state, size_t size = kGameStateRecordSize) {
    GameSnapshot s;
    s.record.state = state;
    s.record.winner = kNoWinner;
    s.record.message = kNoStatusMessage;
    std::string bytes(reinterpret_cast<const char*>(&s.record), sizeof s.record);
    bytes.resize(size, '\x5A');
    return bytes;
}

// Game data starts with two bytes, the sender and the message type, and the payload follows. The
// explicit char casts are needed because the types reach above 0x7F, and braces do not allow that
// narrowing on their own.
std::string FromServer(unsigned char type, const std::string& payload = "") {
    return std::string{char(kServerSender), char(type)} + payload;
}

// A site with a connected link and fake neighbours. The order of the members matters: they are
// destroyed from last to first, so the site goes before the window, the game and the link that it
// was given.
struct SiteRig {
    CFakeLinkTransport net;
    CSafeLink link{net, FixedTicks};
    FakeGame game;
    FakeSiteWindow window;
    std::unique_ptr<CGameSite> site{new CGameSite};
    std::unique_ptr<SentCommands> sent;
    ITableEventSink* sink = nullptr;

    // The order here is fixed: the recorder takes the link's send key, so it can be made only
    // after Connect. That is why sent is a pointer and not a plain member.
    SiteRig() {
        link.Connect("127.0.0.1:1", nullptr);
        sent.reset(new SentCommands(net, link.GetSendKey()));
        site->SetWindow(&window);
    }
    // The calls that attaching itself makes on the game are dropped, so a test's first Take shows
    // only what came after. A failed ASSERT leaves this helper but not the test that called it.
    void Attach() {
        ASSERT_EQ(S_OK, site->Attach(&game, &link, nullptr, &sink));
        game.Take();
    }
    // Has to come before the local user's own Enter, since the site starts a session when the
    // entering record carries this id.
    void Me(WORD id) { site->SetMyUserId(&id); }
    // Gives 1 for a record that was taken and 0 for a refused one, such as id 600 or a seat that
    // the table does not have.
    int Enter(WORD id, const char* name, int seat, DWORD status, const char* watched = "") {
        UserRecord r = Record(id, name, seat, status, watched);
        return site->OnUserEnter(&r);
    }
    int Data(const std::string& bytes) { return site->OnGameData(bytes.data(), static_cast<int>(bytes.size())); }
    // The local user on seat 0, bob on seat 1 and cat watching seat 0.
    void Table(DWORD myStatus = UserSeated) {
        // The local user enters before cat because cat's record names "me" as the watched player.
        // With UserPlaying the table starts out running and still waiting for a game state.
        Attach();
        Me(kMe);
        Enter(kMe, "me", 0, myStatus);
        Enter(kBob, "bob", 1, UserSeated);
        Enter(kCat, "cat", 0, UserLookingOn, "me");
        // Entering three users leaves calls in all three recorders. Each is emptied, so the tests
        // can compare whole lists and not search them.
        game.Take();
        window.calls.clear();
        sent->Take();
    }
    ISeatUser* User(WORD id) {
        ISeatUser* u = nullptr;
        // A failed lookup becomes null, so tests can use this to check that a user is gone.
        return SUCCEEDED(site->Seats().FindUser(id, &u)) ? u : nullptr;
    }
    // Whatever its state, leaving included.
    DWORD State(WORD id) {
        // Walks the seats and their lookers-on directly instead of using FindUser, so a player in
        // SeatLeaving is still reported.
        CSeatList& seats = site->Seats();
        for (int s = 0; s < seats.Count(); ++s) {
            CSeatUser* player = seats.At(s);
            // An emptied seat keeps the id of its last player. Without the SeatEmpty test, a user
            // who left would be reported from that old seat, even if now watching another one.
            if (player->Id() == id && player->GetState(nullptr) != SeatEmpty) return player->GetState(nullptr);
            for (int i = 0; i < player->Lookers()->Count(); ++i)
                if (player->Lookers()->At(i)->Id() == id) return player->Lookers()->At(i)->GetState(nullptr);
        }
        // A marker for "at no seat"; the CanLeave case without a local user expects it.
        return 0xDEAD;
    }
    std::vector<FakeLinkCommand> Sent() { return sent->Take(); }
};

// Flattens the commands to "command:data;" so that one comparison covers their number, order and
// bytes. Command 18 with the single byte C1 reads "18:\xC1;".
std::string Bytes(const std::vector<FakeLinkCommand>& cmds) {
    std::string s;
    for (const FakeLinkCommand& c : cmds) s += std::to_string(c.command) + ":" + c.data + ";";
    return s;
}

// The test framework makes a new fixture for each test, so no table state passes from one to the
// next. Tests that loop over cases build a SiteRig per case for the same reason.
class Site : public ::testing::Test, protected SiteRig {};

}  // namespace

TEST_F(Site, InterfacesAndAttach) {
    void* p = nullptr;
    EXPECT_EQ(E_INVALIDARG, site->QueryInterface(IID_IGameSite, nullptr));
    // The site has two interface bases, so the pointer's value depends on which one is asked for.
    // IUnknown has to give the IGameSite pointer, as COM wants one fixed identity for an object.
    ASSERT_EQ(S_OK, site->QueryInterface(IID_IUnknown, &p));
    EXPECT_EQ(static_cast<IGameSite*>(site.get()), p);
    ASSERT_EQ(S_OK, site->QueryInterface(IID_IGameSite, &p));
    EXPECT_EQ(static_cast<IGameSite*>(site.get()), p);
    ASSERT_EQ(S_OK, site->QueryInterface(IID_ITableEventSink, &p));
    EXPECT_EQ(static_cast<ITableEventSink*>(site.get()), p);
    // p still holds the sink pointer from the query before, so the null check that follows shows
    // that a refused query clears its output.
    EXPECT_EQ(E_NOINTERFACE, site->QueryInterface(IID_ISeatUser, &p));
    EXPECT_EQ(nullptr, p);

    // Both refused calls come before the good one on purpose: a failed Attach must leave the site
    // able to be attached later.
    EXPECT_EQ(E_FAIL, site->Attach(nullptr, &link, nullptr, &sink));
    EXPECT_EQ(E_FAIL, site->Attach(&game, nullptr, nullptr, &sink));
    Attach();
    EXPECT_EQ(static_cast<ITableEventSink*>(site.get()), sink);
    EXPECT_EQ(static_cast<IGameSite*>(site.get()), game.site);
    EXPECT_EQ(2, site->Seats().Count());
    // The game's module interface, asked with its own IID.
    IGameModule* module = nullptr;
    EXPECT_EQ(S_OK, site->GetGameModule(&module));
    EXPECT_EQ(static_cast<IGameModule*>(&game), module);
    EXPECT_EQ(1, site->GetTableOption());
    // Here 1 means taken and 0 refused, unlike the HRESULT calls above. The refused null call must
    // not keep the next one from storing 7.
    BYTE option = 7;
    EXPECT_EQ(0, site->SetTableOption(nullptr, 1));
    EXPECT_EQ(1, site->SetTableOption(&option, 1));
    EXPECT_EQ(7, site->GetTableOption());
}

// A position is the distance from the local seat, counted upwards and around the table: (seat -
// mine + seats) % seats. With 3 seats and the local user on seat 2, seat 0 gives (0 - 2 + 3) % 3 =
// 1, and seat 2 gives 0.
TEST_F(Site, SeatPositionsStartAtTheLocalSeat) {
    struct Case {
        int seats, mine;
        std::vector<int> positions;   // of seats 0, 1, ...
    } cases[] = {{2, 0, {0, 1}}, {2, 1, {1, 0}}, {3, 2, {1, 2, 0}}, {4, 1, {3, 0, 1, 2}}};
    for (const Case& c : cases) {
        SiteRig rig;
        rig.game.counts[0] = c.seats;
        rig.Attach();
        // Positions depend on the local seat, so until the local user has entered there is no
        // mapping: single lookups give -1 and the map call fails.
        EXPECT_EQ(-1, rig.site->GetSeatPosition(0)) << "before the local record";
        int* map = nullptr;
        EXPECT_EQ(E_FAIL, rig.site->GetSeatPositionMap(&map));
        rig.Me(kMe);
        ASSERT_EQ(1, rig.Enter(kMe, "me", c.mine, UserSeated));
        for (int s = 0; s < c.seats; ++s) EXPECT_EQ(c.positions[s], rig.site->GetSeatPosition(s)) << c.seats << "/" << s;
        // Seats just outside either end also give -1, so callers must check the result before
        // using it as an index.
        EXPECT_EQ(-1, rig.site->GetSeatPosition(-1));
        EXPECT_EQ(-1, rig.site->GetSeatPosition(c.seats));
        ASSERT_EQ(S_OK, rig.site->GetSeatPositionMap(&map));
        EXPECT_EQ(c.positions, std::vector<int>(map, map + c.seats));
    }
}

// The local user's status decides how the session opens. Seated and ready get "init" and then
// "reset"; playing and looking on get no reset, and for playing the table is marked as running at
// once.
TEST_F(Site, TheLocalRecordOpensTheSession) {
    struct Case {
        DWORD status;
        Calls game;
        int tableStatus;
    } cases[] = {
        {UserSeated, {"init", "reset", "seated 0:1", "changed 0:1 3"}, kTableIdle},
        {UserReady, {"init", "reset", "seated 0:1", "changed 0:1 4"}, kTableIdle},
        // Back in a running game: waits for the game state before it may leave.
        {UserPlaying, {"init", "seated 0:1", "changed 0:1 5"}, kTableRunning | kTableAwaitingState},
        {UserLookingOn, {"init", "seated 0:1", "changed 0:1 7"}, kTableIdle},
    };
    for (const Case& c : cases) {
        SiteRig rig;
        rig.Attach();
        rig.Me(kMe);
        ASSERT_EQ(1, rig.Enter(kMe, "me", 0, c.status));
        EXPECT_EQ(c.game, rig.game.Take()) << c.status;
        EXPECT_EQ(c.tableStatus, rig.site->TableStatus());
        EXPECT_EQ(Calls{"forward"}, rig.window.calls);
        // The game's options go first, as a 0xC4 notice.
        EXPECT_EQ("18:" + std::string("\xC4") + U32(5) + U32(6) + U32(7) + ";", Bytes(rig.Sent()));
        ISeatUser* mine = nullptr;
        // Works for the looking-on case as well, so "my player" can be a looker-on and not only
        // someone who holds a seat.
        ASSERT_EQ(S_OK, rig.site->GetMyPlayer(&mine));
        EXPECT_EQ(kMe, mine->GetUserId(nullptr));
    }
    // Another user's record does none of this.
    SiteRig rig;
    rig.Attach();
    rig.Me(kMe);
    rig.Enter(kBob, "bob", 1, UserSeated);
    EXPECT_EQ((Calls{"seated 1:2", "changed 1:2 3"}), rig.game.Take());
    EXPECT_TRUE(rig.window.calls.empty());
    EXPECT_TRUE(rig.Sent().empty());
    ISeatUser* mine = nullptr;
    // Setting the id is not enough: until a record with that id has entered, there is no local
    // player to return.
    EXPECT_EQ(E_FAIL, rig.site->GetMyPlayer(&mine));
    // Refused records: an id the seat list does not take, a seat beyond the table.
    EXPECT_EQ(0, rig.Enter(600, "big", 0, UserSeated));
    // The table has two seats, 0 and 1, so seat 2 is the first one beyond it.
    EXPECT_EQ(0, rig.Enter(9, "far", 2, UserSeated));
    EXPECT_TRUE(rig.game.Take().empty());
}

TEST_F(Site, AFailedSessionStartClosesTheMainWindow) {
    // When the game's init fails, the main window is asked to close, yet the record is still
    // forwarded to it afterwards. The expected list fixes that order.
    game.initResult = E_FAIL;
    Attach();
    Me(kMe);
    Enter(kMe, "me", 0, UserSeated);
    EXPECT_EQ((Calls{"close", "forward"}), window.calls);
}

// The rows follow the order of the checks. No local user, a looker-on or a closed link may go at
// once. A player waiting for the first state may not. After that the policy is asked if the game
// has one, then the game's own canquit, and in an idle match the user.
TEST_F(Site, CanLeave) {
    const std::string question = std::string("ask ") + roomtext::kMatchLeaveCaption + "|" + roomtext::kMatchLeaveQuestion;
    enum Setup { kNobody, kLooker, kClosedLink, kRejoined, kIdle, kRunning, kMatchIdle, kMatchRunning };
    struct Case {
        const char* name;
        Setup setup;
        bool policy;
        // These are the fake game's answers. In rows with policy set to false, idle and playing
        // are not asked for, as the expected calls show, so their zeros have no effect.
        HRESULT idle, playing, canQuit;
        std::deque<bool> answers;
        int result;
        Calls game;              // what the game was asked
        bool asked;              // the match question
        DWORD stateAfter;        // the local player's
    } cases[] = {
        {"no local user", kNobody, false, 0, 0, S_OK, {}, 1, {}, false, 0xDEAD},
        {"a looker-on", kLooker, false, 0, 0, S_OK, {}, 1, {}, false, SeatLookingOn},
        {"not connected", kClosedLink, false, 0, 0, S_OK, {}, 1, {}, false, SeatPlaying},
        {"waiting for the first state", kRejoined, false, 0, 0, S_OK, {}, 0, {}, false, SeatPlaying},
        {"between games", kIdle, false, 0, 0, S_OK, {}, 1, {}, false, SeatLeaving},
        {"game on, may quit", kRunning, false, 0, 0, S_OK, {}, 1, {"canquit"}, false, SeatLeaving},
        {"game on, stays", kRunning, false, 0, 0, E_FAIL, {}, 0, {"canquit"}, false, SeatPlaying},
        {"match, yes", kMatchIdle, false, 0, 0, S_OK, {true}, 1, {}, true, SeatSeated},
        {"match, no", kMatchIdle, false, 0, 0, S_OK, {false}, 0, {}, true, SeatSeated},
        {"match while playing", kMatchRunning, false, 0, 0, E_FAIL, {true}, 0, {"canquit"}, false, SeatPlaying},
        {"idle policy fails", kIdle, true, E_FAIL, S_OK, S_OK, {}, 1, {"policy.idle", "canquit"}, false, SeatLeaving},
        {"idle policy fails, stays", kIdle, true, E_FAIL, S_OK, E_FAIL, {}, 0, {"policy.idle", "canquit"}, false,
         SeatSeated},
        {"idle policy silent", kIdle, true, E_NOTIMPL, S_OK, E_FAIL, {}, 1, {"policy.idle"}, false, SeatLeaving},
        {"playing policy allows", kRunning, true, S_OK, S_OK, E_FAIL, {}, 1, {"policy.playing"}, false, SeatLeaving},
        {"playing policy fails", kRunning, true, S_OK, E_FAIL, E_FAIL, {}, 0, {"policy.playing", "canquit"}, false,
         SeatPlaying},
        {"playing policy silent", kRunning, true, S_OK, E_NOTIMPL, E_FAIL, {}, 0, {"policy.playing", "canquit"},
         false, SeatPlaying},
    };
    // An E_NOTIMPL from the policy means the default for that situation: between games the player
    // may go without canquit, during a game canquit decides. A policy failure leads to canquit in
    // both, and S_OK allows leaving without it.
    for (const Case& c : cases) {
        SiteRig rig;
        rig.game.policy = c.policy;
        rig.game.idle = c.idle;
        rig.game.playing = c.playing;
        rig.game.canQuit = c.canQuit;
        rig.window.answers = c.answers;
        if (c.setup == kNobody) {
            rig.Attach();
        } else if (c.setup == kLooker) {
            rig.Attach();
            rig.Me(kMe);
            // Bob has to be seated first, because the local user's looker-on record names him as
            // the watched player.
            rig.Enter(kBob, "bob", 0, UserSeated);
            rig.Enter(kMe, "me", 0, UserLookingOn, "bob");
        } else if (c.setup == kRejoined || c.setup == kClosedLink) {
            // Both setups start with the state still awaited. The closed link nevertheless gives
            // 1, which shows that the connection is checked before the wait.
            rig.Table(UserPlaying);
            if (c.setup == kClosedLink) rig.link.CloseConnect();
        } else {
            rig.Table();
            // The match is switched on before the game starts. In the running match canquit
            // refuses first, so the question is not shown although an answer is queued.
            if (c.setup == kMatchIdle || c.setup == kMatchRunning) rig.Data(FromServer(kTableMatchOn));
            if (c.setup == kRunning || c.setup == kMatchRunning) rig.Data(FromServer(kTableGameStarts, StateBytes(1)));
        }
        rig.game.Take();
        rig.window.calls.clear();
        EXPECT_EQ(c.result, rig.site->CanLeave()) << c.name;
        EXPECT_EQ(c.game, rig.game.Take()) << c.name;
        // The whole list is compared, so a question that should not appear fails the case just as
        // a missing one does.
        EXPECT_EQ(c.asked ? Calls{question} : Calls{}, rig.window.calls) << c.name;
        // Permission marks an active player as leaving, except after the match question: a yes
        // returns 1 but the player stays SeatSeated.
        EXPECT_EQ(c.stateAfter, rig.State(kMe)) << c.name;
    }
}

TEST_F(Site, TheRejoinedPlayerMayLeaveOnceTheStateArrived) {
    Table(UserPlaying);
    EXPECT_EQ(0, site->CanLeave());
    // The resent state clears only the waiting flag; the running flag stays. From here CanLeave is
    // decided by the game's canquit and no longer refused outright.
    EXPECT_EQ(1, Data(FromServer(kTableStateResent, StateBytes(GS_AIMING))));
    EXPECT_EQ(kTableRunning, site->TableStatus());
    game.canQuit = S_OK;
    EXPECT_EQ(1, site->CanLeave());
}

TEST_F(Site, LookOnChangesFromTheServerAreNotEchoed) {
    Table();
    ISeatUser* me = User(kMe);
    ISeatUser* cat = User(kCat);
    // The payload is five bytes: a two-byte id, two further bytes and the new setting in the last
    // one. Four bytes are therefore refused as too short further down.
    EXPECT_EQ(1, Data(FromServer(kTableLookOnChanged, U16(kMe) + std::string(2, '\0') + "\x01")));
    EXPECT_EQ(1, me->GetLookOnAllowed(nullptr));
    EXPECT_EQ(1, cat->GetLookOnAllowed(nullptr)) << "the seat's lookers-on follow";
    EXPECT_TRUE(Sent().empty());

    // The same change made here goes to the server: the player's for all its lookers-on...
    me->SetLookOnAllowed(0);
    // The length 2 is passed because the text contains a zero byte, at which a plain literal would
    // end. 0xFFFFFFFF takes the place of a list of ids and stands for all lookers-on.
    EXPECT_EQ("18:" + std::string("\xC2\x00", 2) + U32(0xFFFFFFFF) + ";", Bytes(Sent()));
    EXPECT_EQ(0, cat->GetLookOnAllowed(nullptr));
    // ...and from the user menu, for one looker-on.
    EXPECT_EQ(1, site->AllowLookOn(kCat, 1));
    EXPECT_EQ("19:" + U16(1) + U16(kCat) + std::string("\xC2\x01", 2) + U32(1) + ";", Bytes(Sent()));

    // Refused: too short, a user not at the table.
    EXPECT_EQ(0, Data(FromServer(kTableLookOnChanged, U16(kMe) + std::string(2, '\0'))));
    // Long enough this time, so it is the unknown id 77 that gets it refused. The check after it
    // shows that neither refusal touched the earlier setting.
    EXPECT_EQ(0, Data(FromServer(kTableLookOnChanged, U16(77) + std::string(3, '\1'))));
    EXPECT_EQ(0, me->GetLookOnAllowed(nullptr));
    // Forwarding is back after the server's change: a later local change is sent.
    Data(FromServer(kTableLookOnChanged, U16(kMe) + std::string(2, '\0') + "\x01"));
    me->SetLookOnAllowed(0);
    EXPECT_EQ(1u, Sent().size());
}

TEST_F(Site, GameStartAnswerComesFromSeatedPlayersOnly) {
    struct Case {
        DWORD myStatus;
        bool answers;
    } cases[] = {{UserSeated, true}, {UserReady, true}, {UserLookingOn, false}};
    for (const Case& c : cases) {
        SiteRig rig;
        rig.Attach();
        rig.Me(kMe);
        rig.Enter(kBob, "bob", 1, UserReady);
        // The looker-on goes to bob's seat 1 and watches him, while the other two cases take the
        // free seat 0.
        rig.Enter(kMe, "me", c.myStatus == UserLookingOn ? 1 : 0, c.myStatus, "bob");
        // The local user's entry has already sent the options notice. It has to be removed, or it
        // would stand before the start answer.
        rig.Sent();
        rig.game.Take();
        EXPECT_EQ(1, rig.Data(FromServer(kTableGameStarts, StateBytes(GS_AIMING))));
        EXPECT_EQ(c.answers ? "18:\xC1;" : "", Bytes(rig.Sent()));
        EXPECT_EQ(kTableRunning, rig.site->TableStatus());
        EXPECT_EQ(SeatPlaying, rig.State(kBob));
        // The game gets the state before it is told to start, so it starts from the new record and
        // not from the one before.
        EXPECT_EQ((Calls{"state 1", "start"}), rig.game.Take());
    }
}

TEST_F(Site, GameStatesNeedTheWholeRecord) {
    Table();
    // All three message types carry a state record and have to pass the same length check, one
    // byte short and with no payload at all.
    for (unsigned char type : {kTableStateJudged, kTableStateResent, kTableGameStarts}) {
        EXPECT_EQ(0, Data(FromServer(type, StateBytes(GS_AIMING, kGameStateRecordSize - 1)))) << int(type);
        EXPECT_EQ(0, Data(FromServer(type))) << int(type);
    }
    // A refused start starts nothing and answers nothing.
    EXPECT_TRUE(game.Take().empty());
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(kTableIdle, site->TableStatus());
    EXPECT_EQ(SeatSeated, State(kMe));
    // Whatever follows the record is not read.
    EXPECT_EQ(1, Data(FromServer(kTableStateJudged, StateBytes(GS_BALL_IN_HAND, kGameStateRecordSize + 40))));
    // Exactly one state was delivered, so none of the short messages before it reached the game.
    ASSERT_EQ(1u, game.states.size());
    EXPECT_EQ(GS_BALL_IN_HAND, game.states[0].state);
}

// Unlike the test before, these records have the full length and fail on their content: one ball
// coordinate that is not a number, and a state of 6.
TEST_F(Site, ARecordTheGameRefusesChangesNothingAtTheTable) {
    Table();
    std::string nanBall = StateBytes(GS_AIMING);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The offset is built from three parts: the start of balls, five whole entries, and y within
    // an entry, so it is the y of the sixth ball. memcpy is used because the target is a plain
    // byte string with no alignment for a float.
    std::memcpy(&nanBall[offsetof(GameStateRecord, balls) + 5 * sizeof(BallState) + offsetof(BallState, y)], &nan,
                sizeof nan);
    for (const std::string& record : {nanBall, StateBytes(6)}) {
        for (unsigned char type : {kTableStateJudged, kTableStateResent, kTableGameStarts})
            EXPECT_EQ(0, Data(FromServer(type, record))) << int(type);
    }
    EXPECT_TRUE(game.Take().empty());
    EXPECT_TRUE(Sent().empty()) << "no start answer";
    EXPECT_EQ(kTableIdle, site->TableStatus());
    EXPECT_EQ(SeatSeated, State(kMe));
}

TEST_F(Site, GameDataByType) {
    Table();
    // The views' messages go to the game without the sender's seat.
    game.eventResult = S_OK;
    // Sender 1, type 3 and 12 payload bytes arrive as "event 3 12": the two leading bytes are
    // taken off and only the payload length is recorded.
    EXPECT_EQ(1, Data(std::string("\x01\x03", 2) + std::string(12, '\0')));
    game.eventResult = E_NOTIMPL;
    // The game's E_NOTIMPL turns into 0 for the caller, though the event was still delivered.
    EXPECT_EQ(0, Data(std::string("\x01\x01", 2) + "abcd"));
    EXPECT_EQ((Calls{"event 3 12", "event 1 4"}), game.Take());
    // Types in the first list give 0 and those in the second give 1. Neither group reaches the
    // game, which the empty list afterwards confirms.
    for (int type : {0x80, 0x8A, 0x8E, 0xC1, 0xFF}) EXPECT_EQ(0, Data(FromServer(static_cast<unsigned char>(type)))) << type;
    for (int type : {0x84, 0x85, 0x86, 0x8B}) EXPECT_EQ(1, Data(FromServer(static_cast<unsigned char>(type)))) << type;
    EXPECT_TRUE(game.Take().empty());
    EXPECT_EQ(1, Data(FromServer(kTableMatchOn)));
    EXPECT_EQ(1, site->MatchOn());
    EXPECT_EQ(1, Data(FromServer(kTableMatchOff)));
    EXPECT_EQ(0, site->MatchOn());
    // A single byte has no type after the sender, so it must be refused before the type is read.
    EXPECT_EQ(0, Data(std::string(1, '\xFF')));

    // A game has to be running first, otherwise the return to seated and idle after the result
    // would prove nothing.
    Data(FromServer(kTableGameStarts, StateBytes(GS_AIMING)));
    game.Take();
    // The result: players seated again, the local player's game reset.
    EXPECT_EQ(1, Data(FromServer(kTableGameResult, U32(1))));
    EXPECT_EQ((Calls{"result 4", "reset"}), game.Take());
    EXPECT_EQ(SeatSeated, State(kBob));
    EXPECT_EQ(kTableIdle, site->TableStatus());

    Data(FromServer(kTableGameStarts, StateBytes(GS_AIMING)));
    game.Take();
    EXPECT_EQ(1, Data(FromServer(kTableGameEnds, "xy")));
    // The number after "end" is the payload length, 2 for "xy". As with a result, the local reset
    // comes after the game has been told.
    EXPECT_EQ((Calls{"end 2", "reset"}), game.Take());
    EXPECT_EQ(kTableIdle, site->TableStatus());
    // With the main window gone, the end is told and nothing else.
    Data(FromServer(kTableGameStarts, StateBytes(GS_AIMING)));
    game.Take();
    window.exists = false;
    Data(FromServer(kTableGameEnds));
    EXPECT_EQ((Calls{"end 0"}), game.Take());
    EXPECT_EQ(kTableRunning, site->TableStatus());
}

TEST_F(Site, UserEvents) {
    Table();
    // The rows share one table and run in order, each starting from the state the last one left.
    // Bob goes from ready to offline, playing and seated; cat starts to play in row four, so the
    // refused rows still expect SeatPlaying. Moving a row changes what later ones must expect.
    struct Case {
        const char* what;
        std::function<int()> call;
        int result;
        Calls game;
        WORD who;
        DWORD state;
    } cases[] = {
        {"ready", [&] { return site->OnUserReady(kBob); }, 1, {"changed 1:2 4"}, kBob, SeatReady},
        {"offline", [&] { return site->OnUserOffline(kBob); }, 1, {"offline 1:2", "changed 1:2 6"}, kBob, SeatOffline},
        {"back", [&] { return site->OnUserBack(kBob); }, 1, {"back 1:2", "changed 1:2 5"}, kBob, SeatPlaying},
        {"start", [&] { return site->OnUserStartPlay(kCat); }, 1, {"changed 0:3 5"}, kCat, SeatPlaying},
        {"end of another", [&] { return site->OnUserEndPlay(kBob); }, 1, {}, kBob, SeatSeated},
        {"end of mine", [&] { return site->OnUserEndPlay(kMe); }, 1, {"reset"}, kMe, SeatSeated},
        // Players only.
        {"ready of a looker", [&] { return site->OnUserReady(kCat); }, 0, {}, kCat, SeatPlaying},
        {"back of a looker", [&] { return site->OnUserBack(kCat); }, 0, {}, kCat, SeatPlaying},
        {"offline of a looker", [&] { return site->OnUserOffline(kCat); }, 0, {}, kCat, SeatPlaying},
        {"nobody", [&] { return site->OnUserStartPlay(99); }, 0, {}, kBob, SeatSeated},
        {"notice", [&] { return site->OnUserNotice(kBob); }, 1, {}, kBob, SeatSeated},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.result, c.call()) << c.what;
        EXPECT_EQ(c.game, game.Take()) << c.what;
        EXPECT_EQ(c.state, State(c.who)) << c.what;
    }
    // These events report what the server already knows, so none of them may send a command back.
    EXPECT_TRUE(Sent().empty());
}

TEST_F(Site, DetailsAndStats) {
    Table();
    std::string detail = payload::Detail(80, kCat, 11, 22, payload::Name("text"), payload::Name("club"));
    UserDetailRecord d;
    std::memcpy(&d, detail.data(), sizeof d);
    EXPECT_EQ(1, site->OnUserDetail(&d, 80));
    // New details are told to the game as a change with the same state, here 7 for a looker-on.
    EXPECT_EQ((Calls{"changed 0:3 7"}), game.Take());
    UserSlot slot;
    User(kCat)->GetUserRecord(&slot);
    // Copies: a packed field must not be bound to a reference.
    DWORD d1 = slot.detail1, d2 = slot.detail2, d3 = slot.detail3;
    EXPECT_EQ(11u, d1);
    EXPECT_EQ(22u, d2);
    EXPECT_EQ(99u, d3);
    EXPECT_STREQ("text", slot.detailText);
    EXPECT_STREQ("club", slot.clubName);
    // Not at the table, or not a whole record: 0 (never a failure code that reads as true).
    d.id = 77;
    EXPECT_EQ(0, site->OnUserDetail(&d, 80));
    EXPECT_EQ(0, site->OnUserDetail(&d, 79));
    EXPECT_EQ(0, site->OnUserDetail(nullptr, 80));
    EXPECT_TRUE(game.Take().empty());

    std::string stats = payload::Stats(kBob, 1234);
    UserStatsRecord s;
    std::memcpy(&s, stats.data(), sizeof s);
    // One byte less than the 22 of a whole record is refused, and the same record is then taken at
    // its full size.
    EXPECT_EQ(0, site->OnUserStats(&s, 21));
    EXPECT_EQ(1, site->OnUserStats(&s, 22));
    UserStats now;
    User(kBob)->GetStats(&now);
    DWORD score = now.score;
    EXPECT_EQ(1234u, score);
    s.id = 77;
    EXPECT_EQ(0, site->OnUserStats(&s, 22));
}

TEST_F(Site, TheLocalUserLeavingEmptiesTheTable) {
    Table();
    // Gives seat 1 a looker-on too, so the emptying has to cover the lists of both seats.
    Enter(kDan, "dan", 1, UserLookingOn, "bob");
    game.Take();
    EXPECT_EQ(1, site->OnUserLeave(kMe));
    // Each player leaves once, then the lookers-on, then the site resets.
    EXPECT_EQ((Calls{"left 0:1", "changed 0:1 1", "left 1:2", "changed 1:2 1", "left 0:3", "changed 0:3 1", "left 1:4",
                     "changed 1:4 1", "sitereset"}),
              game.Take());
    EXPECT_EQ(0, site->Seats().CountActive());
    EXPECT_EQ(nullptr, User(kCat));
    EXPECT_EQ(nullptr, User(kDan));
    // Checks the lists themselves, since a failed user lookup alone would not show entries left
    // behind. Such an entry would make cat appear twice in the new session below.
    for (int seat = 0; seat < 2; ++seat) EXPECT_EQ(0, site->Seats().At(seat)->Lookers()->Count());
    ISeatUser* mine = nullptr;
    EXPECT_EQ(E_FAIL, site->GetMyPlayer(&mine));
    EXPECT_EQ(kTableIdle, site->TableStatus());

    // A new session at the same table holds each looker-on once.
    Enter(kMe, "me", 0, UserSeated);
    Enter(kCat, "cat", 0, UserLookingOn, "me");
    EXPECT_EQ(1, site->Seats().At(0)->Lookers()->Count());
}

TEST_F(Site, AFormerPlayerBackAsALookerOnLeavesAgain) {
    Table();
    EXPECT_EQ(1, site->OnUserLeave(kBob));
    EXPECT_EQ((Calls{"left 1:2", "changed 1:2 1"}), game.Take());
    EXPECT_EQ(nullptr, User(kBob));
    // Bob's seat keeps its id, empty; bob comes back to watch seat 0.
    EXPECT_EQ(1, Enter(kBob, "bob", 0, UserLookingOn, "me"));
    EXPECT_EQ(SeatLookingOn, State(kBob));
    // Bob's id is now in two places, the empty seat 1 and the looker-on list of seat 0. The leave
    // has to pass over the empty seat and remove the list entry.
    EXPECT_EQ(1, site->OnUserLeave(kBob));
    EXPECT_EQ(nullptr, User(kBob));
    EXPECT_EQ(1, site->Seats().At(0)->Lookers()->Count()) << "only cat is left";
    // The third leave finds bob nowhere and gives 0.
    EXPECT_EQ(0, site->OnUserLeave(kBob));
}

TEST_F(Site, SendingGameData) {
    SiteRig noLink;
    // This site has a game but was not attached to a link, so both ways of sending must fail and
    // not use a null link.
    noLink.site->SetGame(&noLink.game);
    EXPECT_EQ(E_FAIL, noLink.site->SendGameData(3, "x", 1));
    EXPECT_EQ(E_FAIL, noLink.site->SendLookOnPermission(kBob, 1));

    Attach();
    // One byte over the limit: the type byte and the payload together may take 1024 bytes, so 1023
    // is the largest payload.
    std::string big(1024, 'b');
    EXPECT_EQ(E_INVALIDARG, site->SendGameData(3, "x", -1));
    EXPECT_EQ(E_INVALIDARG, site->SendGameData(3, nullptr, 4));
    EXPECT_EQ(E_OUTOFMEMORY, site->SendGameData(3, big.data(), 1024));
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(S_OK, site->SendGameData(3, big.data(), 1023));
    // A null pointer is allowed when the size is 0; the command then holds only the type byte, 19
    // or 0x13.
    EXPECT_EQ(S_OK, site->SendGameData(19, nullptr, 0));
    EXPECT_EQ("18:\x03" + big.substr(0, 1023) + ";18:\x13;", Bytes(Sent()));
    // Any error from the transport must come back as E_FAIL. The value is set back to 0 afterwards
    // because the sends below have to succeed.
    net.sendResult = 5;
    EXPECT_EQ(E_FAIL, site->SendGameData(3, "x", 1));
    net.sendResult = 0;

    WORD ids[] = {kBob, kCat};
    // A count of 0 is refused, not taken as "nobody" or "all"; only -1, used further down,
    // addresses all lookers-on, and it needs no id array.
    EXPECT_EQ(E_INVALIDARG, site->SendLookOnPermissionList(0, ids, 1));
    EXPECT_EQ(E_INVALIDARG, site->SendLookOnPermissionList(2, nullptr, 1));
    // As many ids as one command holds, and no more.
    std::vector<WORD> many(kMaxLookOnIds + 1, kBob);
    EXPECT_EQ(E_INVALIDARG, site->SendLookOnPermissionList(kMaxLookOnIds + 1, many.data(), 1));
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(S_OK, site->SendLookOnPermissionList(kMaxLookOnIds, many.data(), 1));
    ASSERT_EQ(1u, Sent().size());
    // A list goes out as command 19 with the count and ids in front, and its last field is 1 even
    // for two ids. The -1 call goes out as command 18 without ids and ends in 0xFFFFFFFF.
    EXPECT_EQ(S_OK, site->SendLookOnPermissionList(2, ids, 0));
    EXPECT_EQ(S_OK, site->SendLookOnPermissionList(-1, nullptr, 1));
    EXPECT_EQ("19:" + U16(2) + U16(kBob) + U16(kCat) + std::string("\xC2\x00", 2) + U32(1) + ";18:" +
                  std::string("\xC2\x01", 2) + U32(0xFFFFFFFF) + ";",
              Bytes(Sent()));
}

// The site closes the link when no owner was set or the owner still exists. Once a given owner is
// gone, the link must not be touched.
TEST(SiteLifetime, TheDestructorClosesTheLinkOnlyWhileItsOwnerLives) {
    struct Case {
        const char* name;
        bool owner, ownerAlive;
        int closes;
    } cases[] = {{"no owner", false, false, 1}, {"owner alive", true, true, 1}, {"owner gone", true, false, 0}};
    for (const Case& c : cases) {
        CFakeLinkTransport net;
        CSafeLink link(net, FixedTicks);
        link.Connect("x:1", nullptr);
        FakeGame game;
        std::shared_ptr<char> owner = std::make_shared<char>(0);
        {
            CGameSite site;
            site.Attach(&game, &link, nullptr, nullptr);
            if (c.owner) site.SetLinkOwner(owner);
            // This drops the test's own reference. The owner counts as gone only if the site does
            // not keep it alive itself.
            if (!c.ownerAlive) owner.reset();
            int before = net.closes;
            (void)before;
            // Counting starts again here, so only closes made by the site's destructor at the end
            // of this block are compared. The link, the transport and the game live outside the
            // block and can be checked afterwards.
            net.closes = 0;
        }
        EXPECT_EQ(c.closes, net.closes) << c.name;
        EXPECT_EQ(0, game.refs) << c.name << ": every reference given back";
    }
}
