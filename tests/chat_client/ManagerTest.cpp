/*
 * Tests the manager that stands between the host and the channels. Packets built as bytes go into
 * OnReceive, which drops them with a trace or turns them into HTML for the public view or for the
 * private channel whose member set the packet names. Private channels are found by that set and
 * made when absent, so most private tests check which channel or window a line reached. The last
 * tests also run typed lines through a real CChatServer first and judge the HTML that is finally
 * shown. The fixture releases the manager, which releases the channels it still holds.
 */
#include "CChatServer.h"
#include "ChatChannelManager.h"
#include "ChatServerFakes.h"
#include "ChatServerWorkload.h"
#include "ChatEncoding.h"
#include "ChatString.h"
#include "ClientTestSupport.h"
#include "EffectRegistry.h"
#include "GbkText.h"
#include "HtmlExport.h"
#include "HtmlOracle.h"
#include "LoneLeadLines.h"
#include "PacketBytes.h"

#include <cstdlib>

namespace {

// The target -1 is everyone. An empty ids list addresses the public channel; otherwise ids is the
// member set of a private one.
std::vector<BYTE> Packet(int type, int from, int to, std::vector<int> ids, const std::string& text) {
    return PacketBytes(type, from, to, ids, text);
}

const char kTomLink[] =
    "<a style = 'text-decoration:none' href = 'chatsink://user:1007'><font color = '#ffffff' "
    "style='font-size:9pt'>tom</font></a>";
const char kAnnLink[] =
    "<a style = 'text-decoration:none' href = 'chatsink://user:1008'><font color = '#ffffff' "
    "style='font-size:9pt'>ann</font></a>";

class ManagerTest : public ClientTest {
protected:
    ManagerTest() {
        sink.users[7] = {"tom", 1007};
        sink.users[8] = {"ann", 1008};
        sink.users[3] = {"me", 1003};
        manager = new CChatChannelManager(&sink, "D");
    }
    ~ManagerTest() override {
        // A test that releases the manager itself sets the pointer to null, so it is not released
        // twice.
        if (manager) manager->Release();
    }
    void Local(int id = 3, const char* name = "me", DWORD rights = 0) {
        std::vector<BYTE> info = InfoWithRights(rights);
        manager->SetLocalUser(id, name, info.data(), 5);
    }
    void Receive(const std::vector<BYTE>& p) {
        manager->OnReceive(reinterpret_cast<const ChatPacket*>(p.data()), static_cast<int>(p.size()));
    }

    CChatChannelManager* manager = nullptr;
    // Made by the tests that need it and not released by the fixture: the manager holds it and
    // lets it go.
    IChatChannel* pub = nullptr;
};

// The manager's channel of a set (made when absent); existed tells which.
CChatChannel* Find(CChatChannelManager* m, std::initializer_list<int> ids, bool* existed) {
    CChatChannel* c = nullptr;
    *existed = m->FindOrCreateChannel(MakeMemberSet(ids), &c) != 0;
    return c;
}

TEST_F(ManagerTest, PublicAndPrivateLines) {
    Local();
    pub = manager->CreatePublicChannel(&view);
    Receive(Packet(CHAT_MSG, 7, -1, {}, "hi"));
    Receive(Packet(CHAT_MSG, 7, 8, {}, "hi"));
    ASSERT_EQ(view.lines.size(), 2u);
    EXPECT_EQ(view.lines[0].html, std::string(kTomLink) + "<font color = '#000000'> 说:</font>hi <br>");
    EXPECT_EQ(view.lines[1].html, std::string(kTomLink) + "<font color = '#000000'> 对 </font>" + kAnnLink +
                                      "<font color = '#000000'> 说:</font>hi <br>");
    // The line brings its own <br>, so the view is told not to add one.
    EXPECT_FALSE(view.lines[0].addBr);

    // The time in a private header has no leading zeros: 9, 5 and 3 give [9:5:3].
    env.clock.hour = 9, env.clock.minute = 5, env.clock.second = 3;
    Receive(Packet(CHAT_MSG, 7, -1, {3, 7}, "hi"));
    ASSERT_EQ(windows.windows.size(), 1u);
    EXPECT_EQ(windows.windows[0]->lines,
              std::vector<std::string>{"<font style='font-size:9pt' color = white>[9:5:3] tom<br></font>hi <br>"});
    EXPECT_EQ(windows.windows[0]->shows, 1);
}

TEST_F(ManagerTest, HighlightAndColours) {
    Local();
    pub = manager->CreatePublicChannel(&view);
    Receive(Packet(CHAT_MSG, 3, -1, {}, "x"));
    // The local user's name gets a colour of its own, yellow by default, where other names are
    // white.
    EXPECT_NE(view.lines.back().html.find("<font color = '#ffff00' style='font-size:9pt'>me</font>"),
              std::string::npos);
    sink.highlighted = {7};
    // The order is ordinary names, text, highlighted names. The values are COLORREFs, so 0x0000FF
    // is red for ann and 0xFF0000 is blue for the highlighted tom.
    manager->SetColors(0x0000FF, 0x00FF00, 0xFF0000);
    Receive(Packet(CHAT_MSG, 8, 7, {}, "x"));
    const std::string& html = view.lines.back().html;
    EXPECT_NE(html.find("<font color = '#ff0000' style='font-size:9pt'>ann</font>"), std::string::npos);
    EXPECT_NE(html.find("<font color = '#0000ff' style='font-size:9pt'>tom</font>"), std::string::npos);
    EXPECT_NE(html.find("<font color = '#00ff00'> 说:</font>"), std::string::npos);
}

TEST_F(ManagerTest, LineBreaksAndHiddenSenders) {
    Local();
    pub = manager->CreatePublicChannel(&view);
    // A public line is kept on one row by taking out the breaks inside it; a private line keeps
    // them.
    Receive(Packet(CHAT_MSG, 7, -1, {}, "a<br>b"));
    EXPECT_EQ(view.lines.back().html, std::string(kTomLink) + "<font color = '#000000'> 说:</font>ab <br>");
    Receive(Packet(CHAT_MSG, 7, -1, {3, 7}, "a<br>b"));
    EXPECT_NE(windows.windows[0]->lines.back().find("a<br>b <br>"), std::string::npos);
    sink.hidden = {7};
    size_t before = view.lines.size();
    // A hidden sender's actions are dropped as well as his messages.
    Receive(Packet(CHAT_MSG, 7, -1, {}, "x"));
    Receive(Packet(CHAT_ACTION, 7, -1, {}, "x"));
    EXPECT_EQ(view.lines.size(), before);
}

TEST_F(ManagerTest, OnlyLinesOfOthersPopThePrivateWindowUp) {
    Local();
    // Here the sender's id decides, not his name: user 9 is also called "me" and still pops the
    // window up. The channel alone, given only HTML, could not tell the two apart.
    sink.users[9] = {"me", 1009};  // another user of the local user's name
    struct Case {
        int type;
        int from;
        bool pops;
    } cases[] = {
        {CHAT_MSG, 3, false},   {CHAT_ACTION, 3, false}, {CHAT_NOTICE, 3, false},
        {CHAT_MSG, 7, true},    {CHAT_ACTION, 7, true},  {CHAT_NOTICE, 7, true},
        {CHAT_MSG, 9, true},
    };
    int peer = 20;
    for (const Case& c : cases) {
        // A new peer for each case gives a new set, 21 to 27, and so a fresh window whose show
        // count starts at 0.
        ++peer;
        Receive(Packet(c.type, c.from, -1, {3, peer}, "hi"));
        bool existed;
        CChatChannel* channel = Find(manager, {3, peer}, &existed);
        // The channel must already exist: the packet created it, not this lookup.
        ASSERT_TRUE(existed);
        CFakePrivateWindow* w = windows.WindowOf(channel);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->lines.size(), 1u);
        EXPECT_EQ(w->shows, c.pops ? 1 : 0) << "type " << c.type << " from " << c.from;
    }
}

TEST_F(ManagerTest, PrivateChannelsByMemberSet) {
    Local();
    bool existed;
    // The order of the ids does not matter: {7, 3} and {3, 7} are one key, while {3, 7, 9} is
    // another channel with its own window.
    CChatChannel* a = Find(manager, {7, 3}, &existed);
    EXPECT_FALSE(existed);
    Receive(Packet(CHAT_MSG, 7, -1, {3, 7}, "x"));
    EXPECT_EQ(windows.WindowOf(a)->lines.size(), 1u);
    Receive(Packet(CHAT_MSG, 7, -1, {3, 7, 9}, "x"));
    EXPECT_EQ(windows.windows.size(), 2u);
    EXPECT_EQ(Find(manager, {3, 7}, &existed), a);
    EXPECT_TRUE(existed);
}

TEST_F(ManagerTest, JoinAndLeaveReKeyTheChannel) {
    Local();
    bool existed;
    CChatChannel* a = Find(manager, {3, 7}, &existed);
    // Both packets name the set as it was before the change. A join carries the new member as
    // target, 9 here; a leave below carries the departing member, 7, as sender.
    Receive(Packet(CHAT_JOIN, 0, 9, {3, 7}, ""));
    EXPECT_TRUE(MemberSetEqual(a->Members(), MakeMemberSet({3, 7, 9})));
    // The line is addressed to the new set and must reach the same channel. If the key had stayed
    // {3, 7}, a second channel and window would appear.
    Receive(Packet(CHAT_MSG, 7, -1, {9, 7, 3}, "x"));
    ASSERT_NE(windows.WindowOf(a), nullptr);
    EXPECT_EQ(windows.WindowOf(a)->lines.size(), 1u);
    EXPECT_EQ(windows.windows.size(), 1u);

    Receive(Packet(CHAT_LEAVE, 7, -1, {3, 7, 9}, ""));
    EXPECT_TRUE(MemberSetEqual(a->Members(), MakeMemberSet({9, 3})));
    EXPECT_EQ(Find(manager, {3, 9}, &existed), a);
    EXPECT_TRUE(existed);
    // A set no channel has is ignored.
    Receive(Packet(CHAT_JOIN, 0, 4, {3, 8}, ""));
    // This lookup has to create the channel, which shows that the join did not.
    EXPECT_EQ(Find(manager, {3, 8}, &existed) != nullptr, true);
    EXPECT_FALSE(existed);
}

// Adding 9 to the small channel would give it the key of the big one. Two channels under one key
// could not both be found, so the join leaves both keys alone and logs it.
TEST_F(ManagerTest, JoinOntoAnExistingSetKeepsTheOldKey) {
    Local();
    bool existed;
    CChatChannel* small = Find(manager, {3, 7}, &existed);
    CChatChannel* big = Find(manager, {3, 7, 9}, &existed);
    Receive(Packet(CHAT_JOIN, 0, 9, {3, 7}, ""));
    EXPECT_TRUE(env.log.Logged("CChatChannelManager::OnReceive() member set already in use; key kept"));
    EXPECT_EQ(Find(manager, {3, 7}, &existed), small);
    EXPECT_EQ(Find(manager, {3, 7, 9}, &existed), big);
    // Both channels still belong to the manager and are released once each.
}

TEST_F(ManagerTest, NoticesInfoAndServerHtml) {
    Local();
    pub = manager->CreatePublicChannel(&view);
    Receive(Packet(CHAT_NOTICE, 0, -1, {}, "<b>x</b>"));
    // A notice is text, so its tags are escaped, while CHAT_HTML below is shown exactly as it
    // came.
    EXPECT_EQ(view.lines.back().html, "<font color = red>&lt;b&gt;x&lt;/b&gt;</font><br>");
    Receive(Packet(CHAT_NOTICE, 0, -1, {3, 7}, "n"));
    EXPECT_EQ(windows.windows.size(), 1u);
    Receive(Packet(CHAT_HTML, 0, -1, {}, "<b>server</b>"));
    EXPECT_EQ(view.lines.back().html, "<b>server</b>");

    bool existed;
    CChatChannel* priv = Find(manager, {3, 7}, &existed);
    std::vector<BYTE> info = Packet(CHAT_INFO, 0, 0, {}, "");
    // An information packet has its block right after the 16-byte header, so the member count that
    // Packet adds is cut off first.
    info.resize(16);
    std::vector<BYTE> block = InfoWithRights(0xFFFFF);
    info.insert(info.end(), block.begin(), block.end());
    Receive(info);
    // The rights reach the private and the public channel from one packet that names neither.
    EXPECT_EQ(priv->Rights().words[0], 0xFFFFFu);
    EXPECT_EQ(static_cast<CChatChannel*>(pub)->Rights().words[0], 0xFFFFFu);
    for (int type : {4, 5, 8, 10, 200}) Receive(Packet(type, 7, -1, {}, "x"));
    // One notice and one HTML line: the private notice went to its window, and the five other
    // types add nothing.
    EXPECT_EQ(view.lines.size(), 2u);
}

TEST_F(ManagerTest, LocalDirectory) {
    SetChatDataDir("C:\\data");
    Local();
    pub = manager->CreatePublicChannel(&view);
    Receive(Packet(CHAT_HTML, 0, -1, {}, "<img src='file://%local_directory%/images/1.gif'>"));
    EXPECT_EQ(view.lines.back().html, "<img src='file://C:\\data/images/1.gif'>");
    // When replacing them all would reach 8000 bytes, none is replaced.
    SetChatDataDir(std::string(40, 'd').c_str());
    std::string many;
    for (int i = 0; i < 200; ++i) many += "%local_directory%";
    Receive(Packet(CHAT_HTML, 0, -1, {}, many));
    EXPECT_EQ(view.lines.back().html, many);
}

TEST_F(ManagerTest, LongestActionLineStaysBounded) {
    // 172 replacements of 17 bytes by 40 grow a 4,043-byte text to 7,999 bytes.
    SetChatDataDir(std::string(40, 'd').c_str());
    Local();
    pub = manager->CreatePublicChannel(&view);
    std::string text;
    // 172 * 17 = 2924 bytes of placeholders leave 1119 for the filler; after replacement 172 * 40
    // + 1119 = 7999, one below the limit.
    for (int i = 0; i < 172; ++i) text += "%local_directory%";
    text += std::string(4043 - text.size(), 'x');
    Receive(Packet(CHAT_ACTION, 7, -1, {}, text));
    ASSERT_EQ(view.lines.size(), 1u);
    EXPECT_LE(view.lines[0].html.size(), 7999u);
    // A line cut to its bound must still end in a whole <br>.
    EXPECT_EQ(view.lines[0].html.compare(view.lines[0].html.size() - 4, 4, "<br>"), 0);
    // The private packet carries two ids of 4 bytes, so its text is 8 bytes shorter to keep the
    // packet as long as the public one.
    Receive(Packet(CHAT_MSG, 7, -1, {3, 7}, text.substr(0, text.size() - 8)));
    Receive(Packet(CHAT_MSG, 7, -1, {}, text));
    ASSERT_EQ(windows.windows.size(), 1u);
    EXPECT_LE(windows.windows[0]->lines.back().size(), 3999u);
    EXPECT_LE(view.lines.back().html.size(), 4004u);
}

TEST_F(ManagerTest, PrivateLinesWithoutTheLocalUserAreDropped) {
    Receive(Packet(CHAT_MSG, 7, -1, {3, 7}, "early"));  // before SetLocalUser
    Local();
    Receive(Packet(CHAT_MSG, 7, -1, {7, 8}, "not mine"));
    Receive(Packet(CHAT_ACTION, 7, -1, {7, 8}, "not mine"));
    Receive(Packet(CHAT_NOTICE, 7, -1, {7, 8}, "not mine"));
    EXPECT_TRUE(windows.windows.empty());
    // One line came before the local user was known, and three name a set without id 3. Each
    // leaves its own log line and makes no window.
    EXPECT_EQ(env.log.CountOf("CChatChannelManager::OnReceive() private line without the local user dropped"), 4);
}

TEST_F(ManagerTest, MalformedPacketsAreDroppedWithALogLine) {
    Local();
    pub = manager->CreatePublicChannel(&view);
    // The same member twice makes the set invalid. The second packet is dropped for its 5000 bytes
    // of text.
    std::vector<BYTE> bad = Packet(CHAT_MSG, 7, -1, {3, 3}, "x");
    Receive(bad);
    std::vector<BYTE> huge = Packet(CHAT_HTML, 7, -1, {}, std::string(5000, 'x'));
    Receive(huge);
    EXPECT_TRUE(view.lines.empty());
    EXPECT_EQ(env.log.traces.size(), 2u);
}

TEST_F(ManagerTest, ChannelsReleasedByTheHostAreForgotten) {
    Local();
    IChatChannel* priv = manager->OpenPrivateChannel(7);
    ASSERT_NE(priv, nullptr);
    EXPECT_EQ(windows.windows[0]->shows, 1);
    // Opening the conversation again gives the same channel, not a second one.
    EXPECT_EQ(manager->OpenPrivateChannel(7), priv);
    // The manager has to hear of this release. If it kept the pointer, the next line for {3, 7}
    // would go to a channel that is gone.
    priv->Release();
    Receive(Packet(CHAT_MSG, 7, -1, {3, 7}, "x"));  // a new channel for the set
    EXPECT_EQ(windows.windows.size(), 2u);
    pub = manager->CreatePublicChannel(&view);
    // After this release pub must not be used; public lines then have nowhere to go and are
    // dropped without harm to the private channel.
    pub->Release();
    Receive(Packet(CHAT_MSG, 7, -1, {}, "dropped"));
    EXPECT_TRUE(view.lines.empty());
    manager->Release();  // releases the one channel it still holds
    manager = nullptr;
    // One window went with the host's release and one with the manager's.
    EXPECT_EQ(windows.windowsDestroyed, 2);
}

TEST_F(ManagerTest, LocalUserReachesEveryChannel) {
    // Both channels are made before the local user is set, so they can get the rights only if
    // SetLocalUser passes them on to existing channels.
    bool existed;
    CChatChannel* a = Find(manager, {3, 7}, &existed);
    pub = manager->CreatePublicChannel(&view);
    Local(3, "me", 0x4);
    manager->RemoveMember(7);
    EXPECT_FALSE(MemberSetHas(a->Members(), 7));
    EXPECT_EQ(a->Rights().words[0], 0x4u);
    // Names a host gives beyond 31 bytes end there.
    sink.users[9] = {std::string(40, 'n'), 1009};
    Receive(Packet(CHAT_MSG, 9, -1, {}, "x"));
    EXPECT_NE(view.lines.back().html.find(">" + std::string(31, 'n') + "</font>"), std::string::npos);
    EXPECT_EQ(view.lines.back().html.find(std::string(32, 'n')), std::string::npos);
}

TEST_F(ManagerTest, NamesWithMarkupCharactersAreEscaped) {
    Local();
    pub = manager->CreatePublicChannel(&view);
    // All five characters with a meaning in HTML are in the name, and both forms of the line must
    // escape them: the link in public and the header in private.
    sink.users[7] = {"a<b>'&\"", 1007};
    Receive(Packet(CHAT_MSG, 7, -1, {}, "x"));
    EXPECT_NE(view.lines.back().html.find("style='font-size:9pt'>a&lt;b&gt;&#39;&amp;&quot;</font></a>"),
              std::string::npos)
        << view.lines.back().html;
    Receive(Packet(CHAT_MSG, 7, -1, {3, 7}, "x"));
    ASSERT_EQ(windows.windows.size(), 1u);
    EXPECT_EQ(windows.windows[0]->lines.back(),
              "<font style='font-size:9pt' color = white>[0:0:0] a&lt;b&gt;&#39;&amp;&quot;<br></font>x <br>");
}

// Hostile lines through the policy server, its HTML handed on in packets
// with hostile names and shown with hostile data folders: every line shown
// must be the library's own HTML.
TEST_F(ManagerTest, InjectionTable) {
    std::vector<std::string> lines = {
        "<script>alert(1)</script>",
        "[color=red onmouseover=alert(1)]x[/color]",
        "[color=#ff0000' onclick='x]y[/color]",
        Gbk("[超链接=javascript:alert(1)]go[/超链接]"),
        Gbk("[超链接=x' onmouseover='alert(1)]go[/超链接]"),
        "[img]x' onerror='alert(1)[/img]",
        "[img]javascript:alert(1)[/img]",
        "[img]3.gif[/img] [emotion=/x]hi[/emotion]",
        "[FLASH]javascript:alert(1)[/FLASH]",
        "\x81<img src=x onerror=alert(1)>",
        "[b][i]<b>[/i][/b]",
        "&sfst;b&sfed;<i>",
        "[emotion=/hug <b>][size=2][color = '#ffff00']me[/color][/size][/emotion]",
        "%local_directory%' onerror='x",
        "x %local_directory%",
    };
    for (const std::string& line : LoneLeadLines()) lines.push_back(line);
    // A user name in a profile path may hold a quote; a folder may end in a
    // lead byte.
    const char* const folders[] = {"D", "C:\\Users\\O'Brien\\Chat", "C:\\a\"b<c>&d", "C:\\\xB0"};
    const std::string names[] = {"<script>", "a' onclick='x", "\"><img src=x>", "\x81<b>", "%local_directory%",
                                 "ab" + std::string(40, '\xB0'), "\xB0"};
    // The lines take the full way: the server turns markup into HTML, and the manager adds names,
    // colours and the folder around it.
    CRecordingServerSink serverSink;
    CChatServer server(&serverSink, nullptr);
    AddUserWithAllRights(server, 1, 7, "u");
    env.clock.Advance(6000);
    ChatTarget room = {};

    Local(3, "<me>");
    pub = manager->CreatePublicChannel(&view);
    std::vector<std::string> delivered;
    for (const std::string& line : lines) {
        // The pause before each line keeps it clear of the server's limits on frequent talk, since
        // a refusal would give another kind of call.
        env.clock.Advance(11000);
        server.OnRecvChatMsg(1, &room, line.c_str(), static_cast<int>(line.size() + 1));
        for (const auto& call : serverSink.Take()) {
            ASSERT_EQ(call.kind, CRecordingServerSink::MSG) << line;
            delivered.push_back(call.text);
        }
    }
    // One delivery for each line is needed below, where delivered[k] and lines[k] must belong
    // together.
    ASSERT_EQ(delivered.size(), lines.size());
    int packets = 0;
    for (const char* folder : folders) {
        SetChatDataDir(folder);
        for (size_t k = 0; k < lines.size(); ++k) {
            for (const std::string& name : names) {
                sink.users[7] = {name, 1007};
                sink.users[8] = {name, 1008};
                Receive(Packet(CHAT_MSG, 7, -1, {}, delivered[k]));
                Receive(Packet(CHAT_MSG, 7, 8, {}, delivered[k]));
                Receive(Packet(CHAT_MSG, 7, -1, {3, 7}, delivered[k]));
                Receive(Packet(CHAT_ACTION, 7, -1, {}, delivered[k]));
                // The notice gets the raw line instead of the server's HTML, because the client
                // escapes notices itself.
                Receive(Packet(CHAT_NOTICE, 0, -1, {3, 7}, lines[k]));
                packets += 5;
            }
        }
    }
    std::vector<std::string> shown;
    for (const auto& l : view.lines) shown.push_back(l.html);
    for (CFakePrivateWindow* w : windows.windows) shown.insert(shown.end(), w->lines.begin(), w->lines.end());
    // A dropped packet would also pass the HTML check, so the count makes sure that each one was
    // shown.
    EXPECT_EQ(static_cast<int>(shown.size()), packets);
    // Five packets, seven names and four folders for each line.
    EXPECT_EQ(packets, 5 * 7 * 4 * static_cast<int>(lines.size()));
    for (const std::string& html : shown) {
        ExportChatHtml("manager", html);
        std::string why;
        EXPECT_TRUE(JudgeChatHtml(html, &why)) << html << ": " << why;
    }
}

// The data folder reaches the picture addresses escaped for them.
TEST_F(ManagerTest, DataFolderIsEscapedWhereItGoes) {
    SetChatDataDir("C:\\O'Brien & <Co>");
    Local();
    pub = manager->CreatePublicChannel(&view);
    // The tag must stay as it is while the folder inside it is escaped, so the escaping has to be
    // done on the folder before it is put in.
    Receive(Packet(CHAT_HTML, 0, -1, {}, "<img src='file://%local_directory%/images/1.gif'>"));
    EXPECT_EQ(view.lines.back().html, "<img src='file://C:\\O&#39;Brien &amp; &lt;Co&gt;/images/1.gif'>");
}

// The folder in a picture's address is made a file address: "%" and "#"
// (and "?") percent-encoded, then escaped for the attribute; characters,
// blanks and backslashes as they are. In text the folder stands escaped
// once, never encoded; a notice, which is all text, the same.
TEST_F(ManagerTest, TheDataFolderIsAFileAddressInPicturesAndTextElsewhere) {
    Local();
    pub = manager->CreatePublicChannel(&view);
    const std::string gbkName = Gbk("C:\\聊天 数据");
    struct Case {
        std::string folder, inAddress, inText;
    } cases[] = {
        {"C:\\chat #1", "C:\\chat %231", "C:\\chat #1"},
        {"C:\\100%", "C:\\100%25", "C:\\100%"},
        {"C:\\my chat", "C:\\my chat", "C:\\my chat"},
        {gbkName, gbkName, gbkName},
        {"C:\\a?b&c's", "C:\\a%3Fb&amp;c&#39;s", "C:\\a?b&amp;c&#39;s"},
        {"/home/x/%23#", "/home/x/%2523%23", "/home/x/%23#"},
    };
    for (const Case& c : cases) {
        // The folder is set again after the manager exists: it is read when a line is shown, not
        // kept from the start.
        SetChatDataDir(c.folder.c_str());
        Receive(Packet(CHAT_HTML, 0, -1, {}, "<img src='file://%local_directory%/images/1.gif'>"));
        EXPECT_EQ(view.lines.back().html, "<img src='file://" + c.inAddress + "/images/1.gif'>") << c.folder;
        // The emotion effect's form, and the folder in the text after it.
        Receive(Packet(CHAT_HTML, 0, -1, {}, "<img src = 'file://%local_directory%/images/emotion.gif'>%local_directory%"));
        EXPECT_EQ(view.lines.back().html,
                  "<img src = 'file://" + c.inAddress + "/images/emotion.gif'>" + c.inText) << c.folder;
        Receive(Packet(CHAT_NOTICE, 0, -1, {}, "in %local_directory%"));
        EXPECT_EQ(view.lines.back().html, "<font color = red>in " + c.inText + "</font><br>") << c.folder;
    }
}

// The page test shows this line with its picture from the folder it names.
TEST_F(ManagerTest, PictureLineForThePages) {
    const char* folder = std::getenv("BREVANT_PICTURE_FOLDER");
    // The fallback name has blanks, "#" and "%", the characters that make a folder hard to use as
    // an address.
    SetChatDataDir(folder ? folder : "/tmp/chat #1 100%");
    Local(3, "me", 0xFFFFF);
    pub = manager->CreatePublicChannel(&view);
    CRecordingServerSink serverSink;
    CChatServer server(&serverSink, nullptr);
    AddUserWithAllRights(server, 1, 7, "u");
    env.clock.Advance(6000);
    ChatTarget room = {};
    const std::string line = "[img]1.gif[/img]";
    server.OnRecvChatMsg(1, &room, line.c_str(), static_cast<int>(line.size() + 1));
    auto calls = serverSink.Take();
    ASSERT_EQ(calls.size(), 1u);
    Receive(Packet(CHAT_MSG, 7, -1, {}, calls[0].text));
    ASSERT_FALSE(view.lines.empty());
    // Only the end of the address is checked, since the folder before it depends on the
    // environment.
    EXPECT_NE(view.lines.back().html.find("/images/1.gif'>"), std::string::npos);
    ExportChatHtml("pictures", view.lines.back().html);
}

}  // namespace
