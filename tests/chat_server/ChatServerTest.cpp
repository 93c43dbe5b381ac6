#include "CChatServer.h"
#include "CMsgFilter.h"
#include "ChatFakes.h"
#include "ChatServerFakes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Call = CRecordingServerSink::Call;
constexpr DWORD kStart = 1000000;

class ChatServerTest : public ::testing::Test {
protected:
    ChatServerTest() {
        env.clock.now = kStart;
        server.reset(new CChatServer(&sink, &filter));
        sink.Take();
        env.log.traces.clear();
        publicTarget.kind = CHAT_TARGET_PUBLIC;
        privateTarget.kind = 1;
    }

    // Registers a user with machine a-b-c (0 = none) and lets its first five
    // seconds pass.
    void Add(DWORD key, DWORD id, DWORD ip, DWORD machine, BOOL canChat = 1, bool wait = true) {
        MachineID m{0xDEAD, machine, machine ? 2u : 0u, machine ? 3u : 0u};
        BYTE info[80] = {};
        server->AddUser(key, id, "user", ip, info, &m, canChat);
        if (wait) env.clock.Advance(5001);
    }

    std::vector<Call> Say(DWORD key, const std::string& text, bool isPublic = true) {
        server->OnRecvChatMsg(key, isPublic ? &publicTarget : &privateTarget, text.c_str(),
                              static_cast<int>(text.size() + 1));
        return sink.Take();
    }

    // Distinct text of n bytes that shares no long run with other lines (and
    // holds no "rtf": there is no "r").
    static std::string Line(int seed, size_t n) {
        std::string s;
        DWORD x = 2463534242u ^ static_cast<DWORD>(seed * 7919);
        while (s.size() < n) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            s += "abcdefghijklmnopqstuvwxyz"[x % 25];
        }
        return s;
    }

    // 202 bytes: one body and a changing three-byte tail.  The pattern of the
    // similarity test never reaches the last three bytes, so every line
    // after the first is similar to it, yet none is a plain repeat.
    static std::string SimilarLine(int seed, int i) {
        char tail[8];
        std::snprintf(tail, sizeof tail, "%03d", i);
        return Line(seed, 199) + tail;
    }

    static bool Delivered(const std::vector<Call>& calls) {
        return calls.size() == 1 && calls[0].kind == CRecordingServerSink::MSG;
    }
    static bool OnlyNotice(const std::vector<Call>& calls, const char* text) {
        return calls.size() == 1 && calls[0].kind == CRecordingServerSink::NOTICE && calls[0].text == text;
    }

    CChatTestEnv env;
    CRecordingServerSink sink;
    CMsgFilter filter;
    std::unique_ptr<CChatServer, void (*)(CChatServer*)> server{nullptr, [](CChatServer* s) { s->Release(); }};
    ChatTarget publicTarget{};
    ChatTarget privateTarget{};
};

}  // namespace

TEST(MessageHistory, EleventhLineLeavesSix) {
    CMessageHistory h;
    for (int i = 0; i < 10; ++i) h.PushHistoryLine(i, std::to_string(i).c_str());
    EXPECT_EQ(h.count, 10);
    h.PushHistoryLine(10, "10");
    ASSERT_EQ(h.count, 6);
    const char* expect[] = {"5", "6", "7", "8", "9", "10"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_STREQ(h.Text(i), expect[i]);
        EXPECT_EQ(h.Time(i), static_cast<DWORD>(i + 5));
    }
    // Long lines keep 999 bytes, never half a character.
    std::string wide;
    for (int i = 0; i < 600; ++i) wide += "\xB0\xA1";
    h.PushHistoryLine(0, wide.c_str());
    EXPECT_EQ(std::strlen(h.Text(6)), 998u);
}

// A user's own lines are compared whole, as judged, though only 999 bytes of
// each are stored.
TEST(MessageHistory, UserLinesCompareAsJudged) {
    CUserHistory h;
    h.count = 0;
    std::string head;
    for (int i = 0; i < 499; ++i) head += "\xB0\xA1";   // 998 bytes: byte 999 starts a character
    const std::string a = head + "\xB0\xA1" + std::string(62, 'a');  // 1062 bytes
    const std::string b = head + "\xB0\xA1" + std::string(62, 'b');
    h.PushJudgedLine(1, a.c_str());
    EXPECT_EQ(std::strlen(h.Text(0)), 998u);
    EXPECT_TRUE(h.JudgedEqual(0, a.c_str()));
    EXPECT_FALSE(h.JudgedEqual(0, b.c_str()));
    EXPECT_FALSE(h.JudgedEqual(0, head.c_str()));
    EXPECT_FALSE(h.JudgedEqual(0, (a + "x").c_str()));
    // The tails move with their lines when the eleventh arrives.
    for (int i = 2; i <= 11; ++i) h.PushJudgedLine(i, (i % 2 ? a : b).c_str());
    ASSERT_EQ(h.count, 6);
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(h.JudgedEqual(i, (h.Time(i) % 2 ? a : b).c_str())) << i;
}

TEST_F(ChatServerTest, ConstructionIsLogged) {
    CChatServer other(&sink, nullptr);
    EXPECT_TRUE(env.log.Logged("CChatServer::CChatServer()"));
}

TEST_F(ChatServerTest, FourthKickBansAndCountingStartsAgain) {
    for (int i = 0; i < 3; ++i) server->AddKickIDRecord(77);
    EXPECT_FALSE(server->IsIDDenied(77));
    server->AddKickIDRecord(77);
    EXPECT_TRUE(server->IsIDDenied(77));
    EXPECT_EQ(server->GetTableSizes().kickIds, 0);
    server->SetDeniedID(77, 0, 0);
    for (int i = 0; i < 3; ++i) server->AddKickIDRecord(77);
    EXPECT_FALSE(server->IsIDDenied(77));
    // Kicks of a machine without ID are refused, not counted.
    MachineID none{0, 0, 0, 0};
    server->AddKickMachineRecord(&none);
    EXPECT_TRUE(env.log.Logged("Invalid machine ID -- CChatServer::AddKickMachineRecord()"));
    EXPECT_EQ(server->GetTableSizes().kickMachines, 0);
    EXPECT_TRUE(sink.Take().empty());  // these bans do not call the host
}

TEST_F(ChatServerTest, SimilarCounterKicksOnTheSixth) {
    std::vector<BOOL> got;
    for (int i = 0; i < 12; ++i) got.push_back(server->AddSimilarRecord(5));
    EXPECT_EQ(got, (std::vector<BOOL>{0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1}));
}

TEST_F(ChatServerTest, BansHoldByElapsedTimeAcrossTheTickWrap) {
    struct Case {
        DWORD start, duration, after;
        bool holds;
    } cases[] = {
        {0xFFFFF000u, 10000, 5000, true},     // now has wrapped past 0
        {0xFFFFF000u, 10000, 10000, false},
        {0x10000000u, 0x90000000u, 0x80000000u, true},  // longer than 2^31 ms
        {0x10000000u, 0x90000000u, 0x8FFFFFFFu, true},
        {0x10000000u, 0x90000000u, 0x90000000u, false},
        {0xF0000000u, 0xC0000000u, 0xB0000000u, true},
        {5, 0, 0, false},                     // a ban of no time is over at once
    };
    for (const Case& c : cases) {
        env.clock.now = c.start;
        server->SetDeniedID(1, c.duration, 1);
        server->SetDeniedIP(2, c.duration, 1);
        env.clock.now = c.start + c.after;
        EXPECT_EQ(!!server->IsIDDenied(1), c.holds) << std::hex << c.start << " " << c.duration << " " << c.after;
        EXPECT_EQ(!!server->IsIPDenied(2), c.holds);
        // A test that finds the ban over also removes it.
        EXPECT_EQ(server->GetTableSizes().deniedIds, c.holds ? 1 : 0);
        server->SetDeniedID(1, 0, 0);
        server->SetDeniedIP(2, 0, 0);
    }
}

TEST_F(ChatServerTest, LiftingBans) {
    EXPECT_EQ(server->SetDeniedIP(9, 1000, 1), 1);
    EXPECT_EQ(server->SetDeniedIP(9, 0, 0), 1);
    env.log.traces.clear();
    EXPECT_EQ(server->SetDeniedIP(9, 0, 0), 0);
    EXPECT_TRUE(env.log.Logged("CMyContainer::RemoveKey() Error,key not found"));
    // Banning again restarts the ban.
    server->SetDeniedID(4, 1000, 1);
    env.clock.Advance(900);
    server->SetDeniedID(4, 1000, 1);
    env.clock.Advance(900);
    EXPECT_TRUE(server->IsIDDenied(4));
}

TEST_F(ChatServerTest, FirstLineAfterAddUserAndRefusals) {
    Add(1, 100, 0x0A000001, 5);
    EXPECT_TRUE(Delivered(Say(1, "hello")));

    struct Case {
        const char* what;
        std::string text;
        bool isPublic;
        const char* notice;  // NULL: delivered
    } cases[] = {
        {"rtf inside a word", "ThertfX", true, "请不要发特殊码'rtf'!"},
        {"RTF in capitals passes", "RTF", true, nullptr},
        {"rtf on a private line", "rtf", false, "请不要发特殊码'rtf'!"},
        // A character whose trail byte is "r" is no letter r.
        {"r as a trail byte", "\x81rtf", true, nullptr},
        {"rtf after a whole character", "\x81\x81rtf", true, "请不要发特殊码'rtf'!"},
    };
    for (const Case& c : cases) {
        env.clock.Advance(20000);
        auto calls = Say(1, c.text, c.isPublic);
        if (c.notice)
            EXPECT_TRUE(OnlyNotice(calls, c.notice)) << c.what;
        else
            EXPECT_TRUE(Delivered(calls)) << c.what;
    }
    // An unknown key is logged and dropped without a notice.
    EXPECT_TRUE(Say(99, "x").empty());
    EXPECT_TRUE(env.log.Logged("\nerror in CChatServer::OnRecvChatMsg()--cannot find user\n"));
}

TEST_F(ChatServerTest, TextIsCutControlBytesBecomeSpacesAndAnglesAreEscaped) {
    Add(1, 100, 1, 5);
    auto calls = Say(1, std::string(2000, 'x'));
    ASSERT_TRUE(Delivered(calls));
    EXPECT_EQ(calls[0].text, std::string(1063, 'x'));
    env.clock.Advance(20000);
    calls = Say(1, "a\tb\nc");
    ASSERT_TRUE(Delivered(calls));
    EXPECT_EQ(calls[0].text, "a b c");
    env.clock.Advance(20000);
    calls = Say(1, "<script>x</script>");
    ASSERT_TRUE(Delivered(calls));
    EXPECT_EQ(calls[0].text, "&lt;script&gt;x&lt;/script&gt;");
    // Escaping cuts on characters so that nothing unescaped is ever sent.
    env.clock.Advance(20000);
    calls = Say(1, std::string(1063, '<'));
    ASSERT_TRUE(Delivered(calls));
    EXPECT_EQ(calls[0].text.size(), 1060u);
    EXPECT_EQ(calls[0].text.find('<'), std::string::npos);
    // A stray lead byte does not hide the "<" behind it.
    env.clock.Advance(20000);
    calls = Say(1, "\xB0<b>");
    ASSERT_TRUE(Delivered(calls));
    EXPECT_EQ(calls[0].text, "\xB0&lt;b&gt;");
}

TEST_F(ChatServerTest, ChatPermission) {
    Add(1, 100, 1, 5);
    Say(1, "first");
    server->SetChatPermission(0, 0);
    env.clock.Advance(100000);
    EXPECT_TRUE(OnlyNotice(Say(1, "closed"), "对不起,大厅暂时不能聊天!"));
    EXPECT_TRUE(Delivered(Say(1, "private", false)));
    env.clock.Advance(1000000);
    EXPECT_TRUE(OnlyNotice(Say(1, "still closed"), "对不起,大厅暂时不能聊天!"));

    server->SetChatPermission(6, 60000);
    env.clock.Advance(59999);
    EXPECT_TRUE(OnlyNotice(Say(1, "closed a while"), "对不起,大厅暂时不能聊天!"));
    EXPECT_EQ(server->GetChatPermission(), 6u);
    env.clock.Advance(1);
    EXPECT_TRUE(Delivered(Say(1, "open again")));
    EXPECT_EQ(server->GetChatPermission(), 0u);
    env.clock.Advance(5000);
    EXPECT_TRUE(Delivered(Say(1, "still open")));
}

TEST_F(ChatServerTest, FreshUsersOldLobbiesAndRights) {
    Add(1, 100, 1, 5, 1, false);
    env.clock.Advance(3000);
    EXPECT_TRUE(OnlyNotice(Say(1, "too soon"), "对不起,进入大厅 5 秒钟后才能发言!"));
    EXPECT_TRUE(Delivered(Say(1, "private is judged", false)));

    Add(2, 200, 2, 0);
    EXPECT_TRUE(OnlyNotice(Say(2, "old lobby"),
                           "对不起,您的大厅版本过旧，不能在大厅聊天，请到Orvanta的主页上下载最新版本的大厅!"));
    EXPECT_TRUE(Delivered(Say(2, "private passes", false)));

    Add(3, 300, 3, 7, 0);
    EXPECT_TRUE(OnlyNotice(Say(3, "x"), "您的ID被暂时没有聊天权限!"));
    EXPECT_TRUE(OnlyNotice(Say(3, "x", false), "您的ID被暂时没有聊天权限!"));

    Add(4, 400, 4, 8);
    server->SetDeniedID(400, 60000, 1);
    EXPECT_TRUE(OnlyNotice(Say(4, "x"), "您的ID被暂时没有聊天权限!"));
    EXPECT_TRUE(Delivered(Say(4, "banned ids may talk in private", false)));
    server->SetDeniedIP(4, 60000, 1);
    server->SetDeniedID(400, 0, 0);
    env.clock.Advance(5000);
    EXPECT_TRUE(OnlyNotice(Say(4, "x"), "您所在的IP暂时没有聊天权限!"));
    // A ban that has just run out is purged and the line goes on.
    env.clock.Advance(55000);
    EXPECT_TRUE(Delivered(Say(4, "free")));
    EXPECT_EQ(server->GetTableSizes().deniedIps, 0);
}

// Public judging starts 5000 ms after entering: a line at 5000 ms is still
// too soon, one at 5001 ms is not.
TEST_F(ChatServerTest, FreshUsersWaitUntilFiveSecondsHavePassed) {
    const struct {
        DWORD after;
        bool refused;
    } cases[] = {{0, true}, {4999, true}, {5000, true}, {5001, false}};
    DWORD key = 1;
    for (const auto& c : cases) {
        Add(key, 100 + key, key, 5, 1, false);
        env.clock.Advance(c.after);
        auto calls = Say(key, "hello");
        if (c.refused)
            EXPECT_TRUE(OnlyNotice(calls, "对不起,进入大厅 5 秒钟后才能发言!")) << c.after;
        else
            EXPECT_TRUE(Delivered(calls)) << c.after;
        ++key;
    }
}

// A line to members (kind 3) with no members is public and judged as such:
// a user without machine ID may not send it; with members it is private.
TEST_F(ChatServerTest, AMembersTargetWithoutMembersIsPublic) {
    const struct {
        int kind, members;
        bool isPublic;
    } cases[] = {{0, 0, true},  {3, 0, true},   {3, -1, true}, {3, INT32_MIN, true},
                 {3, 1, false}, {3, 10, false}, {1, 0, false}, {2, 0, false}};
    Add(1, 100, 7, 0);   // an old lobby: no machine ID
    Say(1, "first", false);
    for (const auto& c : cases) {
        env.clock.Advance(3000);
        ChatTarget target{};
        target.kind = c.kind;
        target.members.count = c.members;
        for (int i = 0; i < 10; ++i) target.members.ids[i] = 200 + i;
        server->OnRecvChatMsg(1, &target, "to them", 8);
        auto calls = sink.Take();
        if (c.isPublic)
            EXPECT_TRUE(OnlyNotice(calls, "对不起,您的大厅版本过旧，不能在大厅聊天，请到Orvanta的主页上下载最新版本的大厅!"))
                << c.kind << " " << c.members;
        else
            EXPECT_TRUE(Delivered(calls)) << c.kind << " " << c.members;
    }
}

// Every line runs the ban tests, so a private line also purges the bans of
// its sender that are over; bans that go on stay and still leave private
// lines alone.
TEST_F(ChatServerTest, APrivateLinePurgesEndedBans) {
    Add(1, 100, 0x0A000005, 5);
    Say(1, "first", false);
    MachineID m{0, 5, 2, 3};
    auto banAll = [&](DWORD ms) {
        server->SetDeniedID(100, ms, 1);
        server->SetDeniedIP(0x0A000005, ms, 1);
        server->AddDeniedMachine(&m, ms);
    };
    auto held = [&] {
        CChatServer::TableSizes t = server->GetTableSizes();
        return std::to_string(t.deniedIds) + std::to_string(t.deniedIps) + std::to_string(t.deniedMachines);
    };
    banAll(1000);
    env.clock.Advance(20000);
    EXPECT_EQ(held(), "111");
    EXPECT_TRUE(Delivered(Say(1, "private", false)));
    EXPECT_EQ(held(), "000");
    banAll(600000);
    env.clock.Advance(20000);
    EXPECT_TRUE(Delivered(Say(1, "private again", false)));
    EXPECT_EQ(held(), "111");
}

// The similarity test looks beyond the sender's own lines: into the lines of
// every user of the sender's address, then of its machine. Six users who
// share one user id (one person coming back), each on the address (or the
// machine) of the user who said the line first but otherwise apart, each
// send one line like it: the first five are refused as similar, the sixth
// kicks and counts the kick where it was found, the address or the machine.
TEST_F(ChatServerTest, SimilarLinesOfOtherUsersOfTheAddressOrTheMachine) {
    const struct {
        const char* where;
        bool sharedMachine;
        int kickIps, kickMachines;
    } cases[] = {{"address", false, 1, 0}, {"machine", true, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        server.reset(new CChatServer(&sink, nullptr));
        const DWORD sharedIp = 0x0A000001, sharedMachine = 42;
        Add(1, 100, sharedIp, sharedMachine);
        Say(1, "first");
        env.clock.Advance(11000);
        ASSERT_TRUE(Delivered(Say(1, SimilarLine(6, 0))));
        for (DWORD key = 2; key <= 7; ++key) {
            Add(key, 200, c.sharedMachine ? 0x0A000100 + key : sharedIp, c.sharedMachine ? sharedMachine : 50 + key);
            Say(key, "first");
            env.clock.Advance(11000);
            auto calls = Say(key, SimilarLine(6, static_cast<int>(key)));
            if (key < 7) {
                EXPECT_TRUE(OnlyNotice(calls, "请不要重复发言!")) << key;
                continue;
            }
            ASSERT_EQ(calls.size(), 3u);
            EXPECT_EQ(calls[0].text, "鉴于您的话影响视听,所以暂时请出本聊天室!");
            EXPECT_EQ(calls[0].targetKind, 0);
            EXPECT_EQ(calls[1].kind, CRecordingServerSink::KICK);
            EXPECT_EQ(calls[1].key, key);
            EXPECT_EQ(calls[2].text, "请不要重复发言!");
        }
        CChatServer::TableSizes t = server->GetTableSizes();
        EXPECT_EQ(t.kickIds, 1);
        EXPECT_EQ(t.kickIps, c.kickIps);
        EXPECT_EQ(t.kickMachines, c.kickMachines);
    }
}

TEST_F(ChatServerTest, MachineBans) {
    Add(1, 100, 1, 9);
    MachineID m{0, 9, 2, 3};
    server->AddDeniedMachine(&m, 60000);
    EXPECT_TRUE(env.log.Logged("封Machine:9-2-3"));
    EXPECT_TRUE(OnlyNotice(Say(1, "x"), "您所在的ID暂时没有聊天权限!"));
    MachineID none{0, 0, 0, 0};
    server->AddDeniedMachine(&none, 60000);
    EXPECT_TRUE(env.log.Logged("Invalid MachineID -- CChatServer::AddDeniedMachine()"));
    EXPECT_EQ(server->GetTableSizes().deniedMachines, 1);
}

TEST_F(ChatServerTest, WordFilterActions) {
    filter.AddWord("warnme", FILTER_WARN);
    filter.AddWord("kickme", FILTER_KICK);
    filter.AddWord("banme", FILTER_BAN);
    filter.AddWord("gone", FILTER_REMOVE);
    Add(1, 100, 0x0A000001, 5);
    Say(1, "first");
    env.clock.Advance(20000);
    EXPECT_TRUE(OnlyNotice(Say(1, "warnme"), "请注意语言文明!"));

    env.clock.Advance(20000);
    auto calls = Say(1, "x gone y");
    ASSERT_TRUE(Delivered(calls));
    EXPECT_EQ(calls[0].text, "x  y");

    env.clock.Advance(20000);
    calls = Say(1, "kickme");
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].text, "鉴于您的话影响视听,所以暂时请出本聊天室!");
    EXPECT_EQ(calls[1].kind, CRecordingServerSink::KICK);
    EXPECT_EQ(calls[2].kind, CRecordingServerSink::MSG);  // still judged and delivered
    EXPECT_EQ(server->GetTableSizes().kickIds, 1);
    EXPECT_EQ(server->GetTableSizes().kickIps, 1);

    env.clock.Advance(20000);
    calls = Say(1, "banme");
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].kind, CRecordingServerSink::ID_DENIED);
    EXPECT_EQ(calls[0].key, 100u);
    EXPECT_EQ(calls[1].text, "你的id被封了");
    EXPECT_EQ(calls[2].kind, CRecordingServerSink::KICK);
    EXPECT_TRUE(server->IsIDDenied(100));
}

TEST_F(ChatServerTest, RepeatsAndGaps) {
    Add(1, 100, 1, 5);
    std::string l60 = Line(1, 60), l59 = Line(2, 59);
    Say(1, "first");
    env.clock.Advance(3000);
    EXPECT_TRUE(Delivered(Say(1, l60)));
    env.clock.Advance(3000);
    EXPECT_TRUE(OnlyNotice(Say(1, l60), "请不要重复发言!"));
    env.clock.Advance(3000);
    EXPECT_TRUE(Delivered(Say(1, "between")));
    env.clock.Advance(3000);
    EXPECT_TRUE(OnlyNotice(Say(1, l60), "请不要重复发言!"));  // the line before the previous one
    env.clock.Advance(3000);
    EXPECT_TRUE(Delivered(Say(1, l59)));
    env.clock.Advance(3000);
    EXPECT_TRUE(Delivered(Say(1, l59)));  // short repeats pass

    env.clock.Advance(1500);
    EXPECT_TRUE(OnlyNotice(Say(1, "fast"), "请爱护聊天环境!"));
    Add(2, 200, 2, 6);
    Say(2, "first", false);
    env.clock.Advance(1500);
    EXPECT_TRUE(Delivered(Say(2, "fast private", false)));
}

// Two long lines that differ only beyond the 999 stored bytes are no
// repeat; the same line again is.  The lines are sent at moments when the
// similarity test's pattern reaches beyond byte 999, so that it cannot find
// one line in the other's stored bytes.
TEST_F(ChatServerTest, RepeatsCompareWholeLines) {
    Add(1, 100, 1, 5);
    const std::string head = Line(1, 999);
    const std::string a = head + std::string(64, 'a'), b = head + std::string(64, 'b');
    auto patternBeyondTheSharedBytes = [this] {
        for (;;) {
            env.clock.Advance(11000);
            CChatRandom r(env.clock.now);
            const size_t third = 1063 / 3;
            if (2 * (r.Next() % third) + third - 1 > 999) return;
        }
    };
    Say(1, a);
    patternBeyondTheSharedBytes();
    EXPECT_TRUE(Delivered(Say(1, b)));
    patternBeyondTheSharedBytes();
    EXPECT_TRUE(OnlyNotice(Say(1, a), "请不要重复发言!"));  // the line before the previous one
    patternBeyondTheSharedBytes();
    EXPECT_TRUE(OnlyNotice(Say(1, a), "请不要重复发言!"));  // the previous one
}

TEST_F(ChatServerTest, OwnHistoryKicksAndBans) {
    // The user's first line is in its own history only, so its own history
    // runs one line ahead of the machine's: old lines can fall out of the
    // machine's 8 s window while still inside the user's 10 s one.
    struct Case {
        const char* what;
        std::vector<DWORD> offsets;  // of the counted lines, from T
        int lastKind;
        const char* lastNotice;
    } cases[] = {
        {"eighth own line in 10 s kicks", {0, 1000, 9000, 9100, 9200, 9300, 9500}, CRecordingServerSink::NOTICE,
         "鉴于您的话太多,影响视听,所以暂时请出本聊天室!"},
        {"tenth own line in 10 s bans the id", {0, 600, 1200, 1800, 9850, 9875, 9900, 9925, 9950},
         CRecordingServerSink::ID_DENIED, nullptr},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        server.reset(new CChatServer(&sink, nullptr));
        Add(1, 100, 1, 5);
        Say(1, "first");
        env.clock.Advance(20000);
        DWORD T = env.clock.now;
        std::vector<Call> last;
        for (size_t i = 0; i < t.offsets.size(); ++i) {
            env.clock.now = T + t.offsets[i];
            last = Say(1, "n" + std::to_string(i));
        }
        ASSERT_FALSE(last.empty());
        EXPECT_EQ(last[0].kind, t.lastKind);
        if (t.lastNotice) {
            EXPECT_EQ(last[0].text, t.lastNotice);
        }
        EXPECT_EQ(last.back().kind, CRecordingServerSink::KICK);
    }
    EXPECT_TRUE(server->IsIDDenied(100));
}

TEST_F(ChatServerTest, GroupThresholdsOnOneMachineAndOneAddress) {
    struct Setup {
        const char* what;
        bool isPublic;
        DWORD machine;  // shared machine; 0 = none, one address
    } setups[] = {{"public, one machine", true, 42}, {"private, one address", false, 0}};
    for (const Setup& s : setups) {
        SCOPED_TRACE(s.what);
        server.reset(new CChatServer(&sink, nullptr));
        for (DWORD k = 1; k <= 11; ++k) Add(k, 100 + k, s.machine ? 10 + k : 0x0A000001, s.machine, 1, false);
        env.clock.Advance(5001);
        for (DWORD k = 1; k <= 11; ++k) Say(k, "first " + std::to_string(k), s.isPublic);
        env.clock.Advance(3000);
        std::vector<std::vector<Call>> got;
        for (DWORD k = 1; k <= 11; ++k) {
            env.clock.Advance(100);
            got.push_back(Say(k, "second " + std::to_string(k), s.isPublic));
        }
        for (int i = 0; i < 5; ++i) EXPECT_TRUE(Delivered(got[i])) << i;
        for (int i : {5, 6}) EXPECT_TRUE(OnlyNotice(got[i], "请爱护聊天环境!")) << i;
        for (int i : {7, 8}) {
            ASSERT_EQ(got[i].size(), 2u);
            EXPECT_EQ(got[i][0].text, "鉴于您的话太多,影响视听,所以暂时请出本聊天室!");
            EXPECT_EQ(got[i][1].kind, CRecordingServerSink::KICK);
        }
        ASSERT_EQ(got[9].size(), 3u);
        EXPECT_EQ(got[9][0].kind, CRecordingServerSink::IP_DENIED);
        EXPECT_EQ(got[9][1].text, "你的IP被封了");
        EXPECT_EQ(got[9][2].kind, CRecordingServerSink::KICK);
        // The eleventh leaves six lines: a warning again.
        EXPECT_TRUE(OnlyNotice(got[10], "请爱护聊天环境!"));
        EXPECT_EQ(server->GetTableSizes().kickIps, s.machine ? 2 : 1);
    }
}

TEST_F(ChatServerTest, FirstLinesAreNotCountedInTheGroup) {
    for (DWORD k = 1; k <= 6; ++k) Add(k, 100 + k, 7, 0, 1, false);
    env.clock.Advance(5001);
    for (DWORD k = 1; k <= 5; ++k) Say(k, "first", false);
    env.clock.Advance(3000);
    for (DWORD k = 1; k <= 4; ++k) EXPECT_TRUE(Delivered(Say(k, "counted", false)));
    EXPECT_TRUE(Delivered(Say(6, "first of six", false)));
    EXPECT_TRUE(Delivered(Say(5, "fifth counted", false)));
    EXPECT_TRUE(OnlyNotice(Say(1, "sixth counted", false), "请爱护聊天环境!"));
}

TEST_F(ChatServerTest, SixthSimilarLineGivesTwoNoticesZeroTargetFirst) {
    Add(1, 100, 1, 5);
    Say(1, "first");
    std::vector<std::vector<Call>> got;
    for (int i = 0; i < 7; ++i) {
        env.clock.Advance(11000);
        got.push_back(Say(1, SimilarLine(3, i)));
    }
    EXPECT_TRUE(Delivered(got[0]));
    for (int i = 1; i < 6; ++i) EXPECT_TRUE(OnlyNotice(got[i], "请不要重复发言!")) << i;
    const auto& sixth = got[6];
    ASSERT_EQ(sixth.size(), 3u);
    EXPECT_EQ(sixth[0].kind, CRecordingServerSink::NOTICE);
    EXPECT_EQ(sixth[0].text, "鉴于您的话影响视听,所以暂时请出本聊天室!");
    EXPECT_EQ(sixth[0].targetKind, 0);
    EXPECT_NE(sixth[0].target, &publicTarget);
    EXPECT_EQ(sixth[1].kind, CRecordingServerSink::KICK);
    EXPECT_EQ(sixth[2].text, "请不要重复发言!");
    EXPECT_EQ(sixth[2].target, &publicTarget);
    EXPECT_EQ(server->GetTableSizes().kickIds, 1);
}

// A host may write into the target it is handed: the similarity kick's
// public target is a zeroed buffer of the server's, every time.
TEST_F(ChatServerTest, HostMayWriteIntoTheSimilarityKicksTarget) {
    class CScribblingSink : public CRecordingServerSink {
    public:
        const ChatTarget* own = nullptr;
        int SendNotice(DWORD key, const char* text, const ChatTarget* target) override {
            CRecordingServerSink::SendNotice(key, text, target);
            if (target != own) std::memset(const_cast<ChatTarget*>(target), 0x5A, 1024);
            return 1;
        }
    } scribbler;
    scribbler.own = &publicTarget;
    server.reset(new CChatServer(&scribbler, nullptr));
    Add(1, 100, 1, 5);
    server->OnRecvChatMsg(1, &publicTarget, "first", 6);
    int kicks = 0;
    // The first of these lines is the one the others are similar to.
    for (int i = 0; i <= 12; ++i) {
        env.clock.Advance(11000);
        std::string line = SimilarLine(4, i);
        server->OnRecvChatMsg(1, &publicTarget, line.c_str(), static_cast<int>(line.size() + 1));
        for (const Call& c : scribbler.Take()) {
            if (c.kind != CRecordingServerSink::NOTICE || c.target == &publicTarget) continue;
            EXPECT_EQ(c.text, "鉴于您的话影响视听,所以暂时请出本聊天室!");
            EXPECT_EQ(c.targetKind, 0) << i;
            ++kicks;
        }
    }
    EXPECT_EQ(kicks, 2);  // the sixth and the twelfth similar line
}

TEST_F(ChatServerTest, RateWindowABansTheAddressAtTwentyFiveLongLines) {
    Add(1, 100, 0x0A000009, 5);
    Say(1, Line(100, 70));
    for (int i = 0; i < 24; ++i) {
        env.clock.Advance(2500);
        auto calls = Say(1, Line(i, 70));
        ASSERT_TRUE(Delivered(calls)) << i << " " << (calls.empty() ? "" : calls[0].text);
    }
    env.clock.Advance(2500);
    env.log.traces.clear();
    EXPECT_TRUE(Delivered(Say(1, Line(50, 70))));  // the counting line itself passes
    EXPECT_TRUE(env.log.Logged("封IP:" + std::to_string(0x0A000009)));
    EXPECT_EQ(server->GetTableSizes().ipTimes[0], 0);
    EXPECT_EQ(server->GetTableSizes().ipTimes[1], 1);
    env.clock.Advance(2500);
    EXPECT_TRUE(OnlyNotice(Say(1, Line(51, 70)), "您所在的IP暂时没有聊天权限!"));
}

// Windows B and C of an address and of a machine, each at its own limits:
// which window banned shows in the record it dropped.  Window A bans at 25
// long lines within 3 minutes, B at 50 long lines or at 70 lines (machine:
// 60) within 3 minutes, C at 70 long lines or at 110 lines (machine: 90)
// within 5 minutes; a window that bans leaves the later ones untouched.
TEST_F(ChatServerTest, RateWindowsBAndCBanAtTheirThresholds) {
    struct Kind {
        const char* what;
        bool machine;
        int bLines, cLines;
    } kinds[] = {{"address", false, 70, 110}, {"machine", true, 60, 90}};
    const DWORD ip = 0x0A000042;
    const MachineID m{0, 7, 8, 9};
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.what);
        auto fresh = [&] { server.reset(new CChatServer(&sink, nullptr)); };
        auto lines = [&](int n, bool isLong) {
            for (int i = 0; i < n; ++i) {
                if (k.machine)
                    server->AddMachineTimesRecord(m, isLong);
                else
                    server->AddIpTimesRecord(ip, isLong);
            }
        };
        // Records held by windows A, B and C, and whether the key is banned.
        auto state = [&] {
            CChatServer::TableSizes t = server->GetTableSizes();
            const int* w = k.machine ? t.machineTimes : t.ipTimes;
            bool banned = k.machine ? server->IsMachineDenied(&m) : server->IsIPDenied(ip);
            return std::to_string(w[0]) + std::to_string(w[1]) + std::to_string(w[2]) + (banned ? " banned" : "");
        };

        // B by lines: short lines count in every window, B reaches its limit.
        fresh();
        lines(k.bLines - 1, false);
        EXPECT_EQ(state(), "111");
        lines(1, false);
        EXPECT_EQ(state(), "101 banned");

        // C by lines: B starts again after its 3 minutes, C goes on.
        fresh();
        lines(k.bLines - 1, false);
        env.clock.Advance(180000);
        lines(k.cLines - k.bLines, false);
        EXPECT_EQ(state(), "111");
        lines(1, false);
        EXPECT_EQ(state(), "110 banned");

        // B by long lines: A bans at every 25th of its own count, and the
        // line that does is not counted in B.
        fresh();
        lines(24, true);
        EXPECT_EQ(state(), "111");
        lines(1, true);
        EXPECT_EQ(state(), "011 banned");
        lines(24 + 1 + 1, true);  // A 24 then 25 (bans again), B 48, then A 1, B 49
        EXPECT_EQ(state(), "111 banned");
        lines(1, true);
        EXPECT_EQ(state(), "101 banned");

        // C by long lines: A's bans and B's fresh start keep both below
        // their limits while C counts to 70 within its 5 minutes.
        fresh();
        lines(24, true);                 // A 24, B 24, C 24
        env.clock.Advance(179000);
        lines(1, true);                  // A bans
        env.clock.Advance(1000);
        lines(24, true);                 // B starts again: A 24, B 24, C 48
        env.clock.Advance(119000);
        lines(1, true);                  // A bans
        lines(21, true);                 // A 21, B 45, C 69
        EXPECT_EQ(state(), "111 banned");
        lines(1, true);
        EXPECT_EQ(state(), "110 banned");
    }
}

// Lines of two machines on one address count together in the address's
// window B: its 70th line bans the address, though neither machine nor any
// other window reaches a limit.
TEST_F(ChatServerTest, RateWindowBBansAnAddressOfTwoMachinesAtSeventyLines) {
    const DWORD ip = 0x0A000077;
    Add(1, 101, ip, 5, 1, false);
    Add(2, 102, ip, 6);
    Say(1, "first");
    Say(2, "first");
    for (int i = 0; i < 69; ++i) {
        env.clock.Advance(2500);
        ASSERT_TRUE(Delivered(Say(1 + i % 2, Line(i, 30)))) << i;
    }
    env.clock.Advance(2500);
    env.log.traces.clear();
    EXPECT_TRUE(Delivered(Say(2, Line(69, 30))));
    EXPECT_TRUE(env.log.Logged("封IP:" + std::to_string(ip)));
    EXPECT_EQ(server->GetTableSizes().ipTimes[1], 0);
    EXPECT_EQ(server->GetTableSizes().deniedMachines, 0);
    env.clock.Advance(2500);
    EXPECT_TRUE(OnlyNotice(Say(1, Line(70, 30)), "您所在的IP暂时没有聊天权限!"));
}

TEST_F(ChatServerTest, RemoveUserInsideKickUser) {
    sink.onKick = [this](DWORD key) { server->RemoveUser(key); };
    filter.AddWord("kickme", FILTER_KICK);

    // The filter's kick: the line is still judged and delivered.
    Add(1, 100, 1, 5);
    Say(1, "first");
    env.clock.Advance(20000);
    auto calls = Say(1, "kickme");
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[2].kind, CRecordingServerSink::MSG);
    EXPECT_EQ(server->FindUser(1), nullptr);

    // The similarity kick removes the user in the middle of the check.
    Add(2, 200, 2, 6);
    Say(2, "first");
    for (int i = 0; i < 7; ++i) {
        env.clock.Advance(11000);
        calls = Say(2, SimilarLine(9, i));
    }
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[1].kind, CRecordingServerSink::KICK);
    EXPECT_EQ(calls[2].text, "请不要重复发言!");
    EXPECT_EQ(server->FindUser(2), nullptr);
    EXPECT_EQ(server->GetTableSizes().kickIds, 2);  // users 1 and 2
}

// Each verdict that kicks acts in full when the host removes the user inside
// the verdict's KickUser: the notices, the kick, the ban or the kick counters.
// (Earlier lines may kick too; the host keeps the user for those.)
TEST_F(ChatServerTest, VerdictsActWhenTheHostRemovesTheUserInsideKickUser) {
    using K = CRecordingServerSink::Kind;
    const std::string tooMany = "鉴于您的话太多,影响视听,所以暂时请出本聊天室!";
    struct Case {
        const char* what;
        int verdict;
    } cases[] = {{"kick", 3}, {"id ban", 4}, {"address ban", 5}, {"group kick", 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.reset(new CChatServer(&sink, nullptr));
        bool removeOnKick = false;
        sink.onKick = [this, &removeOnKick](DWORD key) {
            if (removeOnKick) server->RemoveUser(key);
        };
        std::vector<Call> last;
        DWORD key = 0;
        if (c.verdict == 3 || c.verdict == 4) {
            // The user's own lines within 10 s (see OwnHistoryKicksAndBans).
            const std::vector<DWORD> offsets =
                c.verdict == 3 ? std::vector<DWORD>{0, 1000, 9000, 9100, 9200, 9300, 9500}
                               : std::vector<DWORD>{0, 600, 1200, 1800, 9850, 9875, 9900, 9925, 9950};
            key = 1;
            Add(key, 100, 0x0A000001, 5);
            Say(key, "first");
            env.clock.Advance(20000);
            DWORD t = env.clock.now;
            for (size_t i = 0; i < offsets.size(); ++i) {
                env.clock.now = t + offsets[i];
                removeOnKick = i + 1 == offsets.size();
                last = Say(key, "n" + std::to_string(i));
            }
        } else {
            // Users on one machine, 100 ms apart (see GroupThresholds...).
            for (DWORD k = 1; k <= 10; ++k) Add(k, 100 + k, 0x0A000001, 42, 1, false);
            env.clock.Advance(5001);
            for (DWORD k = 1; k <= 10; ++k) Say(k, "first " + std::to_string(k));
            env.clock.Advance(3000);
            key = c.verdict == 8 ? 8 : 10;
            for (DWORD k = 1; k <= key; ++k) {
                env.clock.Advance(100);
                removeOnKick = k == key;
                last = Say(k, "second " + std::to_string(k));
            }
        }
        EXPECT_EQ(server->FindUser(key), nullptr);
        CChatServer::TableSizes t = server->GetTableSizes();
        switch (c.verdict) {
        case 3:
        case 8:
            ASSERT_EQ(last.size(), 2u);
            EXPECT_EQ(last[0].text, tooMany);
            EXPECT_EQ(last[1].kind, K::KICK);
            EXPECT_EQ(last[1].key, key);
            EXPECT_EQ(t.kickIds, c.verdict == 3 ? 1 : 0);
            EXPECT_EQ(t.kickIps, 1);
            EXPECT_FALSE(server->IsIPDenied(0x0A000001));
            break;
        case 4:
            ASSERT_EQ(last.size(), 3u);
            EXPECT_EQ(last[0].kind, K::ID_DENIED);
            EXPECT_EQ(last[0].key, 100u);
            EXPECT_EQ(last[1].text, "你的id被封了");
            EXPECT_EQ(last[2].kind, K::KICK);
            EXPECT_TRUE(server->IsIDDenied(100));
            break;
        case 5:
            ASSERT_EQ(last.size(), 3u);
            EXPECT_EQ(last[0].kind, K::IP_DENIED);
            EXPECT_EQ(last[0].key, 0x0A000001u);
            EXPECT_EQ(last[1].text, "你的IP被封了");
            EXPECT_EQ(last[2].kind, K::KICK);
            EXPECT_TRUE(server->IsIPDenied(0x0A000001));
            break;
        }
        sink.onKick = nullptr;
    }
}

TEST_F(ChatServerTest, UsersAndRecords) {
    // A record made by SetUserInfo answers to its key, may chat, entered at 0.
    BYTE info[80] = {1};
    server->SetUserInfo(7, info);
    const CChatUserRecord* rec = server->FindUser(7);
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->key, 7u);
    EXPECT_EQ(rec->canChat, 1);
    EXPECT_EQ(rec->enterTime, 0u);
    EXPECT_EQ(rec->info[0], 1);

    // AddUser again resets history and enter time; NULL arguments are empty.
    Add(1, 100, 1, 5);
    Say(1, "first");
    EXPECT_EQ(server->FindUser(1)->history.count, 1);
    server->AddUser(1, 100, nullptr, 1, nullptr, nullptr, 1);
    EXPECT_EQ(server->FindUser(1)->history.count, 0);
    EXPECT_EQ(server->FindUser(1)->enterTime, env.clock.now);
    EXPECT_STREQ(server->FindUser(1)->name, "");
    EXPECT_TRUE(server->FindUser(1)->machine.IsZero());

    std::string longName(40, 'n');
    server->AddUser(2, 1, longName.c_str(), 1, nullptr, nullptr, 1);
    EXPECT_EQ(std::string(server->FindUser(2)->name), std::string(31, 'n'));
    server->AddSimilarRecord(1);
    server->RemoveUser(2);
    EXPECT_EQ(server->FindUser(2), nullptr);
    EXPECT_EQ(server->GetTableSizes().similar, 0);
    server->RemoveUser(2);  // not registered: nothing
}

TEST_F(ChatServerTest, NoSinkDropsTheLine) {
    CChatServer lonely(nullptr, nullptr);
    lonely.OnRecvChatMsg(1, &publicTarget, "x", 2);
    EXPECT_TRUE(env.log.Logged("\ncritial error in CChatServer::OnRecvChatMsg()---m_pSink == NULL\n"));
}

// 400 addresses and 400 machines do not start a clean-up; a new one arriving
// while 400 are held drops the 50 least recently active first. After all 400
// spoke in turn the first 50 spoke again, so those that go are 51 to 100.
TEST_F(ChatServerTest, HistoryCleanUpKeepsTheMostRecentlyActive) {
    auto ip = [](DWORD k) { return 0x0B000000 + k; };
    auto machine = [](DWORD k) { return MachineID{0, k, 2, 3}; };   // as Add makes them
    for (DWORD k = 1; k <= 401; ++k) Add(k, k, ip(k), k, 1, false);
    env.clock.Advance(5001);
    for (DWORD k = 1; k <= 401; ++k) Say(k, "first", false);   // not counted
    env.clock.Advance(3000);
    for (DWORD k = 1; k <= 400; ++k) Say(k, "second", false);
    env.clock.Advance(3000);
    for (DWORD k = 1; k <= 50; ++k) Say(k, "third", false);
    EXPECT_EQ(server->GetTableSizes().ipHistories, 400);
    EXPECT_EQ(server->GetTableSizes().machineHistories, 400);
    Say(401, "second", false);
    EXPECT_EQ(server->GetTableSizes().ipHistories, 351);
    EXPECT_EQ(server->GetTableSizes().machineHistories, 351);
    for (DWORD k = 1; k <= 401; ++k) {
        const bool kept = k < 51 || k > 100;
        EXPECT_EQ(server->FindIpHistory(ip(k)) != nullptr, kept) << "address " << k;
        EXPECT_EQ(server->FindMachineHistory(machine(k)) != nullptr, kept) << "machine " << k;
    }
    server->CleanIpRecord();
    EXPECT_TRUE(env.log.Logged("CleanIpRecord Warning -- not enough records,nRecordCount = 351"));
}

// A ban list that reaches 400 keys loses the bans that are over, and only
// those; below 400 nothing is swept.
TEST_F(ChatServerTest, ABanListOf400IsSweptOfEndedBans) {
    auto m = [](DWORD k) { return MachineID{0, k, 1, 1}; };
    const struct {
        const char* what;
        std::function<void(CChatServer&, DWORD, DWORD)> ban;
        std::function<BOOL(CChatServer&, DWORD)> banned;
        std::function<int(const CChatServer::TableSizes&)> count;
    } kinds[] = {
        {"user ids", [](CChatServer& s, DWORD k, DWORD ms) { s.SetDeniedID(k, ms, 1); },
         [](CChatServer& s, DWORD k) { return s.IsIDDenied(k); }, [](const CChatServer::TableSizes& t) { return t.deniedIds; }},
        {"addresses", [](CChatServer& s, DWORD k, DWORD ms) { s.SetDeniedIP(k, ms, 1); },
         [](CChatServer& s, DWORD k) { return s.IsIPDenied(k); }, [](const CChatServer::TableSizes& t) { return t.deniedIps; }},
        {"machines",
         [m](CChatServer& s, DWORD k, DWORD ms) {
             MachineID id = m(k);
             s.AddDeniedMachine(&id, ms);
         },
         [m](CChatServer& s, DWORD k) {
             MachineID id = m(k);
             return s.IsMachineDenied(&id);
         },
         [](const CChatServer::TableSizes& t) { return t.deniedMachines; }},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.what);
        server.reset(new CChatServer(&sink, nullptr));
        for (DWORD k = 1; k <= 200; ++k) kind.ban(*server, k, 1000);
        for (DWORD k = 201; k <= 399; ++k) kind.ban(*server, k, 600000);
        env.clock.Advance(2000);   // the first 200 are over
        EXPECT_EQ(kind.count(server->GetTableSizes()), 399);
        kind.ban(*server, 400, 600000);
        EXPECT_EQ(kind.count(server->GetTableSizes()), 200);
        for (DWORD k = 201; k <= 400; ++k) EXPECT_TRUE(kind.banned(*server, k)) << k;
        EXPECT_EQ(kind.count(server->GetTableSizes()), 200);
    }
}

TEST_F(ChatServerTest, MarkupIsConvertedUnderTheSendersRights) {
    BYTE all[80] = {0xFF, 0xFF, 0xFF, 0xFF};
    BYTE onlyBold[80] = {0x04};
    MachineID m{0, 1, 2, 3};
    server->AddUser(1, 100, "a", 1, all, &m, 1);
    server->AddUser(2, 200, "b", 2, onlyBold, &m, 1);
    env.clock.Advance(6000);
    auto calls = Say(1, "[b]hi[/b] [i]x[/i] &sfst;b&sfed;", false);
    ASSERT_TRUE(Delivered(calls));
    EXPECT_EQ(calls[0].text, "<b>hi</b> <i>x</i> [b]");
    calls = Say(2, "[b]hi[/b] [i]x[/i]", false);
    ASSERT_TRUE(Delivered(calls));
    EXPECT_EQ(calls[0].text, "<b>hi</b> [i]x[/i]");
    // New rights through SetUserInfo take effect on the next line.
    server->SetUserInfo(2, all);
    env.clock.Advance(3000);
    calls = Say(2, "[i]x[/i]", false);
    ASSERT_TRUE(Delivered(calls));
    EXPECT_EQ(calls[0].text, "<i>x</i>");
}
