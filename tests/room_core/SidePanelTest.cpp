// The side panel's user menu and its commands, the talk target, the chat
// input's packets, the layout and the phrases.
#include "CRightViewCore.h"
#include "FakeRightViewEffects.h"
#include "RoomCommands.h"
#include "RoomTexts.h"
#include "ServerPayloads.h"
#include "SidePanelLayout.h"
#include "SidePanelPhrases.h"
#include "TableFakes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using payload::Enter;
using payload::U16;
using payload::U32;
typedef std::vector<std::string> Lines;

namespace {

const WORD kMe = 1, kBob = 2, kCat = 3;

// The wire order is id, score, wins, losses, draws, escapes, so draws stand before escapes. The id
// takes 16 bits and the counters 32 bits.
std::string StatsOf(WORD id, DWORD score, DWORD wins, DWORD losses, DWORD draws, DWORD escapes) {
    return U16(id) + U32(score) + U32(wins) + U32(losses) + U32(draws) + U32(escapes);
}

// A core wired to fakes, usable as the fixture's base or as a second, independent panel inside a
// test. Member order matters: link keeps a reference to net and must be built after it, and core
// comes last so that it is destroyed before the link, effects and game kind it was given.
struct PanelRig {
    CFakeLinkTransport net;
    CSafeLink link{net, FixedTicks};
    std::unique_ptr<SentCommands> sent;
    CFakeRightViewEffects fx;
    CFakeGameKind kind;
    CRightViewCore core;

    PanelRig() {
        link.Connect("127.0.0.1:1", nullptr);
        // Built only after Connect because it needs the link's send key, which is why it is held
        // by pointer.
        sent.reset(new SentCommands(net, link.GetSendKey()));
        fx.Wire(core);
        core.SetLink(&link);
        core.SetGameKind(&kind);
        // Entry 0 of the target combo stands for everyone and carries kNoUser. Tests rely on that
        // index when they select 0 to end a talk.
        fx.AddTarget(roomtext::kEveryone, kNoUser);
        fx.SelectTarget(0);
    }
    // The length is passed explicitly because payloads are binary: U16(1) already contains a zero
    // byte, so a C string would be cut short.
    void Send(unsigned char command, const std::string& data) {
        core.DispatchCommand(command, data.data(), static_cast<int>(data.size()));
    }
    // "me" seated on seat 0, bob ready on seat 1, cat watching me.
    void Join() {
        // The local user's info goes first, so the core knows the name "me" before cat enters as
        // somebody who watches "me". The closing TakeCalls drops what joining recorded, so a test
        // sees just the calls it causes itself.
        Send(kServerMyInfo, payload::MyInfo(kMe, "me"));
        Send(kServerUserEnter, Enter({kMe, "me", 0, UserSeated}));
        Send(kServerUserEnter, Enter({kBob, "bob", 1, UserReady, 0, 30}));
        Send(kServerUserEnter, Enter({kCat, "cat", 0, UserLookingOn, 0, 0, "me"}));
        Send(kServerEnterComplete, "");
        fx.TakeCalls();
    }
    // Building a menu also makes id the menu user, so a command handler called after Menu(id) acts
    // on that user. The check is an EXPECT because gtest's ASSERT macros cannot be used in a
    // function that returns a value; on failure the list is handed back as it is.
    std::vector<UserMenuItem> Menu(WORD id) {
        std::vector<UserMenuItem> items;
        EXPECT_TRUE(core.BuildUserMenu(id, &items));
        return items;
    }
    // Each item as "command text" (greyed ones with a "~"), separators as "-".
    static Lines Render(const std::vector<UserMenuItem>& items) {
        Lines lines;
        for (const UserMenuItem& i : items) {
            if (i.separator) {
                lines.push_back("-");
                continue;
            }
            lines.push_back(std::to_string(i.command) + (i.enabled ? " " : " ~") + i.text);
        }
        return lines;
    }
    // Gives what was sent since the previous call as "command:data;" with the command in decimal
    // and the data raw. Taking empties the record, so a following "" proves that nothing more went
    // out.
    std::string SentBytes() {
        std::string s;
        for (const FakeLinkCommand& c : sent->Take()) s += std::to_string(c.command) + ":" + c.data + ";";
        return s;
    }
};

class Panel : public ::testing::Test, protected PanelRig {};

}  // namespace

TEST_F(Panel, TheLocalUsersOwnMenu) {
    Join();
    // Join sends no statistics message, so these figures come from the payloads of Join itself.
    // One win in 1 + 2 games gives 33.3%. The own menu has no talk item, and the kick item stays
    // greyed.
    EXPECT_EQ((Lines{"32773 检查自己的网络状况", "107 ~将me踢出房间", "-", "32774 积分:0 胜:1 失败:2 总局数:3",
                     "32774 级别: L0 胜率: 33.3%", "32774 网络延时: 0"}),
              Render(Menu(kMe)));
    EXPECT_EQ(kMe, core.MenuUser());
}

TEST_F(Panel, AnotherUsersMenuPerStatisticsMode) {
    Join();
    // Five different values, so a mixed-up field shows in the text.
    Send(kServerUserStats, StatsOf(kBob, 500, 10, 11, 12, 13));
    // Mode 0 counts 10 + 11 = 21 games and a win rate of 10 / 21 = 47.6%. Mode 2 reads the wins
    // field as the number of games and the losses field as escapes, hence 11 / 10 = 110.0%. Mode 1
    // adds the draws to the total, 10 + 12 + 11 = 33, but still divides by 21: 10 / 21 = 47.6%
    // wins and 13 / 21 = 61.9% escapes. The unknown mode 7 gives the same text as mode 1.
    struct Case {
        int mode;
        const char* stats;
        const char* level;
    } cases[] = {
        {0, "积分:500 胜:10 失败:11 总局数:21", "级别: L500 胜率: 47.6%"},
        {2, "积分:500 总局数:10", "级别: L500 逃跑: 110.0%"},
        {1, "积分:500 胜:10 和:12 失败:11 总局数:33", "级别: L500 胜率: 47.6% 逃跑: 61.9%"},
        {7, "积分:500 胜:10 和:12 失败:11 总局数:33", "级别: L500 胜率: 47.6% 逃跑: 61.9%"},
    };
    for (const Case& c : cases) {
        core.SetStatsMode(c.mode);
        // The delay of 30 is the last value of bob's Enter in Join; the statistics message leaves
        // it alone.
        EXPECT_EQ((Lines{"133 与bob交谈", "32773 检查bob的网络状况", "107 ~将bob踢出房间", "-",
                         std::string("32774 ") + c.stats, std::string("32774 ") + c.level, "32774 网络延时: 30"}),
                  Render(Menu(kBob)))
            << "mode " << c.mode;
    }
}

TEST_F(Panel, RatesOfUsersWithoutGames) {
    Join();
    // The divisor is zero in each row. Mode 0 then leaves the win rate out, while modes 1 and 2
    // print 0.00%, even with 4 in the losses field or 1 escape.
    struct Case {
        int mode;
        std::string stats;
        const char* level;
    } cases[] = {
        {0, StatsOf(kBob, 0, 0, 0, 5, 1), "级别: L0"},                        // no win rate
        {2, StatsOf(kBob, 0, 0, 4, 0, 0), "级别: L0 逃跑: 0.00%"},
        {1, StatsOf(kBob, 0, 0, 0, 5, 1), "级别: L0 胜率: 0.00% 逃跑: 0.00%"},   // draws do not count
    };
    for (const Case& c : cases) {
        core.SetStatsMode(c.mode);
        Send(kServerUserStats, c.stats);
        Lines menu = Render(Menu(kBob));
        // The level is the last line but one, before the delay. Without this guard a shorter menu
        // would make size() - 2 wrap around and index out of range.
        ASSERT_GE(menu.size(), 2u);
        EXPECT_EQ(std::string("32774 ") + c.level, menu[menu.size() - 2]) << "mode " << c.mode;
    }
}

TEST_F(Panel, TalkTargetClubAndLookOnItems) {
    Join();
    Send(kServerUserDetail, payload::Detail(80, kCat, 1, 2, payload::Name("t"), payload::Name("台球会")));
    // OnTalkTo takes its user from the menu user, so that has to be set first. The combo's
    // selection must then follow the talk target.
    core.SetMenuUser(kBob);
    core.OnTalkTo();
    EXPECT_EQ(kBob, core.TalkTarget());
    EXPECT_EQ(fx.FindTarget(kBob), fx.SelectedTarget());
    // Opening cat's menu moves the menu user but not the talk target. That is why it offers both
    // talking to cat and ending the talk with bob.
    Lines cat = Render(Menu(kCat));
    // Guards the begin() + 10 below. Only the first ten lines are compared, up to the separator
    // after the club.
    ASSERT_GE(cat.size(), 10u);
    EXPECT_EQ((Lines{"133 与cat交谈", "136 取消与bob交谈", "32773 检查cat的网络状况", "107 ~将cat踢出房间", "-",
                     "134 允许cat观看", "135 不允许cat观看", "-", "32774 所属社团：台球会", "-"}),
              Lines(cat.begin(), cat.begin() + 10));
    // The talk target's own menu has no talk item, only the way back.
    Lines bob = Render(Menu(kBob));
    EXPECT_EQ("136 取消与bob交谈", bob[0]);
}

TEST_F(Panel, LookOnItemsNeedALookerOnWatchingTheLocalUser) {
    // Before the local user's name is known, an empty watched name is nobody's.
    Send(kServerUserEnter, Enter({kCat, "cat", 0, UserLookingOn}));
    Send(kServerUserEnter, Enter({kBob, "bob", 0, UserSeated, 0, 0, ""}));
    // Both look-on items contain the searched word, so one search covers allowing and denying.
    for (WORD id : {kCat, kBob}) {
        for (const std::string& line : Render(Menu(id))) EXPECT_EQ(std::string::npos, line.find("观看")) << line;
    }
    // A fresh rig, because the fixture's core was deliberately fed users before it knew the local
    // name.
    PanelRig rig;
    rig.Join();
    // Seated, with a watched-name field that happens to hold the local name.
    rig.Send(kServerUserEnter, Enter({9, "dan", 1, UserSeated, 0, 0, "me"}));
    for (const std::string& line : rig.Render(rig.Menu(9))) EXPECT_EQ(std::string::npos, line.find("观看")) << line;

    // The commands go to the game view only while the user still watches the local user.
    rig.fx.TakeCalls();
    // Makes cat the menu user for the two commands that follow. The recorded calls carry cat's id
    // 3, then 0 for deny and 1 for allow.
    rig.Menu(kCat);
    rig.core.OnDenyLookerOn();
    rig.core.OnAllowLookerOn();
    EXPECT_EQ((Lines{"table.allow 3 0", "table.allow 3 1"}), rig.fx.TakeCalls());
    // Cat is still the menu user but now plays, so the command must test the user's state when it
    // runs and not rely on the menu having been built earlier.
    rig.Send(kServerUserStartPlay, U16(kCat));
    rig.fx.TakeCalls();
    rig.core.OnAllowLookerOn();
    rig.core.SetMenuUser(9);
    rig.core.OnAllowLookerOn();
    EXPECT_EQ(Lines{}, rig.fx.TakeCalls());
}

TEST_F(Panel, KickItemAndCommand) {
    // Alone at the table the local user may kick whoever comes.
    Send(kServerMyInfo, payload::MyInfo(kMe, "me"));
    // Enter-complete arrives while the local user is alone, and bob comes after it. With Join's
    // order, where the others are already there, the same kick item is greyed.
    Send(kServerUserEnter, Enter({kMe, "me", 0, UserSeated}));
    Send(kServerEnterComplete, "");
    Send(kServerUserEnter, Enter({kBob, "bob", 1, UserSeated}));
    ASSERT_EQ(1, core.KickAllowed());
    EXPECT_EQ("107 将bob踢出房间", Render(Menu(kBob))[2]);
    // The own kick item stays greyed even while kicking is allowed.
    EXPECT_EQ("107 ~将me踢出房间", Render(Menu(kMe))[1]);
    core.SetMenuUser(kBob);
    core.OnKickUser();
    EXPECT_EQ("35:" + U16(kBob) + ";", SentBytes());
    // Neither the local user nor kNoUser can be kicked; the single empty check below covers both
    // calls.
    core.SetMenuUser(kMe);
    core.OnKickUser();
    core.SetMenuUser(kNoUser);
    core.OnKickUser();
    EXPECT_EQ("", SentBytes());
    // A playing local user may not kick.
    Send(kServerUserStartPlay, U16(kMe));
    EXPECT_EQ("107 ~将bob踢出房间", Render(Menu(kBob))[2]);
}

TEST_F(Panel, ANetworkCheckIsPendingOnlyOnceSent) {
    Join();
    // A send time of 0 means that no check is pending, so the clock must not stand at 0 here.
    fx.now = 5000;
    // Any nonzero result stands for a refused send, and 0 for an accepted one. After a refusal the
    // item must stay enabled so the user can try again.
    net.sendResult = 7;   // the link does not take it
    Menu(kBob);
    core.OnCheckNetwork();
    EXPECT_EQ(0u, core.PingSendTime(core.FindUserIndex(kBob)));
    EXPECT_EQ("32773 检查bob的网络状况", Render(Menu(kBob))[1]);
    net.sendResult = 0;
    core.OnCheckNetwork();
    EXPECT_EQ(5000u, core.PingSendTime(core.FindUserIndex(kBob)));
    // One packet only: the refused attempt has left nothing in the record.
    EXPECT_EQ("33:" + U16(kBob) + ";", SentBytes());
    EXPECT_EQ("32773 ~正在检查bob的网络状况...", Render(Menu(kBob))[1]);
    core.OnCheckNetwork();   // pending: not asked twice
    EXPECT_EQ("", SentBytes());
    // Pending is kept per user, so the own check can start while bob's is still unanswered.
    Menu(kMe);
    core.OnCheckNetwork();
    EXPECT_EQ("32773 ~正在检查自己的网络状况...", Render(Menu(kMe))[0]);
    // The answer ends it.
    Send(kServerPingReply, U16(kBob) + U32(20));
    EXPECT_EQ("32773 检查bob的网络状况", Render(Menu(kBob))[1]);
    // Menu commands for users who left do nothing.
    Menu(kBob);
    // The menu user still holds bob's id after he has left. The handlers must look the user up
    // again and give up when there is none.
    Send(kServerUserLeave, U16(kBob));
    core.OnCheckNetwork();
    core.OnTalkTo();
    EXPECT_EQ(kNoUser, core.TalkTarget());
    std::vector<UserMenuItem> none;
    EXPECT_FALSE(core.BuildUserMenu(kBob, &none));
}

TEST_F(Panel, TheTargetComboChoosesByUserId) {
    Join();
    // Two users of one name: the entry's id decides.
    Send(kServerUserEnter, Enter({10, "Amy", 1, UserLookingOn, 0, 0, "bob"}));
    Send(kServerUserEnter, Enter({12, "Amy", 1, UserLookingOn, 0, 0, "bob"}));
    // The baseline for the count below: each of the four selection changes moves the focus once,
    // including those that end in no target.
    int focus = fx.focusCount;
    fx.SelectTarget(fx.FindTarget(12));
    core.OnTargetSelChange();
    EXPECT_EQ(12, core.TalkTarget());
    EXPECT_EQ(12, core.MenuUser());
    // Choosing oneself counts as choosing nobody.
    fx.SelectTarget(fx.FindTarget(kMe));   // the local user's own entry
    core.OnTargetSelChange();
    EXPECT_EQ(kNoUser, core.TalkTarget());
    // Bob is chosen first so that going back to entry 0 has a talk target to clear.
    fx.SelectTarget(fx.FindTarget(kBob));
    core.OnTargetSelChange();
    fx.SelectTarget(0);
    core.OnTargetSelChange();
    EXPECT_EQ(kNoUser, core.TalkTarget());
    EXPECT_EQ(kNoUser, core.MenuUser());
    EXPECT_EQ(focus + 4, fx.focusCount);
    // Sets the target without the combo. OnStopTalk must clear it and also put the combo back on
    // entry 0.
    core.SetTalkTarget(kBob);
    core.OnStopTalk();
    EXPECT_EQ(kNoUser, core.TalkTarget());
    EXPECT_EQ(0, fx.SelectedTarget());
}

TEST_F(Panel, ChatPacketsFromTheInput) {
    Join();
    core.SetChatColour(RGB(0x11, 0x22, 0x33));
    // Starts the clock well above zero, so the minimum interval between lines does not catch the
    // first one.
    fx.now = 100000;
    char buffer[kChatPacketBufferSize];
    // Starts at -1 so that a length of 0 must have been written by the call.
    int length = -1;

    fx.input = "  hi  ";
    // A return of 1 does not mean there is something to send; the length tells. It is 0 for a key
    // from elsewhere and for a blank line.
    EXPECT_EQ(1, core.BuildChatPacket(false, kNoUser, buffer, &length));
    EXPECT_EQ(0, length) << "the key was not the chat input's";
    EXPECT_EQ(1, core.BuildChatPacket(true, kBob, buffer, &length));
    // The packet is the 16-bit target, red, green, blue, then the trimmed text without a
    // terminator: 2 + 3 + 2 = 7 bytes here.
    EXPECT_EQ(U16(kBob) + "\x11\x22\x33" + "hi", std::string(buffer, static_cast<size_t>(length)));

    fx.input = " \t ";
    fx.now += 2000;
    EXPECT_EQ(1, core.BuildChatPacket(true, kNoUser, buffer, &length));
    EXPECT_EQ(0, length);
    EXPECT_EQ(" \t ", fx.input);

    // Sent lines leave the input; the target is the talk target.
    core.SetTalkTarget(kCat);
    fx.input = "hello";
    // The clock has not moved since the blank line, so a blank line must not start the interval
    // between lines.
    core.SendChatFromInput(true);
    EXPECT_EQ("16:" + U16(kCat) + "\x11\x22\x33" + "hello;", SentBytes());
    EXPECT_EQ("", fx.input);
    EXPECT_EQ(Lines{}, fx.TakeCalls());
}

TEST_F(Panel, TheInputKeepsWhatWasNeitherSentNorShown) {
    Join();
    fx.now = 100000;
    // The rows build on each other, and "after" is the time since the previous row. With the
    // repeat memory cleared by "hurry", "first" passes at 101500 and 102600, and the third in a
    // row at 103700 is refused. A refused line stays in the input; a line that was sent or shown
    // locally leaves it.
    struct Step {
        DWORD after;
        const char* input;
        const char* sent;      // payload text, "" none
        Lines calls;
        const char* inputAfter;
    } steps[] = {
        {0, "first", "first", {}, ""},
        {500, "hurry", "", {std::string("box ") + roomtext::kTooSoon}, "hurry"},
        {1000, "first", "first", {}, ""},    // the hurry cleared the repeat memory
        {1100, "first", "first", {}, ""},
        {1100, "first", "", {std::string("box ") + roomtext::kRepeated}, "first"},
        {1100, "/fail now", "", {}, "/fail now"},             // a failed conversion
        {1100, "/local note", "", {"text /local note"}, ""},   // shown here only
        {1100, "/wave", "/wave", {}, ""},                      // others convert it themselves
    };
    for (const Step& s : steps) {
        fx.now += s.after;
        fx.input = s.input;
        core.SendChatFromInput(true);
        // No colour was set, so its three bytes are zero. They need the counted constructor, since
        // a literal would end at the first zero.
        std::string want = *s.sent ? "16:" + U16(kNoUser) + std::string(3, '\0') + s.sent + ";" : "";
        EXPECT_EQ(want, SentBytes()) << s.input;
        EXPECT_EQ(s.calls, fx.TakeCalls()) << s.input;
        EXPECT_EQ(s.inputAfter, fx.input) << s.input;
    }
    // A local line too long to show stays in the input.
    fx.now += 1100;
    // 7 + 1100 = 1107 bytes, well below the limit for a sent line, so it is the local display that
    // refuses it.
    std::string longLocal = "/local " + std::string(1100, 'x');
    fx.input = longLocal;
    core.SendChatFromInput(true);
    EXPECT_EQ("", SentBytes());
    EXPECT_EQ(longLocal, fx.input);
    // A send the link refuses keeps the line too.
    fx.now += 2000;
    net.sendResult = 9;
    fx.input = "lost";
    core.SendChatFromInput(true);
    EXPECT_EQ("lost", fx.input);
    // Without a connection: the notice, and the input is emptied.
    net.sendResult = 0;
    link.CloseConnect();
    fx.now += 2000;
    core.SendChatFromInput(true);
    // The exact list also proves that the overlong local line and the refused send before it put
    // up no message, as the calls were last taken inside the loop.
    EXPECT_EQ((Lines{std::string("text ") + roomtext::kNotConnected}), fx.TakeCalls());
    EXPECT_EQ("", fx.input);
}

// A line is at most what the server's relay (its sender id, the 5 header
// bytes, the text) carries within a 4094-byte payload: 4087 bytes of whole
// characters. Nothing typed is lost: the rest waits in the input.
TEST_F(Panel, ALineTakesWhatTheRelayCarriesAndTheRestWaitsInTheInput) {
    Join();
    fx.now = 100000;
    const std::string zhong = "\xD6\xD0";  // one double-byte character
    std::string chinese;
    for (int i = 0; i < 2500; ++i) chinese += zhong;
    std::string chinese2043;
    for (int i = 0; i < 2043; ++i) chinese2043 += zhong;
    // The limit is 4094 - 2 - 5 = 4087 bytes. Blanks are trimmed before the cut, so 2 + 4087 + 2
    // typed bytes still go whole. Pure double-byte text stops at 2043 * 2 = 4086, because byte
    // 4087 would be half a character; of 5000 bytes, 914 wait.
    struct Case {
        const char* what;
        std::string input, sent, left;
    } cases[] = {
        {"4087 ASCII bytes go whole", std::string(4087, 'a'), std::string(4087, 'a'), ""},
        {"of 4088 ASCII bytes the last waits", std::string(4088, 'b'), std::string(4087, 'b'), "b"},
        {"4087 bytes that end in a double-byte character", std::string(4085, 'c') + zhong,
         std::string(4085, 'c') + zhong, ""},
        {"a double-byte character across the cut waits whole", std::string(4086, 'd') + zhong,
         std::string(4086, 'd'), zhong},
        {"blanks around the line do not count", "  " + std::string(4087, 'e') + " \t", std::string(4087, 'e'), ""},
        {"5000 bytes of Chinese", chinese, chinese2043, chinese.substr(4086)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // More than the minimum interval, so no line is refused as too soon. The texts differ from
        // row to row, which keeps the repeat rule out as well.
        fx.now += 1500;
        fx.input = c.input;
        core.SendChatFromInput(true);
        EXPECT_EQ("16:" + U16(kNoUser) + std::string(3, '\0') + c.sent + ";", SentBytes());
        EXPECT_EQ(c.left, fx.input);
        if (c.left.empty()) continue;
        // The rest is the next line.
        fx.now += 1500;
        // The input is not set again: the rest must already be there and go out as an ordinary
        // line.
        core.SendChatFromInput(true);
        EXPECT_EQ("16:" + U16(kNoUser) + std::string(3, '\0') + c.left + ";", SentBytes());
        EXPECT_EQ("", fx.input);
    }
    EXPECT_EQ(Lines{}, fx.TakeCalls());
}

// Keys are Windows virtual-key codes. 47 lies just below '0' and stays out, as does 0x25, the left
// arrow, while 0x70, F1, goes to the input. With Ctrl held, V goes and C does not.
TEST_F(Panel, KeysThatGoToTheChatInput) {
    struct Case {
        UINT key;
        bool ctrl, goes;
    } cases[] = {{'A', false, true}, {'0', false, true}, {47, false, false}, {0x25, false, false},
                 {'V', true, true},  {'C', true, false}, {0x70, false, true}};
    for (const Case& c : cases) EXPECT_EQ(c.goes, CRightViewCore::KeyGoesToChatInput(c.key, c.ctrl)) << c.key;
}

TEST_F(Panel, StartUpOpensTheLinkThenAttachesTheGameView) {
    EXPECT_EQ(1, core.OpenLinkAndAttach("127.0.0.1:1", nullptr));
    // The view must get its links before it is attached. If the connection fails, the hotseat call
    // comes between the two, and the view is attached all the same.
    EXPECT_EQ((Lines{"view.links link chat", "view.attach"}), fx.TakeCalls());
    PanelRig down;
    down.net.connectResult = 0;
    EXPECT_EQ(0, down.core.OpenLinkAndAttach("127.0.0.1:1", nullptr));
    EXPECT_EQ((Lines{"view.links link chat", "view.hotseat", "view.attach"}), down.fx.TakeCalls());
    // Closing asks the table; the lobby button needs the connection.
    fx.table.canLeave = 0;
    EXPECT_EQ(0, core.QueryCloseGame());
    core.OnLobby();
    // Command 21 has no data. As the whole record is compared, this also shows that the refused
    // close sent nothing.
    EXPECT_EQ("21:;", SentBytes());
    down.core.OnLobby();
    EXPECT_EQ("", down.SentBytes());
}

TEST(SidePanelLayout, ControlsFollowTheClientSize) {
    SidePanelControls now{};
    now.browser = {0, 0, 300, 90};
    now.list = {0, 90, 300, 160};
    now.help = {20, 260, 52, 24};
    now.settings = {100, 260, 52, 24};
    now.lobby = {20, 290, 52, 24};
    now.exit = {100, 290, 52, 24};
    now.send = {270, 580, 38, 22};
    now.input = {0, 580, 270, 20};
    now.colour = {270, 555, 38, 20};
    now.target = {180, 555, 80, 21};
    now.phrase = {10, 555, 160, 21};
    now.output = {0, 320, 300, 200};
    // W = 302, H = 600, Hb + Hl = 250.
    SidePanelControls l = LayoutSidePanel(300, 600, now);
    // Turns a rectangle into a vector, which gtest can compare and print.
    auto R = [](const PanelRect& r) { return std::vector<int>{r.left, r.top, r.width, r.height}; };
    // W is two more than the client width, so browser and list reach past the right edge.
    EXPECT_EQ((std::vector<int>{0, 0, 302, 90}), R(l.browser));
    EXPECT_EQ((std::vector<int>{0, 90, 302, 160}), R(l.list));
    EXPECT_EQ((std::vector<int>{89, 258, 52, 24}), R(l.help));       // 151 - (52 + 52 + 20) / 2
    EXPECT_EQ((std::vector<int>{161, 258, 52, 24}), R(l.settings));  // 151 + 62 - 52
    EXPECT_EQ((std::vector<int>{89, 286, 52, 24}), R(l.lobby));      // 250 + 24 + 12
    EXPECT_EQ((std::vector<int>{161, 286, 52, 24}), R(l.exit));
    // Set against the client's right and bottom edges: 300 - 38 = 262 and 600 - 22 = 578.
    EXPECT_EQ((std::vector<int>{262, 578, 38, 22}), R(l.send));
    // The bottom rows are filled from the right with gaps of 4: the input is 262 - 4 = 258 wide,
    // the target starts at 262 - 4 - 80 = 178, and the phrase box gets 178 - 4 = 174.
    EXPECT_EQ((std::vector<int>{0, 580, 258, 20}), R(l.input));
    EXPECT_EQ((std::vector<int>{262, 556, 38, 20}), R(l.colour));
    EXPECT_EQ((std::vector<int>{178, 555, 80, 21}), R(l.target));
    EXPECT_EQ((std::vector<int>{0, 555, 174, 21}), R(l.phrase));
    EXPECT_EQ((std::vector<int>{0, 318, 302, 237}), R(l.output));    // 600 - 250 - 24 - 24 - 20 - 21 - 24

    // Odd sums truncate toward zero; W/2 of an odd W too.
    now.help.width = 51;
    l = LayoutSidePanel(301, 600, now);
    // W is 303 here, and 303 / 2 truncates to 151.
    EXPECT_EQ(151 - 61, l.help.left);                 // (51 + 52 + 20) / 2 = 61
    EXPECT_EQ(151 + 61 - 52, l.settings.left);
    // A client too small for the output gives it no height.
    l = LayoutSidePanel(300, 300, now);
    // The sum would be 300 - 250 - 24 - 24 - 20 - 21 - 24 = -63, which is held at 0.
    EXPECT_EQ(0, l.output.height);
}

TEST(SidePanelPhrases, FileLinesBecomePhrases) {
    std::string twentyWide;   // GBK double-byte characters
    for (int i = 0; i < 20; ++i) twentyWide += "\xC4\xE3";
    std::string nineteenWide = twentyWide.substr(0, 38);
    // A phrase holds at most 40 bytes of whole characters. In "cut on a character" 38 + 1 = 39
    // bytes are used and the next character would need 41, so the text ends at 39 and the rest of
    // that line is dropped. Empty lines give no phrase, and a last line without a line end counts.
    struct Case {
        const char* name;
        std::string file;
        std::vector<std::string> phrases;
    } cases[] = {
        {"line ends", "a\r\nb\n\n\r\nc", {"a", "b", "c"}},
        {"not trimmed", "  x  \r\n", {"  x  "}},
        {"40 bytes whole", twentyWide + "\n", {twentyWide}},
        {"41 bytes cut", std::string(41, 'x') + "\ny", {std::string(40, 'x'), "y"}},
        {"cut on a character", nineteenWide + "a" + "\xC4\xE3" + "rest\nz", {nineteenWide + "a", "z"}},
        {"a NUL ends the text", std::string("ab\0cd\nef", 8), {"ab", "ef"}},
        {"empty file", "", {}},
    };
    // The size is passed along because a file may contain a NUL, which ends its line's text but
    // not the parsing.
    for (const Case& c : cases) EXPECT_EQ(c.phrases, ParsePhraseLines(c.file.data(), c.file.size())) << c.name;

    std::string many;
    // Every phrase is followed by an empty line. Those must not use up the limit of 20, or the
    // last phrase would come before p19.
    for (int i = 0; i < 25; ++i) many += "p" + std::to_string(i) + "\n\n";
    std::vector<std::string> got = ParsePhraseLines(many.data(), many.size());
    ASSERT_EQ(20u, got.size());
    EXPECT_EQ("p19", got.back());
}

TEST(SidePanelPhrases, PathsAreBoundedAndTheFileIsOptional) {
    char path[MAX_PATH];
    EXPECT_TRUE(FormatGameFolderPath(path, sizeof path, "C:\\share", "Pool"));
    EXPECT_STREQ("C:\\share\\Pool", path);
    EXPECT_TRUE(FormatPhraseFilePath(path, sizeof path, "C:\\share\\Pool"));
    EXPECT_STREQ("C:\\share\\Pool\\phrase.txt", path);
    EXPECT_FALSE(FormatGameFolderPath(path, sizeof path, "", "Pool"));
    // A failed call leaves an empty string, not the previous path.
    EXPECT_STREQ("", path);
    EXPECT_FALSE(FormatPhraseFilePath(path, sizeof path, ""));
    // 250 + 1 + 4 = 255 characters still fit into MAX_PATH, which is 260 with the terminator.
    // Adding "\phrase.txt" makes 266, so the second call must fail. It reads and writes the same
    // buffer.
    std::string deep(250, 'd');
    EXPECT_TRUE(FormatGameFolderPath(path, sizeof path, deep.c_str(), "Pool"));
    EXPECT_FALSE(FormatPhraseFilePath(path, sizeof path, path));
    EXPECT_STREQ("", path);

    EXPECT_TRUE(LoadPhraseFile("no-such-phrases.txt").empty());
    {
        // Binary mode keeps the "\r\n" as written, where Windows text mode would add another '\r'.
        // The inner scope closes the file before it is read back.
        std::ofstream f("phrases.txt", std::ios::binary);
        f << "one\r\ntwo\r\n";
    }
    EXPECT_EQ((std::vector<std::string>{"one", "two"}), LoadPhraseFile("phrases.txt"));
    EXPECT_EQ(10, kBuiltInPhraseCount);
    EXPECT_STREQ("大家好，很高兴见到各位！", kBuiltInPhrases[0]);
    EXPECT_STREQ("再见了，我会想念大家的...", kBuiltInPhrases[9]);
}
