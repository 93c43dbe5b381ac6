/*
 * Drives the side panel's protocol core with server commands and checks what it does to its
 * surroundings. RoomRig joins a core to fakes that record each outgoing call as a string, so a
 * test sends a command and compares the log in order, then the rows, the chat targets and the
 * stored users. TakeCalls hands over the log and starts it afresh, so a check covers what happened
 * since the previous one. The Room tests give payloads straight to DispatchCommand; the LinkedRoom
 * tests queue framed commands in a fake transport and let the core read them through CSafeLink,
 * which adds batching, yields and lost connections.
 */
#include "CRightViewCore.h"
#include "FakeLinkTransport.h"
#include "FakeRightViewEffects.h"
#include "RoomCommands.h"
#include "RoomTexts.h"
#include "SafeLink.h"
#include "ServerPayloads.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

using payload::Enter;
using payload::U16;
using payload::U32;
using payload::User;
// Recorded calls in the order they were made, one string a call: its name, then its arguments,
// such as "table.leave 2". An empty list means that the core did nothing visible.
typedef std::vector<std::string> Lines;

namespace {

// Each player's id is one above the seat Join gives it (bob has id 2 on seat 1), so an id in an
// expected line cannot be confused with a seat.
const WORD kMe = 1, kBob = 2, kCat = 3;

// Kept apart from the test fixture so that a test can also build a fresh room of its own in the
// middle of a loop. The fakes are declared before the core, so the core, which holds pointers to
// them, is destroyed first.
struct RoomRig {
    CFakeRightViewEffects fx;
    CFakeGameKind kind;
    CRightViewCore core;

    RoomRig() {
        fx.Wire(core);
        core.SetGameKind(&kind);
    }
    // Hands the payload to the core without framing or a link, so no output.batch or output.paint
    // entries appear in the log. The length comes from the string, so NUL bytes inside the data
    // count like others.
    void Send(unsigned char command, const std::string& data) {
        core.DispatchCommand(command, data.data(), static_cast<int>(data.size()));
    }
    // The local user "me" on seat 0, "bob" on seat 1, "cat" looking on.
    void Join() {
        // The own record comes first because it tells the core which id is the local user; the
        // enter record with the same id then puts that user into the store.
        Send(kServerMyInfo, payload::MyInfo(kMe, "me"));
        Send(kServerUserEnter, Enter({kMe, "me", 0, UserSeated}));
        Send(kServerUserEnter, Enter({kBob, "bob", 1, UserReady}));
        Send(kServerUserEnter, Enter({kCat, "cat", 1, UserLookingOn, 0, 0, "bob"}));
        Send(kServerEnterComplete, "");
        // Drops the calls made while joining, so a test that starts with Join sees the results of
        // its own commands alone.
        fx.TakeCalls();
    }
    // The ids from the top row down, so that comparing the result checks the order of the rows as
    // well as who is listed.
    std::vector<WORD> RowIds() const {
        std::vector<WORD> ids;
        for (const auto& r : fx.rows) ids.push_back(r.id);
        return ids;
    }
    std::string Cell(WORD id, int column) {
        int row = fx.FindUserRow(id);
        return row < 0 ? "<none>" : fx.rows[row].cells[column];
    }
};

// The test framework builds a new fixture for each test, so store, list and log start empty.
// Protected inheritance lets test bodies use the rig's members directly.
class Room : public ::testing::Test, protected RoomRig {};

}  // namespace

// Takes one well-formed payload for each command of fixed length and tries it a byte short, a byte
// long and exact. A payload of another length must be ignored as a whole, not read as far as it
// goes.
TEST_F(Room, FixedLengthCommandsActOnlyAtTheirLength) {
    struct Case {
        unsigned char command;
        std::string data;
    } cases[] = {
        {kServerMyInfo, payload::MyInfo(7, "neo")},
        {kServerUserEnter, Enter({20, "dan", 2, UserSeated})},
        {kServerUserReady, U16(kBob)},
        {kServerUserStats, payload::Stats(kBob, 500)},
        {kServerPingReply, U16(kBob) + U32(5)},
        {kServerSeatRefused, U16(kBob) + std::string(1, '\1')},
        {kServerUserDetail, payload::Detail(80, kBob, 1, 2, payload::Name("t"), payload::Name("c"))},
    };
    for (const Case& c : cases) {
        for (int delta : {-1, 1}) {
            // A new room for each attempt keeps the refusals independent: had user 20 been stored
            // by an earlier try, a later enter record for 20 would be refused as a duplicate and
            // say nothing about its length.
            RoomRig rig;
            rig.Join();
            std::string data = c.data;
            if (delta < 0) data.pop_back(); else data.push_back('\0');
            rig.Send(c.command, data);
            EXPECT_EQ(Lines{}, rig.fx.TakeCalls()) << int(c.command) << " with " << data.size() << " bytes";
            EXPECT_EQ(3, rig.core.UserCount());
            // The own record in the table carries id 7, so an id still equal to kMe shows that not
            // even part of a misfitting record was taken over.
            EXPECT_EQ(kMe, rig.core.MyUserId());
        }
        RoomRig rig;
        rig.Join();
        rig.Send(c.command, c.data);
        // The counterpart to the silent cases above: the same payload at its exact length has an
        // effect, so the silence there came from the length and not from other contents.
        EXPECT_FALSE(rig.fx.TakeCalls().empty()) << int(c.command) << " at its length";
    }
}

// These commands carry a 16-bit user id, and the core passes that id on to the table. Ids up to
// 1999 are valid, 2000 is the first that is not, and kNoUser is refused as well.
TEST_F(Room, IdCommandsNeedTwoBytesAndAValidId) {
    Join();
    struct Case {
        unsigned char command;
        // The name of the expected table call; the log adds a space and the id to it.
        const char* forwarded;
    } cases[] = {
        {kServerUserOffline, "table.offline"}, {kServerUserBack, "table.back"},
        {kServerUserReady, "table.ready"},     {kServerUserStartPlay, "table.start"},
        {kServerUserEndPlay, "table.end"},     {kServerUserNotice, "table.notice"},
    };
    for (const Case& c : cases) {
        // A single byte cannot hold an id, so it must be dropped before anything is looked up.
        Send(c.command, std::string(1, '\5'));
        Send(c.command, U16(2000));
        Send(c.command, U16(kNoUser));
        EXPECT_EQ(Lines{}, fx.TakeCalls()) << int(c.command);
        // An id the store does not hold still reaches the table.
        Send(c.command, U16(1999));
        EXPECT_EQ(Lines{std::string(c.forwarded) + " 1999"}, fx.TakeCalls()) << int(c.command);
    }
    // Leaving differs from the six commands above: an id missing from the store is not passed to
    // the table. The lone byte has the value of bob's id, yet bob stays and the count remains 3.
    Send(kServerUserLeave, std::string(1, '\2'));
    Send(kServerUserLeave, U16(1999));  // valid but not in the store
    EXPECT_EQ(Lines{}, fx.TakeCalls());
    EXPECT_EQ(3, core.UserCount());
}

// An enter record is taken when its id is below 2000 and not yet held, its seat is 0 to 3, and
// both its user name and the watched name end with a NUL inside their fields. A refused record
// must leave store, list and combo as they were.
TEST_F(Room, UserRecordsAreChecked) {
    Send(kServerMyInfo, payload::MyInfo(kMe, "me"));
    Send(kServerUserEnter, Enter({kMe, "me"}));
    fx.TakeCalls();
    std::string noNul = Enter({30, "x"});
    // The name field starts right after the two id bytes. Filling all of it removes the terminator
    // but keeps the record's length, so the refusal cannot come from the length check.
    std::memset(&noNul[2], 'n', kUserNameSize);
    std::string watchedNoNul = Enter({31, "y", 0, UserLookingOn});
    // The watched user's name starts at offset 63 and gets the same treatment: full field,
    // unchanged record length.
    std::memset(&watchedNoNul[63], 'w', kUserNameSize);
    struct Case {
        std::string data;
        bool taken;
    } cases[] = {
        {Enter({1999, "a", 0}), true},  {Enter({2000, "b", 0}), false},
        {Enter({kNoUser, "c", 0}), false}, {Enter({600, "d", 3}), true},
        {Enter({40, "e", -1}), false},  {Enter({41, "f", 4}), false},
        {noNul, false},                 {watchedNoNul, false},
        {Enter({1999, "again", 1}), false},  // the id is already held
    };
    for (const Case& c : cases) {
        // The store grows as cases are accepted, so each case is measured against the count just
        // before it instead of a fixed number.
        int before = core.UserCount();
        Send(kServerUserEnter, c.data);
        EXPECT_EQ(before + (c.taken ? 1 : 0), core.UserCount()) << c.data.substr(2, 8);
    }
    // Only the accepted records left a trace, the local user first and the others in order of
    // arrival. "again", sent under the held id 1999, did not replace the name "a".
    EXPECT_EQ((std::vector<WORD>{kMe, 1999, 600}), RowIds());
    EXPECT_EQ((Lines{"me", "a", "d"}), fx.TargetNames());

    // Own record with a 32-byte name and no NUL is refused too.
    std::string mine = payload::MyInfo(9, "");
    std::memset(&mine[2], 'z', kUserNameSize);
    fx.TakeCalls();
    Send(kServerMyInfo, mine);
    EXPECT_EQ(Lines{}, fx.TakeCalls());
    // The refused record carried id 9; the local user keeps id 1 from the earlier one.
    EXPECT_EQ(kMe, core.MyUserId());
}

// Users arrive in the order bob, me, cat, which separates three things: when an enter line is
// written, where a row goes, and where a combo entry goes.
TEST_F(Room, EnterAddsRowComboEntryAndLine) {
    fx.AddTarget("所有人", kNoUser);
    Send(kServerMyInfo, payload::MyInfo(kMe, "me"));
    EXPECT_EQ((Lines{"table.me 1"}), fx.TakeCalls());
    EXPECT_STREQ("me", core.MyUserName());

    // The own id is known by now, but the local user has not entered the store yet, so bob reaches
    // the table without a line in the output.
    Send(kServerUserEnter, Enter({kBob, "bob", 1, UserReady, 1500, 42}));
    // Before the local user's own record: no line.
    EXPECT_EQ((Lines{"table.enter 2"}), fx.TakeCalls());
    Send(kServerUserEnter, Enter({kMe, "me", 0, UserSeated, 7}));
    EXPECT_EQ((Lines{"text me进来了", "table.enter 1"}), fx.TakeCalls());
    Send(kServerUserEnter, Enter({kCat, "cat", 1, UserLookingOn, 0, 9, "bob"}));
    EXPECT_EQ((Lines{"text cat进来了", "table.enter 3"}), fx.TakeCalls());

    EXPECT_EQ((std::vector<WORD>{kMe, kBob, kCat}), RowIds());  // the local user on top
    ASSERT_EQ(3u, fx.rows.size());
    // The score 1500 fills two cells, once as the level text L1500 and once as the number itself.
    EXPECT_EQ((std::vector<std::string>{"bob", "L1500", "1500", "42", ""}),
              std::vector<std::string>(fx.rows[1].cells, fx.rows[1].cells + 5));
    EXPECT_EQ("bob", Cell(kCat, kColumnWatched));
    // The combo keeps the order of arrival behind the entry for everyone, while the list above has
    // moved the local user to its top.
    EXPECT_EQ((Lines{"所有人", "bob", "me", "cat"}), fx.TargetNames());
}

// When the local user enters with the status UserPlaying, enter lines are held back until the
// enter-complete command. Held means dropped: bob still reaches the table, but no line for him
// follows after completion, and cat, who comes later, gets one again.
TEST_F(Room, RejoiningARunningGameHoldsEnterLinesUntilComplete) {
    Send(kServerMyInfo, payload::MyInfo(kMe, "me"));
    Send(kServerUserEnter, Enter({kMe, "me", 0, UserPlaying}));
    EXPECT_TRUE(core.EnterLinesHeld());
    Send(kServerUserEnter, Enter({kBob, "bob", 1, UserPlaying}));
    EXPECT_EQ((Lines{"table.me 1", "table.enter 1", "table.enter 2"}), fx.TakeCalls());
    Send(kServerEnterComplete, "");
    EXPECT_FALSE(core.EnterLinesHeld());
    Send(kServerUserEnter, Enter({kCat, "cat", 1, UserLookingOn}));
    EXPECT_EQ((Lines{"table.complete", "text cat进来了", "table.enter 3"}), fx.TakeCalls());
}

// With the switch at 0 the lines for entering, going offline, coming back and leaving disappear
// from the output. The table calls must still come, since the switch concerns the text alone.
TEST_F(Room, PresenceLinesFollowTheSwitch) {
    core.SetShowUserInOut(0);
    Join();
    Send(kServerUserEnter, Enter({9, "dan", 2}));
    Send(kServerUserOffline, U16(9));
    Send(kServerUserBack, U16(9));
    Send(kServerUserLeave, U16(9));
    EXPECT_EQ((Lines{"table.enter 9", "table.offline 9", "table.back 9", "table.leave 9"}), fx.TakeCalls());
}

// Bob is made talk target, menu user and selected combo entry before he leaves, so each place that
// refers to him has to let go of his id.
TEST_F(Room, LeavingUserGoesFromListComboAndStore) {
    fx.AddTarget("所有人", kNoUser);
    fx.SelectTarget(0);
    Join();
    core.SetTalkTarget(kBob);
    core.SetMenuUser(kBob);
    fx.SelectTarget(fx.FindTarget(kBob));
    Send(kServerUserLeave, U16(kBob));
    EXPECT_EQ((Lines{"text bob离开了", "table.leave 2"}), fx.TakeCalls());
    EXPECT_EQ((std::vector<WORD>{kMe, kCat}), RowIds());
    EXPECT_EQ((Lines{"所有人", "me", "cat"}), fx.TargetNames());
    // The selected entry vanished with bob, so the selection falls back to entry 0, the one for
    // everyone.
    EXPECT_EQ(0, fx.SelectedTarget());
    EXPECT_EQ(kNoUser, core.TalkTarget());
    EXPECT_EQ(kNoUser, core.MenuUser());
    EXPECT_EQ(-1, core.FindUserIndex(kBob));
    // Two users are still stored. Kicking becomes allowed below, once the seated local user is the
    // last one left.
    EXPECT_EQ(0, core.KickAllowed());

    Send(kServerUserLeave, U16(kCat));  // one user left in the store: kicking allowed
    EXPECT_EQ(1, core.KickAllowed());
}

// When the leaving id is the local user's own, the core clears the whole room rather than one
// user: rows, combo entries, store, talk target and kick permission.
TEST_F(Room, LocalUserLeavingEmptiesTheRoom) {
    Join();
    core.SetTalkTarget(kBob);
    core.SetPingSendTime(core.FindUserIndex(kBob), 1234);
    Send(kServerUserLeave, U16(kMe));
    EXPECT_EQ((Lines{"text me离开了", "table.leave 1"}), fx.TakeCalls());
    EXPECT_TRUE(fx.rows.empty());
    // Neither this test nor Join added the entry for everyone, so it was put there by the
    // emptying, which leaves it as the sole entry and selected.
    EXPECT_EQ((Lines{"所有人"}), fx.TargetNames());
    EXPECT_EQ(0, fx.SelectedTarget());
    EXPECT_EQ(0, core.UserCount());
    EXPECT_EQ(kNoUser, core.TalkTarget());
    EXPECT_EQ(0, core.KickAllowed());
    // The room fills again afresh.
    Send(kServerUserEnter, Enter({kBob, "bob", 1}));
    // The send time 1234 set before the room was emptied must not return with bob's new record, or
    // his next ping reply would count as the answer to a check nobody made.
    EXPECT_EQ(0u, core.PingSendTime(core.FindUserIndex(kBob)));
}

// Rows and combo entries are found by id, never by name: 10 and 12 are both "Amy", and 11 differs
// only in case. A lookup by text would remove or update the wrong twin.
TEST_F(Room, DuplicateAndCaseVariantNamesStayApart) {
    fx.AddTarget("所有人", kNoUser);
    Join();
    Send(kServerUserEnter, Enter({10, "Amy", 2}));
    Send(kServerUserEnter, Enter({11, "amy", 3}));
    Send(kServerUserEnter, Enter({12, "Amy", 2}));
    fx.TakeCalls();
    // The second twin is selected. Its entry stands at index 6, behind everyone, three joined
    // users, 10 and 11, and has to move up when 11 leaves.
    fx.SelectTarget(fx.FindTarget(12));

    Send(kServerUserLeave, U16(11));
    Send(kServerUserStats, payload::Stats(12, 777));
    EXPECT_EQ((std::vector<WORD>{kMe, kBob, kCat, 10, 12}), RowIds());
    // The statistics were for 12, so the row of 10, with the same name, keeps its score of 0.
    EXPECT_EQ("0", Cell(10, kColumnScore));
    EXPECT_EQ("777", Cell(12, kColumnScore));
    // Everyone, me, bob and cat take indexes 0 to 3, which leaves 4 for user 10 and 5 for user 12.
    // The selection has to follow its entry from 6 to 5.
    ASSERT_EQ(6u, fx.targets.size());
    EXPECT_EQ(10, fx.targets[4].id);
    EXPECT_EQ(12, fx.targets[5].id);
    EXPECT_EQ(5, fx.SelectedTarget());  // the selected twin keeps its selection

    Send(kServerUserLeave, U16(10));
    EXPECT_EQ((std::vector<WORD>{kMe, kBob, kCat, 12}), RowIds());
    EXPECT_EQ(12, fx.targets.back().id);
    fx.TakeCalls();
    // The sender's name is looked up by id, so after two removals from the store 12 must still
    // lead to its own record.
    Send(kServerChat, payload::Chat(12, kNoUser, 0, 0, 0, "hi"));
    EXPECT_EQ((Lines{"append 000000 Amy说： hi\r\n"}), fx.TakeCalls());
}

// These commands change a user's status and pending network checks without adding or removing
// anyone, so the index taken once for bob stays right through the test.
TEST_F(Room, OfflineBackStartAndEndPlayKeepTheStore) {
    Join();
    int bob = core.FindUserIndex(kBob);
    core.SetPingSendTime(bob, 500);
    core.SetPingSendTime(core.FindUserIndex(kMe), 600);
    Send(kServerUserOffline, U16(kBob));
    // Bob joined as UserReady, so UserPlaying here is the work of the offline command: the store
    // has him as a player whose connection is gone. His pending check is dropped too, as no answer
    // to it can be expected.
    EXPECT_EQ(DWORD(UserPlaying), DWORD(core.UserAt(bob).user.status));
    EXPECT_EQ(0u, core.PingSendTime(bob));
    // A new send time for bob, to show that his return clears the local user's pending check and
    // leaves his own alone.
    core.SetPingSendTime(bob, 700);
    Send(kServerUserBack, U16(kBob));
    EXPECT_EQ(0u, core.PingSendTime(core.FindUserIndex(kMe)));  // the local user's, not bob's
    EXPECT_EQ(700u, core.PingSendTime(bob));
    EXPECT_EQ((Lines{"text bob断线了", "table.offline 2", "text bob断线后重新回来了", "table.back 2"}),
              fx.TakeCalls());
    Send(kServerUserEndPlay, U16(kBob));
    EXPECT_EQ(DWORD(UserSeated), DWORD(core.UserAt(bob).user.status));
    // Start-play needs at least the two id bytes and ignores what follows, unlike the commands
    // whose length must match exactly.
    Send(kServerUserStartPlay, U16(kBob) + "xx");
    EXPECT_EQ(DWORD(UserPlaying), DWORD(core.UserAt(bob).user.status));
}

// Statistics replace the user's whole block and refresh the level and score cells. For an id
// missing from the store, nothing happens, and the table is not told either.
TEST_F(Room, StatsReplaceTheBlockAndTheRow) {
    Join();
    Send(kServerUserStats, payload::Stats(kBob, 4321));
    Send(kServerUserStats, payload::Stats(77, 1));  // not in the store
    EXPECT_EQ((Lines{"table.stats 2"}), fx.TakeCalls());
    const UserStats& s = core.UserAt(core.FindUserIndex(kBob)).user.stats;
    EXPECT_EQ(4321u, DWORD(s.score));
    // The test passes only a score, so the 13 comes from the payload helper. Finding it in the
    // store shows that the rest of the block was taken over as well.
    EXPECT_EQ(13u, DWORD(s.escapes));
    EXPECT_EQ("L4321", Cell(kBob, kColumnLevel));
    EXPECT_EQ("4321", Cell(kBob, kColumnScore));
}

// A reply counts as pending when the user's send time is not 0. Elapsed time is an unsigned 32-bit
// difference, so it stays right when the tick count wraps between sending and reply.
TEST_F(Room, PingRepliesPendingAndNotPendingAcrossTheTickWrap) {
    Join();
    int me = core.FindUserIndex(kMe), bob = core.FindUserIndex(kBob);

    // Own check sent just before the tick count wrapped.
    core.SetPingSendTime(me, 0xFFFFFF00u);
    fx.now = 0x100;
    Send(kServerPingReply, U16(kMe) + U32(0));
    // 0x100 minus 0xFFFFFF00 is 0x200 in 32 bits, so 512 is reported. For the local user's own
    // check the full elapsed time counts, and the latency of 0 in the reply plays no part.
    EXPECT_EQ((Lines{"text 我的网络是连通的，网络延时 = 512"}), fx.TakeCalls());
    EXPECT_EQ("512", Cell(kMe, kColumnLatency));
    EXPECT_EQ(0u, core.PingSendTime(me));

    // Not pending: nothing derived from a send time of 0.
    Send(kServerPingReply, U16(kMe) + U32(0));
    EXPECT_EQ(Lines{}, fx.TakeCalls());

    // For another user the reply's latency is shown as that user's. If a check was pending, half
    // the round trip minus that latency is shown as the local user's, with 0 as the lowest result.
    // In the second case 0x20 / 2 is 16, less than 20, which gives 0.
    struct Case {
        DWORD sent, now, latency;
        const char* mine;  // the local line's number, nullptr for none
    } cases[] = {
        {0xFFFFFFF0u, 0x30, 10, "22"},  // (0x40 / 2) - 10
        {0xFFFFFFF0u, 0x10, 20, "0"},   // latency above half the round trip
        {0, 0x10, 20, nullptr},
        {100, 100, 0, "0"},
    };
    for (const Case& c : cases) {
        core.SetPingSendTime(bob, c.sent);
        fx.now = c.now;
        Send(kServerPingReply, U16(kBob) + U32(c.latency));
        Lines expected{"text bob的网络是连通的，网络延时 = " + std::to_string(c.latency)};
        if (c.mine) expected.push_back(std::string("text 我的网络也是连通的，网络延时 = ") + c.mine);
        EXPECT_EQ(expected, fx.TakeCalls()) << c.sent << " " << c.now;
        EXPECT_EQ(std::to_string(c.latency), Cell(kBob, kColumnLatency));
        // Without a pending check the local user's cell keeps whatever an earlier case left there,
        // so it is not compared.
        if (c.mine) {
            EXPECT_EQ(c.mine, Cell(kMe, kColumnLatency));
        }
        // A reply uses up the check it answers; a second one would find a send time of 0.
        EXPECT_EQ(0u, core.PingSendTime(bob));
    }

    Send(kServerPingReply, U16(99) + U32(1));  // not in the store
    EXPECT_EQ(Lines{}, fx.TakeCalls());
}

// Reason 1 gives a fixed line. Reason 2 names the user when the id is in the store and otherwise
// falls back to a line without a name, also for kNoUser. Reasons 0 and 3 show nothing.
TEST_F(Room, SeatRefusals) {
    Join();
    struct Case {
        WORD id;
        unsigned char reason;
        Lines lines;
    } cases[] = {
        {kBob, 1, {"text 此桌有人不欢迎您，所以不能入座！"}},
        {kBob, 2, {"text 桌主bob将您踢出房间！"}},
        {99, 2, {"text 桌主将您踢出房间"}},
        {kNoUser, 2, {"text 桌主将您踢出房间"}},
        {kBob, 0, {}},
        {kBob, 3, {}},
    };
    for (const Case& c : cases) {
        Send(kServerSeatRefused, U16(c.id) + std::string(1, char(c.reason)));
        EXPECT_EQ(c.lines, fx.TakeCalls()) << int(c.reason);
    }
}

// The record's first value must be 80: 81 and 0 are refused, and so is 80 for user 99, who is not
// in the store. The payloads differ from the accepted one only slightly, so each refusal has one
// cause.
TEST_F(Room, DetailsNeedTheirOwnLength) {
    Join();
    std::string club(kUserNameSize, 'c');  // no NUL
    Send(kServerUserDetail, payload::Detail(81, kBob, 5, 6, payload::Name("t"), club));
    Send(kServerUserDetail, payload::Detail(0, kBob, 5, 6, payload::Name("t"), club));
    Send(kServerUserDetail, payload::Detail(80, 99, 5, 6, payload::Name("t"), club));
    EXPECT_EQ(Lines{}, fx.TakeCalls());
    Send(kServerUserDetail, payload::Detail(80, kBob, 5, 6, payload::Name("text"), club));
    EXPECT_EQ((Lines{"table.detail 2"}), fx.TakeCalls());
    const UserSlot& s = core.UserAt(core.FindUserIndex(kBob));
    EXPECT_EQ(5u, DWORD(s.detail1));
    EXPECT_EQ(6u, DWORD(s.detail2));
    EXPECT_EQ(0u, DWORD(s.detail3));  // the table site's value only
    EXPECT_STREQ("text", s.detailText);
    // An unterminated club name does not refuse the record, unlike a user name on entering. It is
    // cut to 31 characters, so the stored field still ends with a NUL.
    EXPECT_EQ(std::string(31, 'c'), std::string(s.clubName));
}

// The first byte of game data names its sender: 0xFF for the server, otherwise a seat, which must
// hold a player. Looking on at a seat does not count as sitting there.
TEST_F(Room, GameDataNeedsAPlayerSeatOrTheServer) {
    Join();  // bob plays on seat 1, cat looks on at seat 1, me on seat 0
    // Eve makes seat 2 a seat with a looker-on and no player, so its case must fail for that
    // reason and not because nobody is there at all.
    Send(kServerUserEnter, Enter({9, "eve", 2, UserLookingOn}));
    fx.TakeCalls();
    struct Case {
        unsigned char seat;
        bool passes;
    } cases[] = {{0xFF, true}, {0, true}, {1, true}, {2, false}, {3, false}, {5, false}, {6, false}, {0xFE, false}};
    for (const Case& c : cases) {
        std::string data{char(c.seat), char(0x81), 'x'};
        Send(kServerGameData, data);
        Lines expected;
        // The data is passed on whole, with the seat byte still in front.
        if (c.passes) expected.push_back("table.data " + data);
        EXPECT_EQ(expected, fx.TakeCalls()) << int(c.seat);
    }
    // A seat byte with nothing behind it is dropped, even when it is the server's.
    Send(kServerGameData, std::string(1, char(0xFF)));
    EXPECT_EQ(Lines{}, fx.TakeCalls());
}

// A line names the sender and, unless the target is kNoUser, the person spoken to. Either id
// missing from the store, a payload cut short or an empty text gives no line at all.
TEST_F(Room, ChatLines) {
    Join();
    // The three colour values come out in reverse order in the log: 0x12, 0x34, 0x56 is written as
    // 563412.
    struct Case {
        std::string data;
        Lines lines;
    } cases[] = {
        {payload::Chat(kBob, kNoUser, 0x12, 0x34, 0x56, "hello"), {"append 563412 bob说： hello\r\n"}},
        {payload::Chat(kBob, kCat, 1, 2, 3, "psst"), {"append 030201 bob对cat说： psst\r\n"}},
        {payload::Chat(kMe, kBob, 0, 0, 0, "yo"), {"append 000000 me对bob说： yo\r\n"}},
        {payload::Chat(kBob, kNoUser, 0, 0, 0, ""), {}},  // nothing to show
        {payload::Chat(kBob, kNoUser, 0, 0, 0, std::string("a\r\nb\tc\x7f") + '\0' + "d"),
         {"append 000000 bob说： a  b c  d\r\n"}},
        {payload::Chat(99, kNoUser, 0, 0, 0, "ghost"), {}},
        {payload::Chat(kBob, 99, 0, 0, 0, "to a ghost"), {}},
        {payload::Chat(kNoUser, kNoUser, 0, 0, 0, "nobody"), {}},
        {payload::Chat(kBob, kNoUser, 1, 2, 3, "").substr(0, 6), {}},
    };
    // Control characters in the text become one space each, so nobody can break a line in the
    // output. CR, LF, TAB, DEL and NUL all count, and text behind the NUL is kept: "a", CR, LF,
    // "b" turns into "a", two spaces, "b".
    for (const Case& c : cases) {
        Send(kServerChat, c.data);
        EXPECT_EQ(c.lines, fx.TakeCalls());
    }
    // Double-byte text passes unchanged.
    Send(kServerChat, payload::Chat(kBob, kNoUser, 0, 0, 0, "你好"));
    EXPECT_EQ((Lines{"append 000000 bob说： 你好\r\n"}), fx.TakeCalls());
}

TEST_F(Room, SenderBeforeOwnRecordIsNotTheLocalUser) {
    // Before command 1 the local id is kNoUser; a sender of kNoUser is nobody.
    Send(kServerChat, payload::Chat(kNoUser, kNoUser, 0, 0, 0, "x"));
    EXPECT_EQ(Lines{}, fx.TakeCalls());
}

TEST_F(Room, TextsWindowAndBrowserCommands) {
    Join();
    Send(kServerSystemText, "system");
    Send(kServerNoticeText, "notice");
    // Unlike chat, a system text ends at its first NUL, so "off" is never shown.
    Send(kServerSystemText, std::string("cut") + '\0' + "off");
    Send(kServerBringForward, "");
    Send(kServerHideWindow, "");
    Send(kServerShowWindow, "");
    EXPECT_EQ((Lines{"text system", "append FFFF80 notice\r\n", "text cut", "foreground", "hide", "show"}),
              fx.TakeCalls());

    struct Case {
        const char* address;
        bool navigates;
    } cases[] = {
        {"http://example.com/", true}, {"https://example.com/a?b", true}, {"HTTP://EXAMPLE.COM", true},
        {"about:blank", true},         {"ABOUT:BLANK", true},            {"about:blankx", false},
        {"about:config", false},       {"javascript:alert(1)", false},  {"file:///c:/boot.ini", false},
        {"c:\\windows", false},        {" http://x", false},             {"", false},
        {"http", false},
    };
    for (const Case& c : cases) {
        Send(kServerNavigate, c.address);
        Lines expected;
        // The address is passed on as it came; case is ignored for the check but not changed.
        if (c.navigates) expected.push_back(std::string("navigate ") + c.address);
        EXPECT_EQ(expected, fx.TakeCalls()) << c.address;
    }
}

// Enter-complete decides whether kicking is allowed: the local user has to be alone and merely
// seated. A table option is passed on whole, and an empty one is ignored.
TEST_F(Room, TableOptionAndEnterComplete) {
    Send(kServerMyInfo, payload::MyInfo(kMe, "me"));
    Send(kServerUserEnter, Enter({kMe, "me", 0, UserSeated}));
    fx.TakeCalls();
    Send(kServerEnterComplete, "");
    EXPECT_EQ(1, core.KickAllowed());  // alone at the table
    Send(kServerTableOption, "\x02rest");
    Send(kServerTableOption, "");
    EXPECT_EQ((Lines{"table.complete", "table.option \x02rest"}), fx.TakeCalls());

    // A second room that differs in one thing, the status UserReady, so the different result can
    // only come from that.
    RoomRig ready;
    ready.Send(kServerMyInfo, payload::MyInfo(kMe, "me"));
    ready.Send(kServerUserEnter, Enter({kMe, "me", 0, UserReady}));
    // This command carries no data, so a null pointer with length 0 has to be accepted. Send would
    // pass a pointer that is not null.
    ready.core.DispatchCommand(kServerEnterComplete, nullptr, 0);
    EXPECT_EQ(0, ready.core.KickAllowed());  // alone but ready, not seated
}

// Command numbers the core takes no action on, among them both ends of the byte's range, 0 and
// 255.
TEST_F(Room, IgnoredCommandsChangeNothing) {
    Join();
    for (int command : {0, 12, 13, 14, 20, 21, 24, 26, 31, 33, 35, 37, 40, 42, 200, 255}) {
        // The payload starts with bob's id, so if one of these numbers were handled like an id
        // command, it would hit a stored user and show in the log or the count.
        Send(static_cast<unsigned char>(command), U16(kBob) + "more bytes");
        Send(static_cast<unsigned char>(command), "");
    }
    EXPECT_EQ(Lines{}, fx.TakeCalls());
    EXPECT_EQ(3, core.UserCount());
    EXPECT_EQ(3u, fx.rows.size());
}

namespace {

// A constant clock gives the link the same keys on every run; each 16-bit half of this value is 1.
DWORD FixedTicks() { return 0x00010001u; }  // both keys are then 1

// A room whose commands arrive through a real CSafeLink over a fake transport, so frames, keys and
// the reading in batches take part in the test.
class LinkedRoom : public Room {
protected:
    CFakeLinkTransport net;
    // Declared after the transport because members are built in order and the link needs the
    // transport at construction.
    CSafeLink link{net, FixedTicks};
    WORD serverKey = 0;

    // The link has to be connected before its receive key is read, since Queue frames with that
    // key. If connecting fails, the assertion keeps the test body from running.
    void SetUp() override {
        Room::SetUp();
        ASSERT_EQ(1, link.Connect("server", nullptr));
        serverKey = link.GetRecvKey();
        core.SetLink(&link);
    }
    // Frames the data as the server would and leaves it in the transport. Nothing is handled until
    // a test notifies the core, so several commands can wait together.
    void Queue(unsigned char command, const std::string& data) {
        unsigned char frame[kSafeLinkFrameSize];
        int n = SafeLinkBuildFrame(serverKey, data.data(), int(data.size()), frame);
        net.incoming.push_back({command, std::string(reinterpret_cast<char*>(frame), n)});
    }
};

}  // namespace

TEST_F(LinkedRoom, ANotificationReadsWhatWaitsInOrder) {
    Queue(kServerMyInfo, payload::MyInfo(kMe, "me"));
    Queue(kServerSystemText, "hi");
    Queue(kServerNoticeText, "note");
    // One notification reads all waiting commands. The batch entry comes after "table.me 1"
    // because output is held back from the first text on, not from the start of reading.
    core.OnLinkNotify(0, kLinkDataWaiting);
    // The lines of one batch are painted together.
    EXPECT_EQ((Lines{"table.me 1", "output.batch", "text hi", "append FFFF80 note\r\n", "output.paint"}),
              fx.TakeCalls());
    EXPECT_EQ(0, fx.readsScheduled);  // nothing more waits
    core.OnLinkNotify(0, 7);          // other values are ignored
    core.OnLinkNotify(0, kLinkDataWaiting);  // nothing waiting
    EXPECT_EQ(Lines{}, fx.TakeCalls());
}

// System lines "line 1" ... "line n" as the log shows them.
Lines NumberedLines(int from, int to) {
    Lines lines;
    for (int i = from; i <= to; ++i) lines.push_back("text line " + std::to_string(i));
    return lines;
}

// A long queue is read in runs of at most kLinkBatchCommands, with a timer between runs so that
// the window can handle other messages. The total makes two full runs and a shorter third.
TEST_F(LinkedRoom, AFloodIsReadInBoundedBatchesInOrderWithAYieldBetween) {
    const int kTotal = 2 * kLinkBatchCommands + 88;
    for (int i = 1; i <= kTotal; ++i) Queue(kServerSystemText, "line " + std::to_string(i));
    // No user has entered this room, so this last command leaves nothing in the log. It still has
    // to be read, which the empty transport shows at the end.
    Queue(kServerPingReply, U16(kBob) + U32(5));  // an unknown user: nothing
    int from = 1;
    for (int batch = 0; batch < 3; ++batch) {
        SCOPED_TRACE(batch);
        if (batch == 0)
            core.OnLinkNotify(0, kLinkDataWaiting);
        else
            core.OnLinkReadDue();  // the yield's timer
        // The first two runs end after a full batch; the third stops at kTotal, 88 lines after the
        // second.
        int to = std::min(from + kLinkBatchCommands - 1, kTotal);
        Lines want = NumberedLines(from, to);
        want.insert(want.begin(), "output.batch");
        want.push_back("output.paint");
        EXPECT_EQ(want, fx.TakeCalls());
        from = to + 1;
        if (batch < 2) {
            // The rest waits for the yield: the link's own notifications change nothing meanwhile.
            EXPECT_EQ(batch + 1, fx.readsScheduled);
            EXPECT_TRUE(core.LinkReadDue());
            // A notification during the yield must not start a run, or the pause would be cut
            // short whenever more data arrived.
            core.OnLinkNotify(0, kLinkDataWaiting);
            core.OnLinkNotify(0, kLinkDataWaiting);
            EXPECT_EQ(Lines{}, fx.TakeCalls());
        }
    }
    EXPECT_EQ(2, fx.readsScheduled);  // the last batch emptied the link
    EXPECT_FALSE(core.LinkReadDue());
    EXPECT_TRUE(net.incoming.empty());
    core.OnLinkReadDue();  // a late timer reads nothing
    EXPECT_EQ(Lines{}, fx.TakeCalls());
}

// A run also ends by time. The fake clock moves a third of the limit at each reading, so three of
// the ten lines are read before the rest is put off.
TEST_F(LinkedRoom, ABatchEndsWhenItsTimeIsUp) {
    for (int i = 1; i <= 10; ++i) Queue(kServerSystemText, "line " + std::to_string(i));
    fx.tickStep = kLinkBatchMs / 3;  // three readings of the clock take the batch's time
    core.OnLinkNotify(0, kLinkDataWaiting);
    Lines calls = fx.TakeCalls();
    EXPECT_EQ(1, fx.readsScheduled);
    // Three texts between output.batch and output.paint; the entry before the last is therefore
    // the third text.
    EXPECT_EQ(size_t(3 + 2), calls.size());
    EXPECT_EQ("text line 3", calls[calls.size() - 2]);
    // Whatever the clock, a batch reads at least one command.
    fx.tickStep = 10 * kLinkBatchMs;
    core.OnLinkReadDue();
    EXPECT_EQ((Lines{"output.batch", "text line 4", "output.paint"}), fx.TakeCalls());
}

// If the timer cannot be set, no reading may be marked as due. Otherwise the core would ignore
// notifications while it waited for a timer that never comes, and the one command left over would
// be stuck.
TEST_F(LinkedRoom, ANoYieldLeavesTheNextNotificationToReadOn) {
    for (int i = 1; i <= kLinkBatchCommands + 1; ++i) Queue(kServerSystemText, "line " + std::to_string(i));
    fx.scheduleWorks = false;
    core.OnLinkNotify(0, kLinkDataWaiting);
    EXPECT_FALSE(core.LinkReadDue());
    fx.TakeCalls();
    core.OnLinkNotify(0, kLinkDataWaiting);
    Lines last = NumberedLines(kLinkBatchCommands + 1, kLinkBatchCommands + 1);
    EXPECT_EQ((Lines{"output.batch", last[0], "output.paint"}), fx.TakeCalls());
}

// Output held back for a batch has to be painted before control goes to the table, and is held
// back again only when the next text comes.
TEST_F(LinkedRoom, CommandsBeyondThePanelFindTheOutputPaintingAndAFailedOneIsDroppedAlone) {
    Queue(kServerMyInfo, payload::MyInfo(kMe, "me"));
    Queue(kServerUserEnter, Enter({kMe, "me", 0, UserSeated}));
    Queue(kServerEnterComplete, "");
    fx.TakeCalls();
    core.OnLinkNotify(0, kLinkDataWaiting);
    fx.TakeCalls();
    // A game message may open a box; the lines before it are painted first.
    Queue(kServerSystemText, "a");
    Queue(kServerSystemText, "b");
    Queue(kServerGameData, std::string("\xFF\x01x", 3));
    Queue(kServerSystemText, "c");
    Queue(kServerGameData, std::string("\xFF\x02y", 3));
    Queue(kServerSystemText, "d");
    fx.table.failGameData = false;
    core.OnLinkNotify(0, kLinkDataWaiting);
    EXPECT_EQ((Lines{"output.batch", "text a", "text b", "output.paint", "table.data \xFF\x01x", "output.batch",
                     "text c", "output.paint", "table.data \xFF\x02y", "output.batch", "text d", "output.paint"}),
              fx.TakeCalls());
    // A handler that runs out of memory loses its own command only.
    Queue(kServerSystemText, "e");
    Queue(kServerGameData, std::string("\xFF\x03z", 3));
    Queue(kServerSystemText, "f");
    fx.table.failGameData = true;
    core.OnLinkNotify(0, kLinkDataWaiting);
    // The third game message leaves no table.data entry because its handler failed. The lines on
    // both sides of it are painted, so the failure ended neither the batch nor the session.
    EXPECT_EQ((Lines{"output.batch", "text e", "output.paint", "output.batch", "text f", "output.paint"}),
              fx.TakeCalls());
}

// The table may destroy the panel's core from inside a command. After that the read loop must stop
// without touching the core's members again.
TEST(LinkedRoomLifetime, ACommandThatEndsTheSidePanelEndsItsBatch) {
    CFakeRightViewEffects fx;
    CFakeLinkTransport net;
    CSafeLink link{net, FixedTicks};
    ASSERT_EQ(1, link.Connect("server", nullptr));
    // Created on the heap and not taken from the fixture, because the callback below deletes it.
    auto* core = new CRightViewCore;
    fx.Wire(*core);
    core->SetLink(&link);
    WORD key = link.GetRecvKey();
    auto queue = [&](unsigned char command, const std::string& data) {
        unsigned char frame[kSafeLinkFrameSize];
        int n = SafeLinkBuildFrame(key, data.data(), int(data.size()), frame);
        net.incoming.push_back({command, std::string(reinterpret_cast<char*>(frame), n)});
    };
    // The main window closes under the panel while it handles 30.
    fx.table.onEnterComplete = [&] { delete core; };
    queue(kServerSystemText, "before");
    queue(kServerEnterComplete, "");
    queue(kServerSystemText, "after");
    core->OnLinkNotify(0, kLinkDataWaiting);
    // The waiting text was painted before the table was called, so it is not lost with the core.
    // No further paint entry follows.
    EXPECT_EQ((Lines{"output.batch", "text before", "output.paint", "table.complete"}), fx.TakeCalls());
    EXPECT_EQ(1u, net.incoming.size());  // left unread
}

// While the views are gone, even a close notification is ignored: the frame stays in the transport
// and the link is not closed.
TEST_F(LinkedRoom, RefusedFramesAndGoneWindows) {
    Queue(kServerSystemText, "late");
    fx.viewsExist = false;
    core.OnLinkNotify(0, kLinkDataWaiting);
    core.OnLinkNotify(0, kLinkClosed);
    EXPECT_EQ(Lines{}, fx.TakeCalls());
    EXPECT_EQ(1u, net.incoming.size());
    EXPECT_EQ(0, net.closes);

    fx.viewsExist = true;
    net.incoming.clear();
    net.incoming.push_back({kServerSystemText, std::string("\x00", 1)});  // no key word
    core.OnLinkNotify(0, kLinkDataWaiting);
    EXPECT_EQ(Lines{}, fx.TakeCalls());
    // A frame too short to hold a key word is dropped and the session goes on, whereas a whole key
    // word that does not match ends it.
    EXPECT_EQ(0, net.closes);
}

// The server's key is 1 here, so a frame that starts with the bytes 0x55 0x55 does not match. The
// core answers by closing the link and the window, and shows none of the text.
TEST_F(LinkedRoom, WrongKeyWordEndsTheSessionAsALostConnection) {
    net.incoming.push_back({kServerSystemText, std::string("\x55\x55hi", 4)});
    core.OnLinkNotify(0, kLinkDataWaiting);
    EXPECT_EQ((Lines{"close"}), fx.TakeCalls());
    EXPECT_EQ(0, net.connected);
    // Later notifications of the closed link change nothing.
    core.OnLinkNotify(0, kLinkDataWaiting);
    EXPECT_EQ(Lines{}, fx.TakeCalls());
}

// A modal loop may drop one of the link's notifications, which come once
// until the link is read (CModalLoop); the side panel reads again after
// each loop. What waits is read in order, and a link that went down with its
// close notification lost shows what came before, then ends the session,
// once.
TEST_F(LinkedRoom, AReadingAfterALoopMakesGoodADroppedNotification) {
    Queue(kServerSystemText, "one");
    Queue(kServerSystemText, "two");
    core.RenewLinkReading();
    EXPECT_EQ((Lines{"output.batch", "text one", "text two", "output.paint"}), fx.TakeCalls());
    core.RenewLinkReading();  // nothing waits
    EXPECT_EQ(Lines{}, fx.TakeCalls());

    Queue(kServerSystemText, "last");
    net.connected = false;  // lost, and its close notification dropped
    // The connection is down but a frame still waits. It has to be shown before the session ends,
    // which is why the close entry comes last.
    core.RenewLinkReading();
    EXPECT_EQ((Lines{"output.batch", "text last", "output.paint", "close"}), fx.TakeCalls());
    EXPECT_EQ(1, net.closes);
    // The notification after all, and more readings: the session ended already.
    core.OnLinkNotify(0, kLinkClosed);
    core.RenewLinkReading();
    EXPECT_EQ(Lines{}, fx.TakeCalls());
    EXPECT_EQ(1, net.closes);
}

// The core closes its own side of the link as well when told that the connection is gone, and then
// asks for the window to close.
TEST_F(LinkedRoom, ClosedConnectionClosesTheLinkAndTheWindow) {
    core.OnLinkNotify(0, kLinkClosed);
    EXPECT_EQ(1, net.closes);
    EXPECT_EQ((Lines{"close"}), fx.TakeCalls());
}

#ifdef _WIN32
TEST(RoomTexts, AreGbkInTheWindowsBuild) {
    // The lines above compare texts of one compilation; this pins the bytes.
    EXPECT_STREQ("\xCB\xF9\xD3\xD0\xC8\xCB", roomtext::kEveryone);
    RoomRig rig;
    rig.Join();
    rig.Send(kServerUserLeave, U16(kBob));
    // The leaving line again, here spelled in bytes: three characters of two bytes each after the
    // name.
    EXPECT_EQ((Lines{"text bob\xC0\xEB\xBF\xAA\xC1\xCB", "table.leave 2"}), rig.fx.TakeCalls());
}
#endif
