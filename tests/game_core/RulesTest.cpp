// The eight-ball rules: one row per case of the rules, then short games.
#include "GameTable.h"
#include "PoolRules.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Turns a status text back into its code by comparing pointers, not characters, so it matches only
// the pointer GameStatusText itself returns. A null text gives 0, because code 0 has no text. An
// unknown pointer gives -99, which stands out in a log.
int CodeOfText(const char* text) {
    for (int c = 0; c < 40; ++c)
        if (GameStatusText(c) == text)
            return c;
    return -99;
}

// Stands in for the game around the rules and writes every effect into one string. Comparing that
// string checks which effects ran, with what arguments and in what order: "respot:3 hand:1
// text:12" fails if the text comes before the ball in hand.
class RecordingEffects : public IPoolRulesEffects {
public:
    std::set<int> noSpotFor;   // balls RespotBall cannot place
    std::string log;
    int RespotBall(int ball) override {
        // An exclamation mark records an attempt that found no spot, so "respot:2!" differs from a
        // successful "respot:2".
        Add("respot:" + std::to_string(ball) + (noSpotFor.count(ball) ? "!" : ""));
        // Zero tells the rules that the ball stays off the table, so it must then count as potted.
        return noSpotFor.count(ball) ? 0 : 1;
    }
    void ShowStatusMessage(const char* text) override { Add("text:" + std::to_string(CodeOfText(text))); }
    void EnableStartButton() override { Add("start"); }
    void EndGame(int winner) override { Add("end:" + std::to_string(winner)); }
    void BeginBallInHand(int shooter) override { Add("hand:" + std::to_string(shooter)); }
    void ResumeAiming(int shooter) override { Add("aim:" + std::to_string(shooter)); }

private:
    // The space goes before every entry but the first, so expected strings carry none at the end.
    void Add(const std::string& s) { log += (log.empty() ? "" : " ") + s; }
};

// The order matters, since rows fill this by position: {1, S, 5, 0} is one shot left, solids, five
// balls to go and no foul.
struct Side {
    int shots, group, balls, foul;
};

// Sides use plain ints to keep the rows short. The casts narrow to the record's byte fields, so
// values in a row must stay within 0 to 255.
PlayerState Make(Side s) {
    PlayerState p;
    p.shotsLeft = static_cast<uint8_t>(s.shots);
    p.group = static_cast<uint8_t>(s.group);
    p.ballsLeft = static_cast<uint8_t>(s.balls);
    p.foul = s.foul;
    return p;
}

// Rows are filled by position, so a new field belongs at the end with a default; anywhere else it
// would shift the values of every row.
struct Row {
    const char* what;
    Side p0, p1;
    int shooter;
    int tableGroup, first, rails;
    std::vector<int> potted;
    // expected
    int code, next;
    Side e0, e1;
    int state, winner;
    const char* effects;
    std::vector<int> noSpot = {};
    // Balls potted while the table is open are counted here until groups are set. From 254, two
    // more solids must give 255, not the 0 that an 8-bit sum of 256 would wrap to.
    int solidsOpen = 0, stripesOpen = 0;      // before
    int eSolidsOpen = 0, eStripesOpen = 0;    // after
    // The group ball changes only in rows where a pot decides the groups; there it becomes the
    // number of that ball.
    int eTableGroup = -1;                     // -1: unchanged
};

// OPEN and NONE share one value but belong to different fields: OPEN is a table group not yet
// decided, NONE a shot that touched no ball.
const int OPEN = 0xFF, NONE = 0xFF;
const int S = GROUP_SOLIDS, T = GROUP_STRIPES;
const int AIM = GS_AIMING, HAND = GS_BALL_IN_HAND, OVER = GS_GAME_OVER, NOWIN = 255;

// Plays one row through ApplyPoolRules and compares everything it may change: the returned
// outcome, the effects log, both players and the shot record. Players and shot are built afresh,
// so rows do not influence each other and may be reordered.
void CheckRow(const Row& r) {
    PlayerState players[2] = {Make(r.p0), Make(r.p1)};
    ShotResult shot;
    shot.tableGroup = static_cast<uint8_t>(r.tableGroup);
    shot.firstTouched = static_cast<uint8_t>(r.first);
    shot.railCount = static_cast<uint16_t>(r.rails);
    shot.pottedCount = static_cast<uint8_t>(r.potted.size());
    // The record's list has 16 places, so a row may name at most 16 potted balls.
    for (size_t k = 0; k < r.potted.size(); ++k)
        shot.potted[k] = static_cast<uint8_t>(r.potted[k]);
    shot.solidsWhileOpen = static_cast<uint8_t>(r.solidsOpen);
    shot.stripesWhileOpen = static_cast<uint8_t>(r.stripesOpen);
    RecordingEffects fx;
    fx.noSpotFor.insert(r.noSpot.begin(), r.noSpot.end());
    PoolRulesOutcome out = ApplyPoolRules(players, shot, r.shooter, fx);
    // Adds the row's name to each failure reported below, as every row shares these same checks.
    SCOPED_TRACE(r.what);
    EXPECT_EQ(out.code, r.code);
    EXPECT_EQ(out.shooter, r.next);
    EXPECT_EQ(out.state, r.state);
    EXPECT_EQ(out.winner, r.winner);
    EXPECT_EQ(fx.log, r.effects);
    // Expected sides are indexed by seat, not by who shot, so the seats do not swap when the turn
    // changes.
    const Side* want[2] = {&r.e0, &r.e1};
    for (int s = 0; s < 2; ++s) {
        EXPECT_EQ(+players[s].shotsLeft, want[s]->shots) << "seat " << s;
        EXPECT_EQ(+players[s].group, want[s]->group) << "seat " << s;
        EXPECT_EQ(+players[s].ballsLeft, want[s]->balls) << "seat " << s;
        EXPECT_EQ(+players[s].foul, want[s]->foul) << "seat " << s;
    }
    EXPECT_EQ(+shot.solidsWhileOpen, r.eSolidsOpen);
    EXPECT_EQ(+shot.stripesWhileOpen, r.eStripesOpen);
    // A negative expectation stands for the value the row started with, which catches a group ball
    // overwritten by mistake.
    EXPECT_EQ(+shot.tableGroup, r.eTableGroup < 0 ? r.tableGroup : r.eTableGroup);
}

// Example, "open: first pot sets the groups": seat 0 pots the 4 with counters at 2 solids and 1
// stripe. Its balls go from 7 to 7 - 1 - 2 = 4, the opponent's to 7 - 1 = 6, and the group ball
// becomes 4. The counters themselves keep their values. Potting an own ball costs no shot, so seat
// 0 still has one.
TEST(PoolRules, OneRowPerCase) {
    // A row reads: name, both seats before, shooter, group ball, first ball touched, rail
    // contacts, potted balls; then code, next shooter, both seats after, state, winner and log.
    // Optional values follow: balls without a spot, counters before and after, new group ball.
    // Usually a foul leaves the shooter with 0 shots and a foul mark and gives the opponent 2,
    // while a plain turn change gives 1.
    const Row rows[] = {
        // Black potted: the game ends, no turn change.
        {"black on the break", {1, 0, 7, 0}, {0, 0, 7, 0}, 0, OPEN, 1, 4, {3, 8},
         11, 0, {1, 0, 7, 0}, {0, 0, 7, 0}, OVER, 1, "text:11 start end:1"},
        {"black last, cleanly, seat 1", {0, S, 3, 0}, {1, T, 0, 1}, 1, 3, 8, 1, {8},
         11, 1, {0, S, 3, 0}, {1, T, 0, 0}, OVER, 1, "text:11 start end:1"},
        {"black last, cleanly, seat 0", {1, S, 0, 0}, {0, T, 3, 0}, 0, 3, 8, 1, {8},
         10, 0, {1, S, 0, 0}, {0, T, 3, 0}, OVER, 0, "text:10 start end:0"},
        {"black last with the cue ball", {1, S, 0, 0}, {0, T, 3, 0}, 0, 3, 8, 1, {8, 0},
         11, 0, {1, S, 0, 0}, {0, T, 3, 0}, OVER, 1, "text:11 start end:1"},
        {"black last, another ball first", {1, S, 0, 0}, {0, T, 3, 0}, 0, 3, 12, 1, {8},
         11, 0, {1, S, 0, 0}, {0, T, 3, 0}, OVER, 1, "text:11 start end:1"},
        {"black early by seat 1", {0, S, 3, 0}, {1, T, 2, 0}, 1, 3, 8, 1, {8},
         10, 1, {0, S, 3, 0}, {1, T, 2, 0}, OVER, 0, "text:10 start end:0"},
        // Nothing touched.
        {"nothing touched, cue ball potted", {1, 0, 7, 0}, {0, 0, 7, 0}, 0, OPEN, NONE, 2, {0},
         12, 1, {0, 0, 7, 1}, {2, 0, 7, 0}, HAND, NOWIN, "hand:1 text:12"},
        {"nothing touched", {1, S, 5, 0}, {0, T, 5, 0}, 0, 3, NONE, 0, {},
         13, 1, {0, S, 5, 1}, {2, T, 5, 0}, AIM, NOWIN, "aim:1 text:13"},
        // Open table.
        {"open: black first, pots counted", {1, 0, 7, 0}, {0, 0, 7, 0}, 0, OPEN, 8, 3, {3, 11},
         14, 1, {0, 0, 7, 1}, {2, 0, 7, 0}, AIM, NOWIN, "aim:1 text:14", {}, 0, 0, 1, 1},
        {"open: no rail", {1, 0, 7, 0}, {0, 0, 7, 0}, 0, OPEN, 2, 0, {},
         15, 1, {0, 0, 7, 1}, {2, 0, 7, 0}, AIM, NOWIN, "aim:1 text:15"},
        {"open: pots with the cue ball", {1, 0, 7, 0}, {0, 0, 7, 0}, 0, OPEN, 2, 2, {5, 0},
         12, 1, {0, 0, 7, 1}, {2, 0, 7, 0}, HAND, NOWIN, "hand:1 text:12", {}, 1, 0, 2, 0},
        {"open: first pot sets the groups", {1, 0, 7, 0}, {0, 0, 7, 1}, 0, OPEN, 4, 2, {4},
         16, 0, {1, S, 4, 0}, {0, T, 6, 0}, AIM, NOWIN, "aim:0 text:16", {}, 2, 1, 2, 1, 4},
        {"open: first pot a stripe, mixed pots", {0, 0, 7, 0}, {1, 0, 7, 0}, 1, OPEN, 9, 1, {12, 3, 10},
         16, 1, {0, S, 6, 0}, {1, T, 5, 0}, AIM, NOWIN, "aim:1 text:16", {}, 0, 0, 0, 0, 12},
        // The open-table counters hold at 255 (a record from outside may set
        // any value); taking 255 off leaves no balls, never a wrapped count.
        {"open: counters stop at 255", {1, 0, 7, 0}, {0, 0, 7, 0}, 0, OPEN, 2, 2, {5, 6, 12, 13, 0},
         12, 1, {0, 0, 7, 1}, {2, 0, 7, 0}, HAND, NOWIN, "hand:1 text:12", {}, 254, 255, 255, 255},
        {"open: groups set with a counter of 255", {1, 0, 7, 0}, {0, 0, 7, 1}, 0, OPEN, 4, 2, {4},
         16, 0, {1, S, 0, 0}, {0, T, 4, 0}, AIM, NOWIN, "aim:0 text:16", {}, 255, 3, 255, 3, 4},
        {"open: nothing potted", {1, 0, 7, 0}, {0, 0, 7, 0}, 0, OPEN, 2, 1, {},
         2, 1, {0, 0, 7, 0}, {1, 0, 7, 0}, AIM, NOWIN, "aim:1 text:2"},
        // Groups set, own ball first.
        {"own first, no rail", {1, S, 5, 0}, {0, T, 5, 0}, 0, 3, 2, 0, {},
         15, 1, {0, S, 5, 1}, {2, T, 5, 0}, AIM, NOWIN, "aim:1 text:15"},
        {"own first, two potted with the cue ball", {1, S, 5, 0}, {0, T, 5, 0}, 0, 3, 2, 1, {3, 0},
         12, 1, {0, S, 5, 1}, {2, T, 5, 0}, HAND, NOWIN, "respot:3 hand:1 text:12"},
        {"own first, two own and one other", {1, S, 5, 0}, {0, T, 5, 0}, 0, 3, 2, 1, {3, 5, 12},
         17, 0, {1, S, 3, 0}, {0, T, 4, 0}, AIM, NOWIN, "aim:0 text:17"},
        {"own first, only an opponent's two", {1, S, 5, 0}, {0, T, 5, 0}, 0, 3, 2, 1, {12, 13},
         2, 1, {0, S, 5, 0}, {1, T, 3, 0}, AIM, NOWIN, "aim:1 text:2"},
        {"own first, only the cue ball", {1, S, 5, 0}, {0, T, 5, 0}, 0, 3, 2, 1, {0},
         2, 1, {0, S, 5, 1}, {2, T, 5, 0}, HAND, NOWIN, "hand:1 text:2"},
        {"own first, one own", {1, S, 5, 0}, {0, T, 5, 0}, 0, 3, 2, 1, {5},
         17, 0, {1, S, 4, 0}, {0, T, 5, 0}, AIM, NOWIN, "aim:0 text:17"},
        {"own first, one of the opponent's", {1, S, 5, 0}, {0, T, 5, 0}, 0, 3, 2, 1, {12},
         2, 1, {0, S, 5, 0}, {1, T, 4, 0}, AIM, NOWIN, "aim:1 text:2"},
        {"own first, nothing, two shots after a foul", {2, S, 5, 0}, {0, T, 5, 1}, 0, 3, 2, 1, {},
         17, 0, {1, S, 5, 0}, {0, T, 5, 0}, AIM, NOWIN, "aim:0 text:17"},
        // Groups set, black first.
        {"on the black, no rail", {1, S, 0, 0}, {0, T, 4, 0}, 0, 3, 8, 0, {},
         15, 1, {0, S, 0, 1}, {2, T, 4, 0}, AIM, NOWIN, "aim:1 text:15"},
        {"on the black, nothing potted", {1, S, 0, 0}, {0, T, 4, 0}, 0, 3, 8, 1, {},
         2, 1, {0, S, 0, 0}, {1, T, 4, 0}, AIM, NOWIN, "aim:1 text:2"},
        {"on the black, cue ball and a stripe", {1, S, 0, 0}, {0, T, 4, 0}, 0, 3, 8, 1, {0, 12},
         12, 1, {0, S, 0, 1}, {2, T, 3, 0}, HAND, NOWIN, "hand:1 text:12"},
        {"on the black, a stripe", {1, S, 0, 0}, {0, T, 4, 0}, 0, 3, 8, 1, {12},
         2, 1, {0, S, 0, 0}, {1, T, 3, 0}, AIM, NOWIN, "aim:1 text:2"},
        {"black first with own balls left", {1, S, 3, 0}, {0, T, 4, 0}, 0, 3, 8, 1, {},
         14, 1, {0, S, 3, 1}, {2, T, 4, 0}, AIM, NOWIN, "aim:1 text:14"},
        {"black first, one own potted", {1, S, 3, 0}, {0, T, 4, 0}, 0, 3, 8, 1, {2},
         14, 1, {0, S, 3, 1}, {2, T, 4, 0}, AIM, NOWIN, "respot:2 aim:1 text:14"},
        {"black first, one own potted, no spot", {1, S, 3, 0}, {0, T, 4, 0}, 0, 3, 8, 1, {2},
         14, 1, {0, S, 2, 1}, {2, T, 4, 0}, AIM, NOWIN, "respot:2! aim:1 text:14", {2}},
        {"black first, one of the opponent's", {1, S, 3, 0}, {0, T, 4, 0}, 0, 3, 8, 1, {12},
         14, 1, {0, S, 3, 1}, {2, T, 3, 0}, AIM, NOWIN, "aim:1 text:14"},
        {"black first, own and opponent's", {1, S, 3, 0}, {0, T, 4, 0}, 0, 3, 8, 1, {2, 12},
         14, 1, {0, S, 3, 1}, {2, T, 3, 0}, AIM, NOWIN, "respot:2 aim:1 text:14"},
        {"black first, no rail, own potted", {1, S, 3, 0}, {0, T, 4, 0}, 0, 3, 8, 0, {2},
         14, 1, {0, S, 3, 1}, {2, T, 4, 0}, AIM, NOWIN, "aim:1 text:14"},
        {"black first, only the cue ball", {1, S, 3, 0}, {0, T, 4, 0}, 0, 3, 8, 1, {0},
         14, 1, {0, S, 3, 1}, {2, T, 4, 0}, HAND, NOWIN, "hand:1 text:14"},
        // Groups set, opponent's ball first.
        {"solids player hits a stripe first", {1, S, 5, 0}, {0, T, 5, 0}, 0, 3, 12, 1, {3, 0, 13},
         18, 1, {0, S, 5, 1}, {2, T, 4, 0}, HAND, NOWIN, "respot:3 hand:1 text:18"},
        {"stripes player hits a solid first", {0, S, 5, 0}, {1, T, 5, 0}, 1, 3, 4, 1, {},
         19, 0, {2, S, 5, 0}, {0, T, 5, 1}, AIM, NOWIN, "aim:0 text:19"},
        // A first ball of no group: no code, no text, the turn still changes.
        {"first ball of no group", {1, S, 5, 0}, {0, T, 5, 0}, 0, 3, 40, 1, {},
         -1, 1, {0, S, 5, 0}, {1, T, 5, 0}, AIM, NOWIN, "aim:1"},
        // The first fouler gets the turn back with one shot.
        {"foul before using the first of two shots", {2, S, 5, 0}, {0, T, 5, 1}, 0, 3, NONE, 1, {},
         13, 1, {0, S, 5, 0}, {1, T, 5, 1}, AIM, NOWIN, "aim:1 text:13"},
    };
    // CheckRow uses EXPECT checks only, so a failing row does not stop the ones after it.
    for (const Row& r : rows)
        CheckRow(r);
}

// A record from outside may name balls that do not exist: they are passed
// over, so each row judges like the same shot without them.
TEST(PoolRules, PottedNumbersAbove15AreSkipped) {
    // Unknown numbers must neither lower a count nor decide the groups: with {200, 3} the group
    // ball becomes 3 and seat 0 goes from 7 to 6. Some rows also list the unknown ball as having
    // no spot, so a wrong attempt to put it back would appear in the log as "respot:200!".
    const Row rows[] = {
        {"open: the first real pot sets the groups", {1, 0, 7, 0}, {0, 0, 7, 0}, 0, OPEN, 3, 1, {200, 3},
         16, 0, {1, S, 6, 0}, {0, T, 7, 0}, AIM, NOWIN, "aim:0 text:16", {}, 0, 0, 0, 0, 3},
        {"open: only unknown balls", {1, 0, 7, 0}, {0, 0, 7, 0}, 0, OPEN, 3, 1, {16, 255},
         2, 1, {0, 0, 7, 0}, {1, 0, 7, 0}, AIM, NOWIN, "aim:1 text:2"},
        {"own first, one own and an unknown", {1, S, 5, 0}, {0, T, 5, 0}, 0, 3, 2, 1, {3, 200},
         17, 0, {1, S, 4, 0}, {0, T, 5, 0}, AIM, NOWIN, "aim:0 text:17"},
        {"own first, only an unknown", {1, S, 5, 0}, {0, T, 5, 0}, 0, 3, 2, 1, {16},
         2, 1, {0, S, 5, 0}, {1, T, 5, 0}, AIM, NOWIN, "aim:1 text:2"},
        {"black first, an unknown", {1, S, 3, 0}, {0, T, 4, 0}, 0, 3, 8, 1, {200},
         14, 1, {0, S, 3, 1}, {2, T, 4, 0}, AIM, NOWIN, "aim:1 text:14", {200}},
        {"black first, an unknown and an own", {1, S, 3, 0}, {0, T, 4, 0}, 0, 3, 8, 1, {99, 2},
         14, 1, {0, S, 3, 1}, {2, T, 4, 0}, AIM, NOWIN, "respot:2 aim:1 text:14", {99}},
        {"opponent's first, unknowns", {1, S, 5, 0}, {0, T, 5, 0}, 0, 3, 12, 1, {100, 101},
         18, 1, {0, S, 5, 1}, {2, T, 5, 0}, AIM, NOWIN, "aim:1 text:18", {100, 101}},
        {"on the black, an unknown with the cue ball", {1, S, 0, 0}, {0, T, 4, 0}, 0, 3, 8, 1, {0, 40},
         12, 1, {0, S, 0, 1}, {2, T, 4, 0}, HAND, NOWIN, "hand:1 text:12"},
    };
    for (const Row& r : rows)
        CheckRow(r);
}

TEST(PoolRules, RecordsFromOutsideCannotIndexOutOfRange) {
    PlayerState players[2];
    ShotResult shot;
    shot.tableGroup = 3;
    players[0].group = S;
    players[1].group = T;
    shot.firstTouched = 12;   // the opponent's: own balls would be put back
    shot.railCount = 1;
    shot.pottedCount = 200;   // more than the list holds
    // The only real ball sits in the last valid place. A loop that stopped early would miss it,
    // and one that trusted the count of 200 would run past the array.
    for (int k = 0; k < 16; ++k)
        shot.potted[k] = static_cast<uint8_t>(k < 15 ? 100 + k : 5);   // no such balls, then one of the shooter's
    RecordingEffects fx;
    // Seat 255 does not exist. The result below shows that it is judged as seat 0, so the turn
    // passes to seat 1.
    PoolRulesOutcome out = ApplyPoolRules(players, shot, 255, fx);
    EXPECT_EQ(out.shooter, 1) << "seat 0 shot";
    EXPECT_EQ(fx.log, "respot:5 aim:1 text:18") << "only the sixteenth entry is read, and only it is a ball";

    // The table refuses to re-spot a ball it does not have.
    std::unique_ptr<CBall[]> balls(new CBall[16]);
    // The table works on the array passed in. The array is declared first and so is destroyed
    // after the table.
    CGameTable t(balls.get());
    t.SetUpTable();
    t.m_players[0] = players[0];
    t.m_players[1] = players[1];
    // The same oversized record now goes through the table's own ApplyPoolRules, where a re-spot
    // acts on actual balls instead of a log.
    t.m_shotResult = shot;
    // Also out of range: the call has to leave a seat that can index m_players again.
    t.m_shooterSeat = 7;
    t.ApplyPoolRules();
    EXPECT_TRUE(t.m_shooterSeat == 0 || t.m_shooterSeat == 1);
    // The game state is a global that outlives the test, so it is put back for whichever test runs
    // next.
    g_gameState = GS_WAITING;
}

// The view's side: the table's records, g_gameState and the view's effects.
class RecordingView : public IGameTableView {
public:
    // Every entry here ends with a space, unlike the log of RecordingEffects, so the expected
    // strings below end with one too.
    std::string log;
    void ShowStatusMessage(const char* text) override { log += "text:" + std::to_string(CodeOfText(text)) + " "; }
    void EnableStartButton() override { log += "start "; }
    void SetViewPreset(int code) override { log += "preset:" + std::to_string(code) + " "; }
    void UpdateAimAndPower() override { log += "aim "; }
};

// A racked table with a recording view, ready for seat 0 to shoot. Member order matters: the balls
// must exist before the table is built from them, and members are initialised in the order they
// are declared.
struct Game {
    std::unique_ptr<CBall[]> balls{new CBall[16]};
    std::unique_ptr<CGameTable> t{new CGameTable(balls.get())};
    RecordingView view;
    Game() {
        // The view is attached before any setup call. Whatever setup logs does not matter, because
        // Shot clears the log before judging.
        t->m_pTableView = &view;
        t->SetUpTable();
        t->RackBalls(3);
        t->m_shooterSeat = 0;
        t->m_players[0].Reset();
        t->m_players[1].Reset();
        // Seat 0 gets the single shot of a normal turn and seat 1 has none, as in the first rows
        // of the table test.
        t->m_players[0].AddShot();
        t->m_shotResult.Reset();
    }
    // One judged shot: first ball touched, rails, potted balls.
    std::string Shot(int first, int rails, std::vector<int> potted) {
        ShotResult& s = t->m_shotResult;
        // Only the per-shot fields are cleared. The group ball and open-table counters carry over
        // from one Shot to the next, which the tests of several shots rely on.
        s.BeginShot();
        s.firstTouched = static_cast<uint8_t>(first);
        s.railCount = static_cast<uint16_t>(rails);
        for (int b : potted) {
            s.potted[s.pottedCount++] = static_cast<uint8_t>(b);
            // A potted ball is taken off the table and moved to 11250, 11250, so a later onTable
            // of 1 proves that the rules put it back.
            t->m_balls[b].onTable = 0;
            t->m_balls[b].x = 3000 * 3.75f;
            t->m_balls[b].y = 3000 * 3.75f;
        }
        // Marks the shot as finished, so the state found after the call is the one the rules
        // chose.
        g_gameState = GS_SHOT_DONE;
        // Clearing just before the call limits the returned string to the effects of this shot.
        view.log.clear();
        t->ApplyPoolRules();
        return view.log;
    }
};

// The shots build on each other: the counters from the first foul are used up in the second shot,
// and its two remaining shots in the third and fourth. Changing one step changes what the later
// ones must expect.
TEST(PoolRulesOnTheTable, OpenTableCountersThenGroupsAndBallInHand) {
    Game g;
    // This has to be set before the shot, since the ball in hand starts from it. The unusual
    // coordinates rule out a match with a default position.
    g_aimPoint = AimPoint{-90.0f, 12.0f, 0.0f};
    // Seat 0 fouls on the open table, potting a solid and a stripe with the cue ball.
    EXPECT_EQ(g.Shot(3, 2, {3, 11, 0}), "preset:1 text:12 ");
    EXPECT_EQ(g_gameState, GS_BALL_IN_HAND);
    EXPECT_EQ(g.t->m_shooterSeat, 1);
    EXPECT_EQ(g.t->m_placementAllowed, 1);
    EXPECT_EQ(+g.t->m_balls[0].onTable, 1);
    EXPECT_EQ(+g.t->m_balls[0].x, -90.0f) << "the cue ball goes to the aim point";
    EXPECT_EQ(+g.t->m_balls[0].y, 12.0f);
    // Ball 3 is counted as a solid and ball 11 as a stripe; the cue ball potted with them is
    // counted in neither.
    EXPECT_EQ(+g.t->m_shotResult.solidsWhileOpen, 1);
    EXPECT_EQ(+g.t->m_shotResult.stripesWhileOpen, 1);
    EXPECT_EQ(+g.t->m_players[1].shotsLeft, 2);

    // Seat 1 sets the groups with a stripe: both counters come off.
    EXPECT_EQ(g.Shot(10, 1, {10}), "aim text:16 ");
    EXPECT_EQ(g_gameState, GS_AIMING);
    EXPECT_EQ(+g.t->m_players[1].group, T);
    EXPECT_EQ(+g.t->m_players[0].group, S);
    // One is taken off for the 10 just potted and one for the 11 potted earlier on the open table.
    // Seat 0 loses only the 3.
    EXPECT_EQ(+g.t->m_players[1].ballsLeft, 7 - 1 - 1);
    EXPECT_EQ(+g.t->m_players[0].ballsLeft, 7 - 1);
    EXPECT_EQ(+g.t->m_shotResult.tableGroup, 10);
    EXPECT_EQ(g.t->m_shooterSeat, 1);
    // Potting an own ball keeps the turn without using a shot, so both shots from the foul are
    // still there.
    EXPECT_EQ(+g.t->m_players[1].shotsLeft, 2);

    // Two shots left: a miss keeps the turn with one shot (17), the next passes it (2).
    EXPECT_EQ(g.Shot(12, 1, {}), "aim text:17 ");
    EXPECT_EQ(g.t->m_shooterSeat, 1);
    EXPECT_EQ(g.Shot(12, 1, {}), "aim text:2 ");
    EXPECT_EQ(g.t->m_shooterSeat, 0);
    // The turn passed without a foul, so seat 0 receives one shot and not two.
    EXPECT_EQ(+g.t->m_players[0].shotsLeft, 1);
}

TEST(PoolRulesOnTheTable, OwnFoulPutsOwnBallsBackOnTheFootSpot) {
    Game g;
    // Any ball number here closes the table. The groups are set by hand to match, so the test need
    // not play an opening shot.
    g.t->m_shotResult.tableGroup = 1;
    g.t->m_players[0].group = S;
    g.t->m_players[1].group = T;
    // Seat 0 hits a stripe first and pots one of its own solids: it comes back.
    EXPECT_EQ(g.Shot(12, 1, {5}), "aim text:18 ");
    EXPECT_EQ(+g.t->m_balls[5].onTable, 1);
    // Putting a ball back must restore both the ball's own flag and the table's entry for it.
    EXPECT_EQ(g.t->m_ballInPlay[5], 1);
    // The count stays at 7 because the ball is back in play; it would drop to 6 only if no spot
    // had been found.
    EXPECT_EQ(+g.t->m_players[0].ballsLeft, 7);
    EXPECT_EQ(g.t->m_shooterSeat, 1);
    EXPECT_EQ(+g.t->m_players[1].shotsLeft, 2);
}

TEST(PoolRulesOnTheTable, GameOverEnablesStartAndNamesTheWinner) {
    Game g;
    g.t->m_shotResult.tableGroup = 1;
    g.t->m_players[0].group = S;
    // With no solids left, seat 0 may pot the black. With some left, the same shot would lose the
    // game.
    g.t->m_players[0].ballsLeft = 0;
    g.t->m_players[1].group = T;
    // The view gets no entry for the end of the game itself; that shows only in the state and
    // winner checked next.
    EXPECT_EQ(g.Shot(8, 1, {8}), "text:10 start ");
    EXPECT_EQ(g_gameState, GS_GAME_OVER);
    EXPECT_EQ(+g.t->m_winnerSeat, 0);
    // The seat stays with the player who potted the black, since a finished game has no turn
    // change.
    EXPECT_EQ(g.t->m_shooterSeat, 0);
    g_gameState = GS_WAITING;
}

}  // namespace
