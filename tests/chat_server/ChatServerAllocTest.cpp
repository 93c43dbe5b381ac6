// Memory short anywhere while the policy server judges a line or the filter
// changes its words: nothing may be thrown to the host.  This program
// replaces the allocator, so that the n-th allocation of one call fails, for
// every n the call reaches.
#include "CChatServer.h"
#include "CMsgFilter.h"
#include "ChatFakes.h"
#include "ChatGlobals.h"
#include "ChatServerWorkload.h"
#include "FailingAllocator.h"
#include "GbkText.h"
#include "HtmlOracle.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <string>

namespace {

// A host that records without allocating: what the armed call hands it must
// not fail in the host itself.
class CFixedSink : public IChatServerSink {
public:
    int delivered = 0, notices = 0, kicks = 0, bans = 0;
    char html[1100] = "";
    int SendChatMsg(DWORD, const ChatTarget*, int, const char* text) override {
        ++delivered;
        // Copies at most 1099 bytes into the zeroed buffer, so the last byte stays 0 and the text
        // stays terminated even when it is cut.
        std::strncpy(html, text, sizeof html - 1);
        return 1;
    }
    int Reserved2() override { return 0; }
    // The comma counts the call first and then returns 1, whatever the count is.
    int SendNotice(DWORD, const char*, const ChatTarget*) override { return ++notices, 1; }
    int Reserved4() override { return 0; }
    int KickUser(DWORD) override { return ++kicks, 1; }
    int OnIPDenied(DWORD, int) override { return ++bans, 1; }
    int OnIDDenied(DWORD, int) override { return ++bans, 1; }
};

// Stands in for the recording log while a failure is armed: that one keeps a growing list of
// traces, and its allocations would be counted and failed as if they were the server's.
class CFixedLog : public ITextSink {
public:
    char last[256] = "";
    int AddText(const char*, COLORREF, int, int) override { return 1; }
    int AddTrace(const char* text, COLORREF, int, int) override {
        std::strncpy(last, text, sizeof last - 1);
        return 1;
    }
    int AddTextEx(const char*, COLORREF, int, int, BOOL, int) override { return 1; }
    int AddTraceEx(const char*, COLORREF, int, int, BOOL, int) override { return 1; }
    int IsAvailable() override { return 1; }
    HWND GetHwnd() override { return nullptr; }
    int Release() override { return 0; }
};

// The server is given pointers to the sink and the filter, so both are declared before it and are
// destroyed after it.
struct Rig {
    CChatTestEnv env;
    CFixedSink sink;
    CMsgFilter filter;
    CChatServer server{&sink, &filter};
    ChatTarget room{};
    std::string line;  // made before the armed call, which must allocate only in the library

    // Users 1 to 10 share machine 1 and address 0x0A000001, which lets them reach the group limits
    // together. Users 11 and 12 each have their own machine and address, so a ban on the group
    // leaves user 12 free for the closing check in EveryFailure.
    Rig() {
        env.clock.now = 1000000;
        filter.AddWord("gone", FILTER_REMOVE);
        filter.AddWord("kickme", FILTER_KICK);
        filter.AddWord("banme", FILTER_BAN);
        for (DWORD k = 1; k <= 12; ++k) {
            BYTE info[CHAT_USER_INFO_SIZE];
            AllRights(info);
            MachineID m = MakeMachine(k <= 10 ? 1 : k);
            server.AddUser(k, 100 + k, "u", 0x0A000000 + (k <= 10 ? 1 : k), info, &m, 1);
        }
        // Public lines are refused for the first five seconds after a user enters.
        env.clock.Advance(6000);
    }
    void Say(DWORD key, const std::string& text) {
        // The length passed on includes the terminating zero.
        server.OnRecvChatMsg(key, &room, text.c_str(), static_cast<int>(text.size() + 1));
    }
};

// Runs act with the n-th allocation failing, for n = 0, 1, ... until act no
// longer reaches a failing one; check runs after each.
void EveryFailure(const std::function<void(Rig&)>& setUp, const std::function<void(Rig&)>& act,
                  const std::function<void(Rig&)>& check) {
    for (long n = 0;; ++n) {
        SCOPED_TRACE("allocation " + std::to_string(n) + " fails");
        Rig rig;
        setUp(rig);
        CFixedLog log;
        ITextSink* saved = g_log;
        g_log = &log;
        failing_allocator::Arm(n);
        bool threw = false;
        try {
            act(rig);
        } catch (...) {
            threw = true;
        }
        failing_allocator::Disarm();
        g_log = saved;
        ASSERT_FALSE(threw);
        check(rig);
        // The server goes on judging: a later line of a fresh sender is
        // delivered.
        rig.env.clock.Advance(20000);
        int before = rig.sink.delivered;
        rig.Say(12, "later");
        rig.env.clock.Advance(20000);
        rig.Say(12, "later again");
        EXPECT_EQ(rig.sink.delivered, before + 2);
        if (!failing_allocator::g_failed) break;
        ASSERT_LT(n, 200) << "a call that never stops allocating";
    }
}

void NoCheck(Rig&) {}

// Whatever reached the host is the library's own HTML.
void DeliveredIsSafe(Rig& rig) {
    // A failed allocation may cost the line itself, and then there is no HTML to judge.
    if (rig.sink.delivered == 0) return;
    std::string why;
    EXPECT_TRUE(JudgeChatHtml(rig.sink.html, &why)) << rig.sink.html << ": " << why;
}

TEST(ChatServerAlloc, JudgingALineThrowsNothing) {
    const std::string markup = "[b]bold[/b] [color=red]red[/color] " + Gbk("[超链接=") + std::string(200, 'a') +
                               "]go" + Gbk("[/超链接]") + " [img]3.gif[/img]";
    // setUp runs with the allocator working and act with it armed. Literals given to Say inside
    // act become std::string there, so they must be short enough to need no heap; otherwise the
    // test's own allocation could throw.
    struct Case {
        const char* what;
        std::function<void(Rig&)> setUp, act;
    } cases[] = {
        {"first line", NoCheck, [](Rig& r) { r.Say(1, "hello"); }},
        {"markup", [](Rig& r) { r.Say(1, "first"), r.env.clock.Advance(11000); },
         [&markup](Rig& r) { r.Say(1, markup); }},
        {"removed word and a kick word", [](Rig& r) { r.Say(1, "first"), r.env.clock.Advance(11000); },
         [](Rig& r) { r.Say(1, "a gone kickme b"); }},
        {"ban word", [](Rig& r) { r.Say(1, "first"), r.env.clock.Advance(11000); },
         [](Rig& r) { r.Say(1, "banme"); }},
        {"sixth similar line",
         [](Rig& r) {
             const std::string body(199, 'q');
             r.Say(1, "first");
             // The first of these six lines is the one the rest resemble, so they leave the
             // similar count at five and the armed line is the sixth, which kicks. The 11 s gaps
             // keep the sender's own 10 s history from acting first.
             for (int i = 0; i < 6; ++i) r.env.clock.Advance(11000), r.Say(1, body + std::to_string(100 + i));
             r.env.clock.Advance(11000);
             // 202 bytes, built here so that act only passes it on.
             r.line = body + "999";
         },
         [](Rig& r) { r.Say(1, r.line); }},
        {"machine's tenth line bans the address",
         [](Rig& r) {
             // A user's first line is not counted for the machine, so all ten speak once
             // beforehand. The nine second lines then count 1 to 9, and the armed line is the
             // tenth within a second.
             for (DWORD k = 1; k <= 10; ++k) r.Say(k, "first");
             r.env.clock.Advance(3000);
             for (DWORD k = 1; k <= 9; ++k) r.env.clock.Advance(100), r.Say(k, "second");
             r.env.clock.Advance(100);
         },
         [](Rig& r) { r.Say(10, "second"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EveryFailure(c.setUp, c.act, DeliveredIsSafe);
    }
}

TEST(ChatServerAlloc, HostCallsThrowNothing) {
    // The banned address and id belong to none of the rig's users, so user 12 can still speak
    // afterwards. Key 41 was never added, which makes SetUserInfo create a record.
    EveryFailure(NoCheck,
                 [](Rig& r) {
                     MachineID m = MakeMachine(40);
                     BYTE info[CHAT_USER_INFO_SIZE] = {};
                     r.server.AddUser(40, 140, "new", 0x0B000001, info, &m, 1);
                     r.server.SetUserInfo(41, info);
                     r.server.SetDeniedIP(0x0B000002, 60000, 1);
                     r.server.SetDeniedID(142, 60000, 1);
                 },
                 NoCheck);
}

TEST(ChatServerAlloc, AddingAWordThrowsNothingAndKeepsTheList) {
    EveryFailure([](Rig& r) { r.line.assign(900, 'w'); },
                 [](Rig& r) {
                     // A refused first word ends the act, so the list grows by none, one or two
                     // words.
                     if (!r.filter.AddWord(r.line.c_str(), FILTER_WARN)) return;
                     r.filter.AddWord("another", FILTER_KICK);
                 },
                 [](Rig& r) {
                     // The words added before still act; a word that was
                     // not added is not counted.
                     int count = r.filter.GetCount();
                     // Three words come from the rig, hence 3 to 5 in total.
                     EXPECT_GE(count, 3);
                     EXPECT_LE(count, 5);
                     char text[64] = "so banme";
                     EXPECT_EQ(r.filter.Filter(text, sizeof text), FILTER_BAN);
                     char removal[64] = "a gone b";
                     EXPECT_EQ(r.filter.Filter(removal, sizeof removal), FILTER_REMOVE);
                     // Only the word itself is taken out; the spaces on both sides of it remain.
                     EXPECT_STREQ(removal, "a  b");
                 });
}

}  // namespace
