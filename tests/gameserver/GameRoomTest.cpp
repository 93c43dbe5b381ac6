/*
 * Plays test clients against a server room and checks the commands they receive, the records
 * inside those commands and the side panel state that the clients build from them. A test joins
 * clients, sends built client commands, flushes the room and then reads what arrived; Forget
 * between steps keeps the counts to the step under test. The fixture's pointers a, b and c are
 * shared with its helpers, so Seat, StartGame or a test's own joins must set them before Replay or
 * SendReplay runs. Shot results are derived from the last state that a received, which ties a
 * replay to the start and flush before it.
 */
#include "RoomHarness.h"

#include "GameStateRecord.h"
#include "GameTable.h"
#include "ServerPayloads.h"
#include "ShotReplayRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Command bytes in order of arrival, so a single comparison checks both which commands came and
// their sequence.
typedef std::vector<unsigned char> Commands;

using payload::U16;

// A payload that does not parse is reported with EXPECT, because gtest's ASSERT macros cannot be
// used in a function that returns a value. The test goes on with the record as it is, so the first
// failure reported is the one to look at.
UserRecord RecordOf(const std::string& payload) {
    UserRecord r;
    EXPECT_TRUE(ReadRecord(payload.data(), (int)payload.size(), &r));
    return r;
}

// c has to be a reference. Callers fill it inside the same argument list, as in
// Built(BuildChat(&c, ...), c), and C++ does not fix the order in which arguments are evaluated; a
// by-value parameter could be copied before the build call had filled it.
ClientCommand Built(bool ok, const ClientCommand& c) {
    EXPECT_TRUE(ok);
    return c;
}

// The fixed colour reappears as the bytes \x10\x20\x30 in the payloads the chat tests expect, so
// the two must change together.
ClientCommand Chat(WORD target, const std::string& text) {
    ClientCommand c;
    return Built(BuildChat(&c, target, RGB(0x10, 0x20, 0x30), text.data(), (int)text.size()), c);
}

// Without data the command carries just its type, as for GM_GIVE_UP. Data goes in a std::string
// with its length, so zero bytes inside it survive.
ClientCommand Game(unsigned char type, const std::string& data = std::string()) {
    ClientCommand c;
    return Built(BuildGameData(&c, type, data.data(), (int)data.size()), c);
}

// One of these from each seated player is needed before a game begins.
ClientCommand Start() {
    ClientCommand c;
    return Built(BuildStartRequest(&c), c);
}

// Walks back from the newest game data to the latest state sent by the server itself. Later data
// of other types is passed over: after a game's end the client holds 0x81 and then 0x88, and the
// 0x81 record is returned.
GameStateRecord LastState(const RoomClient& c) {
    GameStateRecord r;
    // With no state since the last Forget the caller gets this zeroed record and no test failure,
    // so tests that depend on a state check the count or type of the data as well.
    std::memset(static_cast<void*>(&r), 0, sizeof r);
    std::vector<GameData> data = GameDataOf(c);
    for (auto it = data.rbegin(); it != data.rend(); ++it) {
        // Relayed moves carry the seat of the player who made them, so the sender check keeps them
        // out whatever their type.
        if (it->seat == kServerSender && it->type >= 0x81 && it->type <= 0x83) {
            EXPECT_TRUE(ReadGameStateRecord(it->data.data(), (int)it->data.size(), &r));
            break;
        }
    }
    return r;
}

// gtest builds a new fixture for each test, so room and pointers start afresh. The pointers are
// kept while further clients join, which requires the harness to leave existing clients at their
// addresses.
class GameRoomTest : public ::testing::Test {
protected:
    GameRoomTest() : room(Options()) {}
    // Static because the constructor calls it before room exists; tests that build extra rooms use
    // it too. The seed must match the number given to RackBalls in the racked table test.
    static RoomOptions Options() {
        RoomOptions o;
        o.seed = 77;
        return o;
    }
    // Two players and a looker-on, everything they were sent so far forgotten.
    void Seat() {
        // The order of joining gives the roles: a takes seat 0, b takes seat 1, and c, finding
        // both taken, looks on at a.
        a = &room.Join();
        b = &room.Join();
        c = &room.Join();
        // Forget drops the received commands but not the members in the client's side panel, which
        // is why a kick after this can be checked as a fall from 3 members to 2.
        for (RoomClient* x : {a, b, c}) x->Forget();
    }
    // Unlike Seat, this leaves the start commands and the 0x83 state in the clients; Replay needs
    // that state. A failed ASSERT here returns from this helper alone, and the calling test still
    // continues.
    void StartGame() {
        Seat();
        ASSERT_TRUE(a->Send(Start()));
        ASSERT_TRUE(b->Send(Start()));
        room.Flush();
    }
    // The shooter's account of a shot on the table as the last state left it.
    ShotReplayRecord Replay(int firstTouched, int rails, std::vector<int> potted) {
        // Taken from a, whoever is to send the result. If a has forgotten its states, the replay
        // starts from zeros, with no ball marked as on the table.
        GameStateRecord s = LastState(*a);
        ShotReplayRecord r;
        r.shot = s.shot;
        // BeginShot has to come before the fields of this shot are set, and the potted list is
        // appended at pottedCount, which must be 0 by then. For potted {3} the result is potted[0]
        // = 3 and a count of 1.
        r.shot.BeginShot();
        r.shot.firstTouched = (uint8_t)firstTouched;
        r.shot.railCount = (uint16_t)rails;
        for (int ball : potted) r.shot.potted[r.shot.pottedCount++] = (uint8_t)ball;
        for (int i = 0; i < 16; ++i) {
            r.balls[i].onTable = s.balls[i].onTable;
            r.balls[i].x = s.balls[i].x;
            r.balls[i].y = s.balls[i].y;
        }
        // A potted ball needs both changes: the flag cleared and a finite position off the table.
        // The room drops a result whose off-table ball has an infinite x.
        for (int ball : potted) {
            r.balls[ball].onTable = 0;
            r.balls[ball].x = kOffTableX * 3.75f;
        }
        return r;
    }
    // The caller's Replay(...) argument is evaluated before the body runs, so it still sees the
    // state that the loop below forgets. Afterwards the clients hold just what this result brought
    // about.
    void SendReplay(RoomClient& from, const ShotReplayRecord& r) {
        for (RoomClient* x : {a, b, c}) x->Forget();
        // The record travels as its raw bytes and must have its exact size; a result one byte
        // short is dropped.
        ASSERT_TRUE(from.Send(Game(GM_SHOT_RESULT, std::string((const char*)&r, sizeof r))));
        room.Flush();
    }

    CRoomHarness room;
    RoomClient* a = nullptr;
    RoomClient* b = nullptr;
    RoomClient* c = nullptr;
};

// A newcomer is sent the members already present and its own record after them. The second client
// therefore receives two kServerUserEnter commands, the first client's record at index 0 and its
// own at index 1.
TEST_F(GameRoomTest, JoinSendsMyInfoMembersOwnRecordThenEnterComplete) {
    RoomClient& first = room.Join();
    EXPECT_EQ(first.Commands(), (Commands{kServerMyInfo, kServerUserEnter, kServerEnterComplete}));
    RoomClient& second = room.Join();
    // The extra parentheses are required: the preprocessor does not treat braces as grouping, so
    // the commas in the list would split it into several macro arguments.
    EXPECT_EQ(second.Commands(),
              (Commands{kServerMyInfo, kServerUserEnter, kServerUserEnter, kServerEnterComplete}));
    RoomClient& third = room.Join();

    // The others hear of each newcomer once.
    EXPECT_EQ(first.Payloads(kServerUserEnter).size(), 3u);
    // Each client's own record sits at the index equal to the number of members before it: 0, 1
    // and 2.
    UserRecord ra = RecordOf(first.Payloads(kServerUserEnter)[0]);
    UserRecord rb = RecordOf(second.Payloads(kServerUserEnter)[1]);
    UserRecord rc = RecordOf(third.Payloads(kServerUserEnter)[2]);
    EXPECT_EQ(RecordOf(second.Payloads(kServerUserEnter)[0]).id, ra.id);
    for (const UserRecord* r : {&ra, &rb, &rc}) {
        EXPECT_LT(V(r->id), kSeatUserIdLimit);
        EXPECT_TRUE(FieldIsTerminated(r->name, sizeof r->name));
        EXPECT_TRUE(CRightViewCore::IsValidUserRecord(r));
    }
    EXPECT_EQ(first.Id(), ra.id);
    EXPECT_EQ(std::string(ra.name), first.myName);
    EXPECT_EQ(V(ra.seat), 0);
    EXPECT_EQ(V(ra.status), UserSeated);
    EXPECT_EQ(V(rb.seat), 1);
    EXPECT_EQ(V(rb.status), UserSeated);
    EXPECT_EQ(V(rc.status), UserLookingOn);
    // With both seats taken, the third client becomes a looker-on, and the player it watches is
    // the one on seat 0.
    EXPECT_EQ(std::string(rc.watchedName), std::string(ra.name));

    // Each client's own side panel holds all members, its own row first.
    for (RoomClient* x : {&first, &second, &third}) {
        EXPECT_EQ(x->core.UserCount(), 3);
        EXPECT_EQ(x->core.MyUserId(), x->Id());
        // Stops the test before rows[0] is read from an empty vector.
        ASSERT_FALSE(x->effects.rows.empty());
        EXPECT_EQ(x->effects.rows[0].id, x->Id());
        EXPECT_EQ(x->refusedFrames, 0);
    }
}

TEST_F(GameRoomTest, ChatIsRelayedAsFifteenToEveryoneOrToTargetAndSender) {
    Seat();
    ASSERT_TRUE(a->Send(Chat(kNoUser, "hello all")));
    room.Flush();
    // The client sends target, colour and text; the room puts the sender's id in front. The text
    // runs to the end of the payload, with no terminator.
    std::string expect = U16(a->Id()) + U16(kNoUser) + "\x10\x20\x30" + "hello all";
    for (RoomClient* x : {a, b, c}) {
        ASSERT_EQ(x->Payloads(kServerChat).size(), 1u);
        EXPECT_EQ(x->Payloads(kServerChat)[0], expect);
        x->Forget();
    }
    ASSERT_TRUE(a->Send(Chat(b->Id(), "just you")));
    // A chat line to an unknown id must not come back to the sender as chat, so the count of 1 for
    // a below stands for the line to b alone.
    ASSERT_TRUE(a->Send(Chat(0x1FF, "nobody")));  // no such member
    room.Flush();
    EXPECT_EQ(a->Payloads(kServerChat).size(), 1u);
    EXPECT_EQ(b->Payloads(kServerChat).size(), 1u);
    EXPECT_TRUE(c->Payloads(kServerChat).empty());
    // The receiving side panel shows it with the names it knows.
    EXPECT_FALSE(b->effects.calls.empty());
}

TEST_F(GameRoomTest, NetworkCheckIsAnsweredToTheAskerOnly) {
    Seat();
    ClientCommand check;
    ASSERT_TRUE(BuildNetworkCheck(&check, b->Id()));
    ASSERT_TRUE(a->Send(check));
    // The same command object is built again for an id that no member has. It gets no reply, so
    // exactly one reply is expected although two checks were sent.
    ASSERT_TRUE(BuildNetworkCheck(&check, 0x1FF));
    ASSERT_TRUE(a->Send(check));
    room.Flush();
    ASSERT_EQ(a->Payloads(kServerPingReply).size(), 1u);
    // The reply repeats the id asked about. The length 4 is given because the literal contains
    // zero bytes, at which a plain C string would end.
    EXPECT_EQ(a->Payloads(kServerPingReply)[0], U16(b->Id()) + std::string("\x14\0\0\0", 4));
    EXPECT_TRUE(b->got.empty());
}

TEST_F(GameRoomTest, KickRefusesTheVictimTellsEveryoneAndCloses) {
    Seat();
    ClientCommand kick;
    // The refused attempt is aimed at a, so a's open connection proves that nothing happened
    // before the permitted kick of b is tried.
    ASSERT_TRUE(BuildKick(&kick, a->Id()));
    ASSERT_TRUE(c->Send(kick));  // a looker-on may not
    room.Flush();
    EXPECT_FALSE(a->closed);

    ASSERT_TRUE(BuildKick(&kick, b->Id()));
    ASSERT_TRUE(a->Send(kick));
    room.Flush();
    // The refusal, with the kicker's id, comes before the leave, and both reach b although its
    // connection ends up closed.
    EXPECT_EQ(b->Commands(), (Commands{kServerSeatRefused, kServerUserLeave}));
    EXPECT_EQ(b->Payloads(kServerSeatRefused)[0], U16(a->Id()) + "\x02");
    EXPECT_TRUE(b->closed);
    EXPECT_EQ(b->core.UserCount(), 0);  // its own leaving empties its list
    for (RoomClient* x : {a, c}) {
        ASSERT_EQ(x->Payloads(kServerUserLeave).size(), 1u);
        EXPECT_EQ(x->Payloads(kServerUserLeave)[0], U16(b->Id()));
        EXPECT_EQ(x->core.UserCount(), 2);
    }
}

TEST_F(GameRoomTest, LobbyCommandClosesAndTheOthersSeeTheLeave) {
    Seat();
    ClientCommand lobby;
    ASSERT_TRUE(BuildLobbyRequest(&lobby));
    ASSERT_TRUE(c->Send(lobby));
    room.Flush();
    EXPECT_TRUE(c->closed);
    // Comparing the whole vector checks the id and also that there was a single leave.
    EXPECT_EQ(a->Payloads(kServerUserLeave), std::vector<std::string>{U16(c->Id())});
    // The freed id and the looker-on's place go to the next newcomer.
    RoomClient& d = room.Join();
    // c's client object outlives its connection, so the id it held can still be read here.
    EXPECT_EQ(d.Id(), c->Id());
}

TEST_F(GameRoomTest, BothReadyStartsTheGameWithTheRackedTable) {
    Seat();
    ASSERT_TRUE(a->Send(Start()));
    room.Flush();
    // One start request is announced to the others as ready and starts nothing yet.
    EXPECT_EQ(c->Payloads(kServerUserReady), std::vector<std::string>{U16(a->Id())});
    EXPECT_TRUE(c->Payloads(kServerUserStartPlay).empty());
    ASSERT_TRUE(c->Send(Start()));  // a looker-on's start request counts for nothing
    ASSERT_TRUE(b->Send(Start()));
    room.Flush();
    // The looker-on's request came between the two players' requests, yet only a and b are named,
    // in seat order.
    EXPECT_EQ(c->Payloads(kServerUserStartPlay), (std::vector<std::string>{U16(a->Id()), U16(b->Id())}));
    std::vector<GameData> data = GameDataOf(*c);
    ASSERT_EQ(data.size(), 1u);
    EXPECT_EQ(data[0].seat, kServerSender);
    EXPECT_EQ(data[0].type, 0x83);
    GameStateRecord s;
    ASSERT_TRUE(ReadGameStateRecord(data[0].data.data(), (int)data[0].data.size(), &s));
    EXPECT_EQ(V(s.state), GS_AIMING);
    EXPECT_EQ(V(s.shooter), 0);
    EXPECT_EQ(V(s.players[0].shotsLeft), 1);
    EXPECT_EQ(V(s.players[1].shotsLeft), 0);
    EXPECT_EQ(V(s.winner), kNoWinner);
    EXPECT_EQ(V(s.message), kNoStatusMessage);
    EXPECT_TRUE(s.shot.TableOpen());
    // The game core's rack with the room's seed.
    CBall objects[16];
    CGameTable table(objects);
    table.SetUpTable();
    // The seed repeats the one in Options. Positions are compared exactly, without a tolerance, so
    // the room has to place the balls by the same calculation as this local table.
    table.RackBalls(77);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(V(s.balls[i].number), i);
        EXPECT_EQ(V(s.balls[i].onTable), 1);
        EXPECT_EQ(V(s.balls[i].x), V(table.m_balls[i].x)) << i;
        EXPECT_EQ(V(s.balls[i].y), V(table.m_balls[i].y)) << i;
    }
    // a's copy is sampled at one ball to show that the players get the same rack as the looker-on.
    EXPECT_EQ(V(LastState(*a).balls[5].x), V(s.balls[5].x));
}

TEST_F(GameRoomTest, MovesAreRelayedFromTheShooterOnly) {
    StartGame();
    for (RoomClient* x : {a, b, c}) x->Forget();
    // These lengths, 12, 16 and 4 bytes, are the ones the room accepts for the three moves. Aim
    // and preset are compared whole on arrival, so the room must pass their bytes on unchanged.
    std::string aim(12, '\x11'), placement(16, '\x22'), preset("\x03\0\0\0", 4);
    ASSERT_TRUE(a->Send(Game(GM_AIM, aim)));
    ASSERT_TRUE(a->Send(Game(GM_PLACEMENT, placement)));
    ASSERT_TRUE(a->Send(Game(GM_VIEW_PRESET, preset)));
    ASSERT_TRUE(a->Send(Game(GM_AIM, aim + "x")));   // wrong length
    ASSERT_TRUE(b->Send(Game(GM_AIM, aim)));         // not b's turn
    ASSERT_TRUE(c->Send(Game(GM_AIM, aim)));         // a looker-on
    room.Flush();
    for (RoomClient* x : {b, c}) {
        std::vector<GameData> d = GameDataOf(*x);
        // Six moves were sent; a count of 3 shows that the last three were dropped, and it makes
        // the indexes below valid.
        ASSERT_EQ(d.size(), 3u);
        EXPECT_EQ(d[0].seat, 0);
        EXPECT_EQ(d[0].type, GM_AIM);
        EXPECT_EQ(d[0].data, aim);
        EXPECT_EQ(d[1].type, GM_PLACEMENT);
        EXPECT_EQ(d[2].type, GM_VIEW_PRESET);
        EXPECT_EQ(d[2].data, preset);
    }
    EXPECT_TRUE(GameDataOf(*a).empty());  // the shooter's own moves do not come back
}

// Each case plays one shot in its own room, because a judged shot changes turn, groups and table
// for whatever follows.
TEST_F(GameRoomTest, ShotResultsAreJudgedByTheRules) {
    // code, state and shooter are the values expected in the state after the shot; firstTouched
    // 0xFF means that the cue ball touched nothing.
    struct Case {
        const char* what;
        int firstTouched, rails;
        std::vector<int> potted;
        int code, state, shooter;
    } cases[] = {
        {"plain miss passes the turn", 1, 3, {}, 2, GS_AIMING, 1},
        {"nothing touched is a foul", 0xFF, 0, {}, 13, GS_AIMING, 1},
        {"cue ball potted gives ball in hand", 1, 2, {0}, 12, GS_BALL_IN_HAND, 1},
        {"first pot sets the groups", 3, 2, {3}, 16, GS_AIMING, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        CRoomHarness fresh(Options());
        // The fixture's pointers are turned to this room's clients because Replay reads a. They
        // are valid until fresh is destroyed at the end of the pass.
        a = &fresh.Join();
        b = &fresh.Join();
        c = &fresh.Join();
        ASSERT_TRUE(a->Send(Start()));
        ASSERT_TRUE(b->Send(Start()));
        fresh.Flush();
        ShotReplayRecord r = Replay(k.firstTouched, k.rails, k.potted);
        // Written out instead of calling SendReplay, which flushes the fixture's room and not this
        // one. Replay has to run before this loop, while a still holds the 0x83 state.
        for (RoomClient* x : {a, b, c}) x->Forget();
        ASSERT_TRUE(a->Send(Game(GM_SHOT_RESULT, std::string((const char*)&r, sizeof r))));
        fresh.Flush();
        std::vector<GameData> d = GameDataOf(*c);
        ASSERT_EQ(d.size(), 1u);
        EXPECT_EQ(d[0].type, 0x81);
        GameStateRecord s = LastState(*c);
        EXPECT_EQ(V(s.message), k.code);
        EXPECT_EQ(V(s.state), k.state);
        EXPECT_EQ(V(s.shooter), k.shooter);
        EXPECT_EQ(V(s.balls[0].onTable), 1);  // a potted cue ball waits on the table for its placement
        // The cue ball is left out since it was just checked to be back on the table.
        for (int ball : k.potted)
            if (ball != 0) {
                EXPECT_EQ(V(s.balls[ball].onTable), 0);
            }
        // Potting the 3 gives seat 0 the solids: seven of them less the one potted leaves 6. The
        // shooter also keeps the turn, as the case's last value says.
        if (k.code == 16) {
            EXPECT_EQ(V(s.players[0].group), GROUP_SOLIDS);
            EXPECT_EQ(V(s.players[1].group), GROUP_STRIPES);
            EXPECT_EQ(V(s.players[0].ballsLeft), 6);
            EXPECT_EQ(V(s.shot.tableGroup), 3);
        }
    }
}

TEST_F(GameRoomTest, MalformedOrOutOfTurnShotResultsAreDropped) {
    StartGame();
    // The bad records below are copies of this one, changed in the one respect under test, so a
    // drop can be traced to that change.
    ShotReplayRecord good = Replay(1, 3, {});
    std::string bytes((const char*)&good, sizeof good);
    // There are 16 balls, so 17 potted ones cannot be true, and a reader trusting the count would
    // run past the list.
    ShotReplayRecord tooMany = good;
    tooMany.shot.pottedCount = 17;
    // Ball numbers run from 0 to 15, so 16 is the first invalid one. The count is set to 1 so that
    // the entry is part of the list.
    ShotReplayRecord badBall = good;
    badBall.shot.pottedCount = 1;
    badBall.shot.potted[0] = 16;
    // Comparisons with NaN are false, so a check written as "below the minimum or above the
    // maximum" would let it through; it needs a test of its own.
    ShotReplayRecord nan = good;
    nan.balls[4].x = std::nanf("");
    ShotReplayRecord offTable = good;
    offTable.balls[4].y = 200.0f;
    // A ball off the table still needs finite coordinates, even though its place no longer matters
    // to play.
    ShotReplayRecord pottedNowhere = good;
    pottedNowhere.balls[5].onTable = 0;
    pottedNowhere.balls[5].x = std::numeric_limits<float>::infinity();
    for (RoomClient* x : {a, b, c}) x->Forget();
    for (const ShotReplayRecord* r : {&tooMany, &badBall, &nan, &offTable, &pottedNowhere})
        ASSERT_TRUE(a->Send(Game(GM_SHOT_RESULT, std::string((const char*)r, sizeof *r))));
    ASSERT_TRUE(a->Send(Game(GM_SHOT_RESULT, bytes.substr(0, bytes.size() - 1))));
    ASSERT_TRUE(b->Send(Game(GM_SHOT_RESULT, bytes)));  // not the shooter
    room.Flush();
    EXPECT_TRUE(GameDataOf(*c).empty());
    // The good result goes last: its acceptance shows that the dropped ones neither used up the
    // shot nor passed the turn.
    ASSERT_TRUE(a->Send(Game(GM_SHOT_RESULT, bytes)));
    room.Flush();
    EXPECT_EQ(GameDataOf(*c).size(), 1u);
}

TEST_F(GameRoomTest, BlackOnTheBreakEndsTheGameWithResultEndPlayAndStats) {
    StartGame();
    // The opening shot touches the 1 first and pots the black, which loses the game for a on seat
    // 0.
    SendReplay(*a, Replay(1, 4, {8}));
    std::vector<GameData> d = GameDataOf(*c);
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0].type, 0x81);
    EXPECT_EQ(d[1].type, 0x88);
    // The 0x88 data that follows the state is skipped by LastState, so this is the judged 0x81
    // record.
    GameStateRecord s = LastState(*c);
    EXPECT_EQ(V(s.state), GS_GAME_OVER);
    EXPECT_EQ(V(s.winner), 1);
    EXPECT_EQ(V(s.message), 11) << "the rules' code stays: the shooter on seat 0 lost on the black";
    EXPECT_EQ(c->Payloads(kServerUserEndPlay), (std::vector<std::string>{U16(a->Id()), U16(b->Id())}));
    std::vector<std::string> stats = c->Payloads(kServerUserStats);
    ASSERT_EQ(stats.size(), 2u);
    // Statistics come in seat order, one record per player: a's loss first, then b's win.
    UserStatsRecord sa, sb;
    ASSERT_TRUE(ReadRecord(stats[0].data(), (int)stats[0].size(), &sa));
    ASSERT_TRUE(ReadRecord(stats[1].data(), (int)stats[1].size(), &sb));
    EXPECT_EQ(V(sa.id), a->Id());
    EXPECT_EQ(V(sa.stats.losses), 1u);
    EXPECT_EQ(V(sb.stats.wins), 1u);
    EXPECT_GT(V(sb.stats.score), V(sa.stats.score));
    EXPECT_FALSE(room.room.GameRunning());

    // Seated again: the next game starts with the next rack.
    for (RoomClient* x : {a, b, c}) x->Forget();
    // Both players must ask again; the end of a game puts them back to waiting for a start.
    ASSERT_TRUE(a->Send(Start()));
    ASSERT_TRUE(b->Send(Start()));
    room.Flush();
    ASSERT_EQ(GameDataOf(*c).size(), 1u);
    EXPECT_EQ(GameDataOf(*c)[0].type, 0x83);
}

TEST_F(GameRoomTest, DrawRequestOncePerGameAndAnAgreedDrawEndsIt) {
    StartGame();
    for (RoomClient* x : {a, b, c}) x->Forget();
    ASSERT_TRUE(b->Send(Game(GM_DRAW_REQUEST)));   // not b's turn
    ASSERT_TRUE(a->Send(Game(GM_DRAW_REQUEST)));
    ASSERT_TRUE(a->Send(Game(GM_DRAW_REQUEST)));   // one request a game
    room.Flush();
    // b sees one request of the three sent: its own was out of turn and a's second was over the
    // limit.
    std::vector<GameData> d = GameDataOf(*b);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].seat, 0);
    EXPECT_EQ(d[0].type, GM_DRAW_REQUEST);
    EXPECT_EQ(d[0].data.size(), 4u);  // the asking seat

    ASSERT_TRUE(a->Send(Game(GM_DRAW_ANSWER, std::string("\x01\0\0\0", 4))));  // the asker cannot answer
    room.Flush();
    // c still holds the request alone, so a's answer to itself was not relayed.
    EXPECT_TRUE(GameDataOf(*c).size() == 1u);
    ASSERT_TRUE(b->Send(Game(GM_DRAW_ANSWER, std::string("\x01\0\0\0", 4))));
    room.Flush();
    d = GameDataOf(*a);
    // d[0] being the answer also shows that a's own request was not sent back to it. The final
    // state follows the answer.
    ASSERT_GE(d.size(), 2u);
    EXPECT_EQ(d[0].type, GM_DRAW_ANSWER);
    // The client sends four bytes of answer and the room puts four bytes of seat in front: seat 1,
    // then answer 1.
    EXPECT_EQ(d[0].data, std::string("\x01\0\0\0\x01\0\0\0", 8));  // answering seat, answer
    GameStateRecord s = LastState(*a);
    EXPECT_EQ(V(s.state), GS_GAME_OVER);
    EXPECT_EQ(V(s.winner), kNoWinner);
    EXPECT_EQ(V(s.message), kNoStatusMessage) << "a draw clears the code";
    // The rejected second request is not counted either.
    EXPECT_EQ(V(s.drawRequests[0]), 1);
    UserStatsRecord st;
    std::vector<std::string> stats = a->Payloads(kServerUserStats);
    ASSERT_EQ(stats.size(), 2u);
    ASSERT_TRUE(ReadRecord(stats[0].data(), (int)stats[0].size(), &st));
    EXPECT_EQ(V(st.stats.draws), 1u);
}

TEST_F(GameRoomTest, GiveUpCountsFromTheTwentiethStroke) {
    StartGame();
    std::string shot(12, '\0');
    // None of these shots is given a result, so strokes are counted when a shot is sent and not
    // when it is judged. The numbers 19 and 20 are written out, so a change to the limit shows up
    // in this test.
    for (int i = 0; i < 19; ++i) ASSERT_TRUE(a->Send(Game(GM_SHOT, shot)));
    ASSERT_TRUE(b->Send(Game(GM_GIVE_UP)));
    room.Flush();
    EXPECT_TRUE(room.room.GameRunning());
    ASSERT_TRUE(a->Send(Game(GM_SHOT, shot)));
    // b gives up although it is a's turn, and the win goes to seat 0.
    ASSERT_TRUE(b->Send(Game(GM_GIVE_UP)));
    room.Flush();
    EXPECT_FALSE(room.room.GameRunning());
    GameStateRecord s = LastState(*c);
    EXPECT_EQ(V(s.state), GS_GAME_OVER);
    EXPECT_EQ(V(s.winner), 0);
    EXPECT_EQ(V(s.message), kNoStatusMessage) << "a give-up clears the code";
    EXPECT_EQ(V(s.strokes), 20);
}

TEST_F(GameRoomTest, PlayerDroppingDuringTheGameComesBackToItsSeat) {
    // The name is what lets the room recognise this player on its return, so a joins with one that
    // the test can repeat.
    a = &room.Join(nullptr, "alice");
    b = &room.Join();
    c = &room.Join();
    ASSERT_TRUE(a->Send(Start()));
    ASSERT_TRUE(b->Send(Start()));
    room.Flush();
    WORD idA = a->Id();
    room.Drop(*a);
    // During a game a lost connection is announced as offline and not as a leave, and the member
    // keeps its id and seat.
    for (RoomClient* x : {b, c}) EXPECT_EQ(x->Payloads(kServerUserOffline), std::vector<std::string>{U16(idA)});
    for (RoomClient* x : {b, c}) x->Forget();

    RoomClient& back = room.Join(nullptr, "alice");
    EXPECT_EQ(back.Id(), idA);
    // Guards the fixed indexes below, the highest of which is 5.
    ASSERT_GE(back.got.size(), 6u);
    EXPECT_EQ(back.Commands(), (Commands{kServerMyInfo, kServerUserEnter, kServerUserEnter, kServerUserEnter,
                                         kServerEnterComplete, kServerGameData}));
    // got[1] to got[3] are the three member records, the returning player's own being last.
    UserRecord own = RecordOf(back.got[3].data);
    EXPECT_EQ(V(own.id), idA);
    EXPECT_EQ(V(own.status), UserPlaying);
    EXPECT_EQ(V(own.seat), 0);
    // Byte 1 of the payload is the data type. The cast is needed because char may be signed, and
    // 0x82 would then compare as -126.
    EXPECT_EQ((unsigned char)back.got[5].data[1], 0x82);
    EXPECT_EQ(V(LastState(back).shooter), 0);
    EXPECT_EQ(back.core.EnterLinesHeld(), 0);
    for (RoomClient* x : {b, c}) {
        // The others get a back notice in place of an enter, so their lists keep the row they had.
        EXPECT_EQ(x->Payloads(kServerUserBack), std::vector<std::string>{U16(idA)});
        EXPECT_TRUE(x->Payloads(kServerUserEnter).empty());
    }
    // The returned player shoots on.
    for (RoomClient* x : {b, c}) x->Forget();
    // b receiving this aim proves that the new connection has taken over seat 0 and its turn.
    ASSERT_TRUE(back.Send(Game(GM_AIM, std::string(12, '\0'))));
    room.Flush();
    EXPECT_EQ(GameDataOf(*b).size(), 1u);
}

TEST_F(GameRoomTest, PlayerStillAwayWhenTheGameEndsLeavesTheRoom) {
    StartGame();
    std::string shot(12, '\0');
    // Uses the constant, so the strokes needed for a valid give-up follow the limit if it changes.
    for (int i = 0; i < kGiveUpFromStroke; ++i) ASSERT_TRUE(a->Send(Game(GM_SHOT, shot)));
    room.Flush();
    WORD idA = a->Id();
    room.Drop(*a);
    for (RoomClient* x : {b, c}) x->Forget();
    ASSERT_TRUE(b->Send(Game(GM_GIVE_UP)));
    room.Flush();
    EXPECT_EQ(V(LastState(*c).winner), 0);
    // The leave that was held back when a dropped is sent now that the game is over. a is credited
    // with the win even though it is away.
    EXPECT_EQ(c->Payloads(kServerUserLeave), std::vector<std::string>{U16(idA)});
    EXPECT_EQ(c->core.UserCount(), 2);
    EXPECT_EQ(room.room.Members().size(), 2u);
    // Its seat is free for the next newcomer, who is no returning player.
    RoomClient& d = room.Join();
    // The newcomer's own record is the last of its enters. UserSeated on seat 0, and not
    // UserPlaying, tells a new player from a returning one.
    EXPECT_EQ(V(RecordOf(d.Payloads(kServerUserEnter).back()).status), UserSeated);
    EXPECT_EQ(V(RecordOf(d.Payloads(kServerUserEnter).back()).seat), 0);
}

TEST_F(GameRoomTest, LookOnPermissionBecomesTableNotices) {
    Seat();
    ClientCommand own;
    ASSERT_TRUE(BuildLookOnPermission(&own, 0, -1));  // all of a's lookers-on
    ASSERT_TRUE(a->Send(own));
    // b is in the list to check that the room filters it id by id: c still gets its notice and b's
    // entry has no effect.
    WORD ids[2] = {c->Id(), b->Id()};  // b is no looker-on of a
    ClientCommand list;
    ASSERT_TRUE(BuildLookOnPermissionList(&list, 2, ids, 1));
    ASSERT_TRUE(a->Send(list));
    ASSERT_TRUE(BuildLookOnPermissionList(&list, 1, ids, 1));
    ASSERT_TRUE(b->Send(list));  // c watches seat 0, not b's
    room.Flush();
    EXPECT_TRUE(GameDataOf(*a).empty());
    std::vector<GameData> d = GameDataOf(*c);
    // Three commands lead to two notices, since b has no say over a looker-on of seat 0.
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0].seat, kServerSender);
    EXPECT_EQ(d[0].type, 0x89);
    // The notice for everyone carries the player's id, while the one from the list names c itself.
    // The last byte is 0 for the first command and 1 for the list.
    EXPECT_EQ(d[0].data, U16(a->Id()) + std::string("\0\0\0", 3));
    EXPECT_EQ(d[1].data, U16(c->Id()) + std::string("\0\0\x01", 3));
}

// Two clients join a quiet room and two a noisy one, and the pairs are compared. This relies on
// both rooms giving the same ids and names to clients that join without a name.
TEST(GameRoomNoise, WhatTheClientMustIgnoreChangesNothingInItsSidePanel) {
    RoomOptions quiet, noisy;
    noisy.noise = true;
    CRoomHarness plain(quiet), loud(noisy);
    RoomClient* p[2] = {&plain.Join(), &plain.Join()};
    RoomClient* q[2] = {&loud.Join(), &loud.Join()};
    for (int i = 0; i < 2; ++i) {
        EXPECT_GT(q[i]->got.size(), p[i]->got.size() + 20);
        // The two refused frames are part of the noise. They must be counted and still leave the
        // client connected.
        EXPECT_EQ(q[i]->refusedFrames, 2);
        EXPECT_TRUE(q[i]->net.connected);
        EXPECT_EQ(q[i]->core.UserCount(), p[i]->core.UserCount());
        EXPECT_EQ(q[i]->core.MyUserId(), p[i]->core.MyUserId());
        EXPECT_EQ(q[i]->effects.calls, p[i]->effects.calls);
        // The row counts have to match before rows are compared by index.
        ASSERT_EQ(q[i]->effects.rows.size(), p[i]->effects.rows.size());
        for (size_t r = 0; r < p[i]->effects.rows.size(); ++r)
            for (int col = 0; col < 5; ++col)
                EXPECT_EQ(q[i]->effects.rows[r].cells[col], p[i]->effects.rows[r].cells[col]);
        EXPECT_EQ(q[i]->effects.TargetNames(), p[i]->effects.TargetNames());
    }
}

}  // namespace

TEST_F(GameRoomTest, ADroppedPlayerGetsItsSeatBackOnlyUnderItsIdentity) {
    a = &room.Join(nullptr, "alice");
    b = &room.Join(nullptr, "bob");
    EXPECT_EQ("alice", a->myName) << "the identity is the name";
    ASSERT_TRUE(a->Send(Start()));
    ASSERT_TRUE(b->Send(Start()));
    room.Flush();
    WORD idA = a->Id();
    room.Drop(*a);

    // Anyone else only looks on, whatever the seat's state.
    RoomClient& other = room.Join();
    // Seat 0 is empty at this moment but held for alice, so a stranger becomes a looker-on with an
    // id of its own.
    UserRecord own = RecordOf(other.Payloads(kServerUserEnter).back());
    EXPECT_EQ(V(own.status), UserLookingOn);
    EXPECT_NE(V(own.id), idA);
    RoomClient& twin = room.Join(nullptr, "bob");   // bob is still here
    // A name can be taken over after a drop, not while its holder is connected; the second bob is
    // closed before it is given an id.
    EXPECT_TRUE(twin.closed);
    EXPECT_EQ(twin.Id(), kNoUser);

    RoomClient& back = room.Join(nullptr, "alice");
    EXPECT_EQ(back.Id(), idA);
    // As the last of the enters, this is alice's own record: same seat and still playing.
    UserRecord mine = RecordOf(back.Payloads(kServerUserEnter).back());
    EXPECT_EQ(V(mine.status), UserPlaying);
    EXPECT_EQ(V(mine.seat), 0);
    EXPECT_EQ(other.Payloads(kServerUserBack), std::vector<std::string>{U16(idA)});
}

// Works on links directly, without the room. A space in the identity is enough to have the link
// refused.
TEST_F(GameRoomTest, IdentitiesAreCheckedBeforeTheKeyExchange) {
    CServerLink link;
    std::vector<ServerCommand> out;
    std::string wire;
    AppendWireCommand(wire, kWireIdentity, "a b", 3);
    EXPECT_EQ(CServerLink::kBadIdentity, link.Receive(wire.data(), wire.size(), out));
    // A separate link, so that nothing from the refused one carries over.
    CServerLink ok;
    wire.clear();
    AppendWireCommand(wire, kWireIdentity, "carol", 5);
    unsigned char keys[kSafeLinkKeyExchangeSize];
    SafeLinkPutKeys(keys, 1, 2);
    // Identity and key exchange lie in one buffer, so a single Receive call has to handle both in
    // turn and end up open and keyed.
    AppendWireCommand(wire, kSafeLinkKeyExchange, (const char*)keys, sizeof keys);
    EXPECT_EQ(CServerLink::kOpen, ok.Receive(wire.data(), wire.size(), out));
    EXPECT_EQ("carol", ok.Identity());
    EXPECT_TRUE(ok.IsKeyed());

    // Blanks around the two parts are trimmed, but a blank inside the identity makes it invalid.
    // An identity of 31 characters passes and one of 32 does not. Both parts are filled in even
    // when the line is rejected, so they are compared in each case.
    struct Case {
        const char* line;
        bool ok;
        const char* server;
        const char* identity;
    } cases[] = {
        {"127.0.0.1:4000", true, "127.0.0.1:4000", ""},
        {"  127.0.0.1:4000  alice \r\n", true, "127.0.0.1:4000", "alice"},
        {"host:1 two words", false, "host:1", "two words"},
        {"host:1 0123456789012345678901234567890", true, "host:1", "0123456789012345678901234567890"},
        {"host:1 01234567890123456789012345678901", false, "host:1", "01234567890123456789012345678901"},
        {"host:1 \x7Fx", false, "host:1", "\x7Fx"},
    };
    for (const Case& c : cases) {
        std::string server, identity;
        EXPECT_EQ(c.ok, SplitServerLine(c.line, &server, &identity)) << c.line;
        EXPECT_EQ(c.server, server) << c.line;
        EXPECT_EQ(c.identity, identity) << c.line;
    }
}

TEST_F(GameRoomTest, TestControlsKickAndTellEveryone) {
    Seat();
    // Control returns its answer at once, while what it sends is looked for in the clients after
    // Flush.
    EXPECT_EQ("navigate sent", room.room.Control("navigate http://example.com/"));
    EXPECT_EQ("notice sent", room.room.Control("notice hello"));
    room.Flush();
    for (RoomClient* x : {a, b, c}) {
        EXPECT_EQ(x->Payloads(kServerNavigate), std::vector<std::string>{"http://example.com/"});
        EXPECT_EQ(x->Payloads(kServerNoticeText), std::vector<std::string>{"hello"});
        x->Forget();
    }
    EXPECT_EQ("no user nobody", room.room.Control("kick nobody"));
    // Members are addressed by name here, where a client's kick command uses an id.
    EXPECT_EQ("kicked " + b->myName, room.room.Control("kick " + b->myName));
    room.Flush();
    EXPECT_TRUE(b->closed);
    // Kicked by no one of the room: the victim's side panel names nobody.
    EXPECT_EQ(b->Payloads(kServerSeatRefused), std::vector<std::string>{U16(kNoUser) + "\x02"});
    EXPECT_EQ(c->Payloads(kServerUserLeave), std::vector<std::string>{U16(b->Id())});
    // Told that it left, the user keeps its connection.
    a->Forget();
    c->Forget();
    EXPECT_EQ("no user nobody", room.room.Control("leave nobody"));
    // Differs from a kick in two ways: no refusal is sent and the connection stays open. c is told
    // of its own leave just as a is.
    EXPECT_EQ("left " + c->myName, room.room.Control("leave " + c->myName));
    room.Flush();
    EXPECT_FALSE(c->closed);
    for (RoomClient* x : {a, c}) EXPECT_EQ(x->Payloads(kServerUserLeave), std::vector<std::string>{U16(c->Id())});
    EXPECT_EQ("unknown control: dance", room.room.Control("dance"));
}

namespace {

// What a chat sender is told when its line goes nowhere (GBK).
const char kTooLongLine[] = "\xCF\xFB\xCF\xA2\xCC\xAB\xB3\xA4\xA3\xAC\xC3\xBB\xD3\xD0\xCB\xCD\xB3\xF6";  // 消息太长，没有送出
// Follows the name directly, with no separator, as in "bob" plus this text. The escapes keep the
// GBK bytes independent of the encoding of this source.
const char kTargetDropped[] =  // 已经断线，消息没有送到 after the name
    "\xD2\xD1\xBE\xAD\xB6\xCF\xCF\xDF\xA3\xAC\xCF\xFB\xCF\xA2\xC3\xBB\xD3\xD0\xCB\xCD\xB5\xBD";
// Stands alone, with no name in front, for a target who is no longer a member.
const char kTargetGone[] =  // 对方已经离开，消息没有送到
    "\xB6\xD4\xB7\xBD\xD2\xD1\xBE\xAD\xC0\xEB\xBF\xAA\xA3\xAC\xCF\xFB\xCF\xA2\xC3\xBB\xD3\xD0\xCB\xCD\xB5\xBD";

}  // namespace

// The longest line a client sends (4087 bytes) is relayed whole; what would
// pass the relay's payload, or has no one to go to, is told to its sender
// alone as a system line.
TEST_F(GameRoomTest, ALineThatGoesNowhereIsToldToItsSender) {
    // The game must be running when bob drops, since that is what keeps him a member who is
    // offline. His name is also part of the text expected later.
    a = &room.Join(nullptr, "alice");
    b = &room.Join(nullptr, "bob");
    c = &room.Join(nullptr, "carol");
    ASSERT_TRUE(a->Send(Start()));
    ASSERT_TRUE(b->Send(Start()));
    room.Flush();
    for (RoomClient* x : {a, b, c}) x->Forget();

    // The relayed payload is 2 bytes of sender, 2 of target, 3 of colour and 4087 of text: 4094 in
    // all, which is the link's limit.
    std::string longest(4087, 'x');
    ASSERT_TRUE(a->Send(Chat(kNoUser, longest)));
    room.Flush();
    for (RoomClient* x : {a, b, c}) {
        ASSERT_EQ(x->Payloads(kServerChat).size(), 1u);
        EXPECT_EQ(x->Payloads(kServerChat)[0], U16(a->Id()) + U16(kNoUser) + "\x10\x20\x30" + longest);
        EXPECT_EQ(x->Payloads(kServerChat)[0].size(), (size_t)kSafeLinkMaxPayload);
        x->Forget();
    }

    // One byte more, from a client that does not cut its lines.
    ClientCommand tooLong;
    tooLong.command = kClientChat;
    // The client's own payload is 2 + 3 + 4088 = 4093 bytes and still fits. The sender's id added
    // for the relay would make it 4095, one over the limit, so the line is stopped in the room.
    std::string body = U16(kNoUser) + "\x10\x20\x30" + std::string(4088, 'y');
    tooLong.length = (int)body.size();
    std::memcpy(tooLong.data, body.data(), body.size());
    ASSERT_TRUE(a->Send(tooLong));
    room.Flush();
    EXPECT_EQ(a->Payloads(kServerSystemText), std::vector<std::string>{kTooLongLine});
    // The sender gets no chat echo either, so the system line is its one sign of what happened.
    for (RoomClient* x : {a, b, c}) {
        EXPECT_TRUE(x->Payloads(kServerChat).empty());
        x->Forget();
    }

    // bob went offline during the game: the line to him tells alice so.
    room.Drop(*b);
    ASSERT_TRUE(a->Send(Chat(b->Id(), "are you there?")));
    room.Flush();
    // Just the sender is told: c, who is still connected, receives no system line.
    EXPECT_EQ(a->Payloads(kServerSystemText), std::vector<std::string>{std::string("bob") + kTargetDropped});
    EXPECT_TRUE(a->Payloads(kServerChat).empty());
    EXPECT_TRUE(c->Payloads(kServerSystemText).empty());
    // Her side panel shows it as a notice.
    std::vector<std::string> calls = a->effects.TakeCalls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), std::string("text bob") + kTargetDropped), calls.end());

    // carol has left the room since alice chose her.
    WORD carol = c->Id();
    ClientCommand lobby;
    ASSERT_TRUE(BuildLobbyRequest(&lobby));
    ASSERT_TRUE(c->Send(lobby));
    room.Flush();
    a->Forget();
    ASSERT_TRUE(a->Send(Chat(carol, "bye")));
    room.Flush();
    EXPECT_EQ(a->Payloads(kServerSystemText), std::vector<std::string>{kTargetGone});
    EXPECT_TRUE(a->Payloads(kServerChat).empty());
}

// Never 0x83 (which starts a game and makes seated players answer) but 0x82,
// holding the table as the last judged state left it.
TEST_F(GameRoomTest, ALookerOnComingDuringAGameGetsTheTableAsItStands) {
    StartGame();
    // A pot that keeps the turn also makes the table differ from the rack, so a state built from
    // the rack would not pass the comparison below.
    SendReplay(*a, Replay(3, 2, {3}));   // a pots the 3 and shoots on
    std::vector<GameData> judged = GameDataOf(*c);
    ASSERT_EQ(judged.size(), 1u);
    for (RoomClient* x : {a, b, c}) x->Forget();

    RoomClient& late = room.Join();
    EXPECT_EQ(V(RecordOf(late.Payloads(kServerUserEnter).back()).status), UserLookingOn);
    Commands got = late.Commands();
    ASSERT_GE(got.size(), 2u);
    // The state follows the enter complete, so the newcomer's member list is finished before any
    // game data arrives.
    EXPECT_EQ(got[got.size() - 2], kServerEnterComplete);
    EXPECT_EQ(got.back(), kServerGameData);
    std::vector<GameData> d = GameDataOf(late);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].seat, kServerSender);
    EXPECT_EQ(d[0].type, 0x82);
    // The bytes equal the judged 0x81 record; the type is what differs.
    EXPECT_EQ(d[0].data, judged[0].data);
    EXPECT_EQ(V(LastState(late).balls[3].onTable), 0);
    // The others only hear of the newcomer.
    for (RoomClient* x : {a, b, c}) {
        EXPECT_TRUE(GameDataOf(*x).empty());
        EXPECT_EQ(x->Payloads(kServerUserEnter).size(), 1u);
    }

    // After the game, a newcomer gets no state.
    ASSERT_TRUE(b->Send(Game(GM_GIVE_UP)));   // too early: nothing
    // Seat 0 may send this because its earlier pot kept the turn.
    SendReplay(*a, Replay(8, 2, {8}));        // the black: the game ends
    ASSERT_FALSE(room.room.GameRunning());
    RoomClient& after = room.Join();
    EXPECT_TRUE(GameDataOf(after).empty());
}

// Whoever returns, every view starts again from the table's state: here the
// shooter's final placement of the cue ball, which the others had seen.
TEST_F(GameRoomTest, AReturningPlayerBringsEveryViewToTheTableAsItStands) {
    a = &room.Join(nullptr, "alice");
    b = &room.Join(nullptr, "bob");
    c = &room.Join();
    ASSERT_TRUE(a->Send(Start()));
    ASSERT_TRUE(b->Send(Start()));
    room.Flush();
    // Potting the cue ball passes the turn to seat 1, so the placements below must come from bob.
    SendReplay(*a, Replay(1, 2, {0}));   // the cue ball potted: bob has it in hand
    ASSERT_EQ(V(LastState(*c).state), GS_BALL_IN_HAND);
    ASSERT_EQ(V(LastState(*c).shooter), 1);

    // Only a final, valid placement on the cloth ends the ball in hand.
    struct Placement {
        CueBallPlacement p;
        int state;
    } placements[] = {
        {{-90, 5, 0, 1}, GS_BALL_IN_HAND},    // still moving
        {{-90, 5, 1, 0}, GS_BALL_IN_HAND},    // not a legal spot
        {{-130, 5, 1, 1}, GS_BALL_IN_HAND},   // beyond the cloth
        {{-100, 10, 1, 1}, GS_AIMING},
    };
    for (const Placement& k : placements) {
        ASSERT_TRUE(b->Send(Game(GM_PLACEMENT, std::string((const char*)&k.p, sizeof k.p))));
        room.Flush();
        // Read from the room's own table, because a rejected placement need not produce any state
        // for the clients.
        EXPECT_EQ(V(room.room.Table().State().state), k.state) << k.p.x << " " << k.p.final << " " << k.p.valid;
    }
    // Zeros would put the cue ball at 0, 0; the -100 and 10 checked below show that this was
    // ignored.
    ASSERT_TRUE(a->Send(Game(GM_PLACEMENT, std::string(16, '\0'))));   // not alice's turn
    room.Flush();

    room.Drop(*b);
    for (RoomClient* x : {a, c}) x->Forget();
    RoomClient& back = room.Join(nullptr, "bob");
    // In contrast to a new looker-on's arrival, a and c are sent the state as well, once each.
    for (RoomClient* x : {&back, a, c}) {
        std::vector<GameData> d = GameDataOf(*x);
        ASSERT_EQ(d.size(), 1u);
        EXPECT_EQ(d[0].seat, kServerSender);
        EXPECT_EQ(d[0].type, 0x82);
        GameStateRecord s = LastState(*x);
        EXPECT_EQ(V(s.state), GS_AIMING);
        EXPECT_EQ(V(s.shooter), 1);
        EXPECT_EQ(V(s.balls[0].onTable), 1);
        EXPECT_EQ(V(s.balls[0].x), -100.0f);
        EXPECT_EQ(V(s.balls[0].y), 10.0f);
    }
    EXPECT_EQ(GameDataOf(back)[0].data, GameDataOf(*a)[0].data);
}

// A shot that left but was never judged: the table waits in GS_SHOT_DONE
// with it. A returning shooter gets it to run again; a returning other view
// gets it to wait on; the shooter's own running view is not sent it (it would
// run the shot twice), and the judgement brings every view up to date.
TEST_F(GameRoomTest, AShotWaitingForItsJudgementWhenAPlayerReturns) {
    for (bool shooterDrops : {true, false}) {
        SCOPED_TRACE(shooterDrops ? "the shooter returns" : "the other player returns");
        CRoomHarness fresh(Options());
        a = &fresh.Join(nullptr, "alice");
        b = &fresh.Join(nullptr, "bob");
        c = &fresh.Join();
        ASSERT_TRUE(a->Send(Start()));
        ASSERT_TRUE(b->Send(Start()));
        fresh.Flush();
        // Kept from before the shot, to show later that the waiting state still has the balls
        // where they lay.
        GameStateRecord racked = LastState(*c);
        // Built now because Replay reads a's last state, which the Forget below removes.
        ShotReplayRecord result = Replay(1, 3, {});
        // Power and the two velocity parts return in the state below. 1.5 and -0.25 are exact in
        // binary, so comparing them for equality is sound.
        ShotCommand shot{35, 1.5f, -0.25f};
        ASSERT_TRUE(a->Send(Game(GM_SHOT, std::string((const char*)&shot, sizeof shot))));
        fresh.Flush();

        // With the shooter gone, back has to finish the shot; with the other player gone, a goes
        // on with its first run.
        RoomClient* gone = shooterDrops ? a : b;
        RoomClient* stays = shooterDrops ? b : a;
        fresh.Drop(*gone);
        for (RoomClient* x : {b, c, a}) x->Forget();
        RoomClient& back = fresh.Join(nullptr, shooterDrops ? "alice" : "bob");
        std::vector<GameData> d = GameDataOf(back);
        ASSERT_EQ(d.size(), 1u);
        EXPECT_EQ(d[0].type, 0x82);
        GameStateRecord s = LastState(back);
        EXPECT_EQ(V(s.state), GS_SHOT_DONE);
        EXPECT_EQ(V(s.shooter), 0);
        EXPECT_EQ(V(s.strokes), 1);
        EXPECT_EQ(V(s.power), 35);
        EXPECT_EQ(V(s.vx), 1.5f);
        EXPECT_EQ(V(s.vy), -0.25f);
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(V(s.balls[i].x), V(racked.balls[i].x)) << i;
            EXPECT_EQ(V(s.balls[i].y), V(racked.balls[i].y)) << i;
        }
        // Nobody but the returning client gets the waiting state, whichever player dropped.
        EXPECT_TRUE(GameDataOf(*stays).empty());
        EXPECT_TRUE(GameDataOf(*c).empty());

        // The shooter's account of the shot (run again, or still the first run).
        RoomClient& shooter = shooterDrops ? back : *a;
        ASSERT_TRUE(shooter.Send(Game(GM_SHOT_RESULT, std::string((const char*)&result, sizeof result))));
        fresh.Flush();
        for (RoomClient* x : {&back, stays, c}) {
            ASSERT_FALSE(GameDataOf(*x).empty());
            // The result is that of a plain miss, so the judged state passes the turn to seat 1 in
            // both passes.
            EXPECT_EQ(GameDataOf(*x).back().type, 0x81);
            EXPECT_EQ(V(LastState(*x).state), GS_AIMING);
            EXPECT_EQ(V(LastState(*x).shooter), 1);
        }
    }
}
