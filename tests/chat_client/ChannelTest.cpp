/*
 * Tests one chat channel, built directly and without a manager, by what it leaves in the fakes of
 * the ClientTest fixture. A typed line goes through SendChat or SendFormatted and ends as packet
 * bytes in sink.sent, or is turned down with a result code and, for some codes, a red line in the
 * view. ShowMessage is the way in for lines to display; on a private channel it feeds the history
 * file and the fake window. Time moves only when a test advances env.clock, so gaps between lines
 * are exact. The test owns the channel it makes and ends it with Release.
 */
#include "ChatChannel.h"
#include "ClientTestSupport.h"
#include "MemberSets.h"

namespace {

// Effect n has bit n - 1 in the rights word: 0x10 + 0x20 = 0x30.
const DWORD kSizeColour = 0x30;  // effects 5 and 6
const DWORD kAllEffects = 0xFFFFF;
const char kFlood[] = "<font color = '#ff0000'>***请爱护聊天环境!!***</font>";
const char kRepeat[] = "<font color = '#ff0000'>***请不要重复发言!!***</font>";

class ChannelTest : public ClientTest {
protected:
    // A view makes the channel public, a member set makes it private. The caller has to Release
    // either one.
    CChatChannel* Public(DWORD rights = kSizeColour) {
        CChatChannel* c = new CChatChannel(&sink, &view);
        std::vector<BYTE> info = InfoWithRights(rights);
        // The local user is id 3. The last argument, 7, ends up as the name of the history file,
        // 7.htm in HistoryFile.
        c->SetLocalUser(3, "me", info.data(), 7);
        return c;
    }
    CChatChannel* Private(MemberSet set, DWORD rights = kSizeColour) {
        CChatChannel* c = new CChatChannel(&sink, set);
        std::vector<BYTE> info = InfoWithRights(rights);
        c->SetLocalUser(3, "me", info.data(), 7);
        return c;
    }
};

TEST_F(ChannelTest, SendsEncodedLinesInPackets) {
    CChatChannel* c = Public();
    // The colour is a COLORREF with red in the low byte, so 0x0000FF has to come out as #ff0000.
    EXPECT_EQ(c->SendChat(-1, "a[b]", 9, 0x0000FF), SEND_OK);
    ASSERT_EQ(sink.sent.size(), 1u);
    const std::vector<BYTE>& p = sink.sent[0];
    EXPECT_EQ(Field(p, 0), CHAT_MSG);
    EXPECT_EQ(Field(p, 4), 3);
    EXPECT_EQ(Field(p, 8), -1);
    // Field takes a byte offset into the packet: the type is at 0, the sender at 4 and the target
    // at 8, where -1 means everyone.
    EXPECT_EQ(Field(p, 12), 4);
    // Typed brackets travel as &sfst; and &sfed;, which keeps them apart from the codes the
    // encoder itself wraps around the text.
    EXPECT_EQ(TextOf(p), "[size=9][color=#ff0000]a&sfst;b&sfed;[/color][/size]");
    // Sending does not echo the line into the view.
    EXPECT_TRUE(view.lines.empty());
    c->Release();
}

TEST_F(ChannelTest, FloodAndRepeatOnThePublicChannel) {
    CChatChannel* c = Public();
    // The lengths lie on both sides of the repeat limit: 61 bytes sent twice is refused, 60 bytes
    // sent twice is not.
    const std::string long61(61, 'x'), long60(60, 'y');
    struct Step {
        DWORD advance;
        std::string text;
        int result;
    } steps[] = {
        {0, "first", SEND_OK},        // the very first line is never refused
        {1999, "second", SEND_FLOOD},
        {1, "third", SEND_OK},        // 2000 ms after the last line sent
        {2500, long61, SEND_OK},
        {2500, long61, SEND_REPEAT},
        {1000, long60, SEND_OK},      // counted from the last line sent, not the refused one
        {2500, long60, SEND_OK},
    };
    size_t sent = 0;
    for (const Step& s : steps) {
        env.clock.Advance(s.advance);
        EXPECT_EQ(c->SendChat(-1, s.text.c_str(), 9, 0), s.result) << s.text;
        if (s.result == SEND_OK) ++sent;
    }
    EXPECT_EQ(sink.sent.size(), sent);
    // The two refusals leave one line each, flood first. The text that was refused is not in
    // sink.sent.
    ASSERT_EQ(view.lines.size(), 2u);
    EXPECT_EQ(view.lines[0].html, kFlood);
    EXPECT_TRUE(view.lines[0].addBr);
    EXPECT_EQ(view.lines[1].html, kRepeat);
    c->Release();
}

// The clock is not advanced here, so the second line comes 0 ms after the first and is the same 61
// bytes. On the public channel that would be refused.
TEST_F(ChannelTest, PrivateChannelsNeverRefuseForFloodOrRepeat) {
    CChatChannel* c = Private(MakeMemberSet({3, 7}));
    const std::string long61(61, 'x');
    EXPECT_EQ(c->SendChat(-1, long61.c_str(), 9, 0), SEND_OK);
    EXPECT_EQ(c->SendChat(-1, long61.c_str(), 9, 0), SEND_OK);
    EXPECT_EQ(sink.sent.size(), 2u);
    // Offset 12 held 4 for the public line; two members make it 4 + 2 * 4 = 12.
    EXPECT_EQ(Field(sink.sent[0], 12), 12);
    c->Release();
}

// A trailing blank is accepted after the command that switches match making on, but turns the one
// that switches it off into an ordinary chat line.
TEST_F(ChannelTest, MatchMakingCommands) {
    CChatChannel* c = Public();
    struct Case {
        const char* text;
        int type;  // -1: a chat line
    } cases[] = {
        {"~ch", CHAT_MATCH_ON}, {"~撮合 ", CHAT_MATCH_ON}, {"~bch", CHAT_MATCH_OFF},
        {"~不撮合", CHAT_MATCH_OFF}, {"~不撮合 ", CHAT_MSG},
    };
    for (const Case& k : cases) {
        // 5000 ms is well past the 2000 ms flood limit, so a case can fail only for its text.
        env.clock.Advance(5000);
        sink.sent.clear();
        EXPECT_EQ(c->SendChat(-1, k.text, 9, 0), SEND_OK) << k.text;
        ASSERT_EQ(sink.sent.size(), 1u) << k.text;
        EXPECT_EQ(Field(sink.sent[0], 0), k.type) << k.text;
        if (k.type != CHAT_MSG) {
            // A command packet has no text: 20 bytes is all of it.
            EXPECT_EQ(sink.sent[0].size(), 20u) << k.text;
            EXPECT_EQ(Field(sink.sent[0], 8), -1) << k.text;
        }
    }
    EXPECT_TRUE(view.lines.empty());
    c->Release();

    // Match making belongs to the public channel; in private the same "~ch" is plain chat.
    CChatChannel* p = Private(MakeMemberSet({3, 7}));
    sink.sent.clear();
    EXPECT_EQ(p->SendChat(-1, "~ch", 9, 0), SEND_OK);
    ASSERT_EQ(sink.sent.size(), 1u);
    EXPECT_EQ(Field(sink.sent[0], 0), CHAT_MSG);
    p->Release();
}

TEST_F(ChannelTest, EmotionLanguage) {
    AddPhrase("hug", "%1 hugs the air", "%1 hugs self", "%1 hugs %2");
    sink.users[8] = {std::string(40, 'n'), 1008};  // a host name without room for its terminator
    CChatChannel* allowed = Public(kAllEffects);
    EXPECT_EQ(allowed->SendChat(-1, "/hug tom", 9, 0), SEND_OK);
    ASSERT_EQ(sink.sent.size(), 1u);
    EXPECT_EQ(Field(sink.sent[0], 0), CHAT_ACTION);
    EXPECT_NE(TextOf(sink.sent[0]).find("[emotion = /hug tom]"), std::string::npos);

    env.clock.Advance(5000);
    EXPECT_EQ(allowed->SendChat(8, "/hug", 9, 0), SEND_OK);
    ASSERT_EQ(sink.sent.size(), 2u);
    // With no name typed, the target's name is filled in. The host gave 40 bytes, and 31 remain,
    // as a 32-byte field with its NUL would hold.
    EXPECT_NE(TextOf(sink.sent[1]).find("[emotion = /hug " + std::string(31, 'n') + "]"), std::string::npos);

    // Without the right to the emotion effect a known command is no error: the line goes out as
    // ordinary chat.
    CChatChannel* plain = Public(kSizeColour);
    EXPECT_EQ(plain->SendChat(-1, "/hug tom", 9, 0), SEND_OK);
    EXPECT_EQ(Field(sink.sent.back(), 0), CHAT_MSG);

    // No time has passed since the last line sent, yet the result is not SEND_FLOOD: the unknown
    // command, and below it the empty line, are recognised before the flood rule applies.
    EXPECT_EQ(plain->SendChat(-1, "/no<b>", 9, 0), SEND_UNKNOWN_CMD);
    ASSERT_FALSE(view.lines.empty());
    EXPECT_EQ(view.lines.back().html, "<font color = '#ff0000'>***抱歉，看不懂你的意思: /no&lt;b&gt; ***</font>");
    EXPECT_EQ(plain->SendChat(-1, "", 9, 0), SEND_EMPTY);
    EXPECT_EQ(plain->SendChat(-1, nullptr, 9, 0), SEND_EMPTY);
    allowed->Release();
    plain->Release();
}

// A page holds 50 commands, so 60 of them fill page 1 with c60 to c11 and leave ten for page 2. A
// page past the end is treated as an unknown command.
TEST_F(ChannelTest, CommandPages) {
    for (int i = 1; i <= 60; ++i) {
        std::string cmd = "c" + std::to_string(i);
        AddPhrase(cmd.c_str(), "a", "b", "c");
    }
    CChatChannel* c = Public();
    EXPECT_EQ(c->SendChat(-1, "/2", 9, 0), SEND_OK);
    // A page request is answered in the sender's own view and puts nothing on the wire.
    EXPECT_TRUE(sink.sent.empty());
    ASSERT_EQ(view.lines.size(), 1u);
    // Newest first: page 2 holds c10 down to c1, five to a row.
    std::string want = "<font color = #e03f3f>【动词 + 对方名字 或 自己名字 或 空白 】例：/love tom";
    for (int i = 10, j = 0; i >= 1; --i, ++j) {
        std::string cmd = "c" + std::to_string(i);
        if (j % 5 == 0) want += "<br>";
        want += cmd;
        // Blanks fill each name up to a column of ten: "c10" has 3 characters and gets 7, "c9" has
        // 2 and gets 8.
        for (size_t k = 10 - cmd.size() % 10; k > 0; --k) want += "&nbsp;";
    }
    EXPECT_EQ(view.lines[0].html, want);
    EXPECT_EQ(c->SendChat(-1, "/3", 9, 0), SEND_OK);
    EXPECT_EQ(view.lines.back().html, "<font color = '#ff0000'>***抱歉，看不懂你的意思: /3 ***</font>");
    c->Release();
}

TEST_F(ChannelTest, SendFormatted) {
    CChatChannel* c = Public(kAllEffects);
    // The first two cases tell the flags apart: the third field of the format is italic and the
    // fourth bold, with bold outermost when both are set.
    struct Case {
        ChatTextFormat format;
        const char* text;
        std::string inner;
    } cases[] = {
        {{0, 9, TRUE, TRUE, FALSE}, "x", "[b][i]x[/i][/b]"},
        {{0, 9, FALSE, TRUE, FALSE}, "x", "[b]x[/b]"},
        {{0, 9, FALSE, FALSE, FALSE}, "a\r\nb", "a[br][/br]b"},
        {{0, 9, FALSE, FALSE, FALSE}, "[img]3.gif[/img]", "[img]3.gif[/img]"},
        // A character whose trail byte is a bracket is no code: its bytes go
        // as typed brackets do, and the server gives them back.
        {{0, 9, FALSE, FALSE, FALSE}, "\x81]y\x81[", "\x81&sfed;y\x81&sfst;"},
    };
    for (const Case& k : cases) {
        env.clock.Advance(5000);
        sink.sent.clear();
        EXPECT_EQ(c->SendFormatted(-1, k.text, &k.format), SEND_OK);
        ASSERT_EQ(sink.sent.size(), 1u);
        EXPECT_EQ(TextOf(sink.sent[0]), "[size=9][color=#000000]" + k.inner + "[/color][/size]") << k.text;
    }
    c->Release();
}

TEST_F(ChannelTest, MembersAndPrivateWindow) {
    CChatChannel* c = Private(MakeMemberSet({3, 7}));
    // Two members and ten more would be twelve, but the set stops at 10. AddMember returns 1 even
    // for those that no longer fit.
    for (int id = 10; id < 20; ++id) EXPECT_EQ(c->AddMember(id), 1);
    EXPECT_EQ(c->Members().count, 10);
    c->RemoveMember(7);
    EXPECT_FALSE(MemberSetHas(c->Members(), 7));

    EXPECT_TRUE(windows.windows.empty());
    // The window is made on first use, even when that use is to hide it; later calls work on the
    // same window.
    c->ShowPrivateWindow(FALSE);
    ASSERT_EQ(windows.windows.size(), 1u);
    EXPECT_EQ(windows.windows[0]->hides, 1);
    c->ShowPrivateWindow(TRUE);
    EXPECT_EQ(windows.windows[0]->shows, 1);
    c->Release();
    EXPECT_EQ(windows.windowsDestroyed, 1);

    CChatChannel* pub = Public();
    pub->ShowPrivateWindow(TRUE);
    // The one entry is the earlier window, which the fake still lists after it is destroyed. The
    // public channel added none.
    EXPECT_TRUE(windows.windows.size() == 1u);
    pub->Release();
}

// The channel knows its own line only by the HTML: the name between the time and the first <br>
// must equal the escaped local name in full. "meg" does not match "me", a "me" in the text does
// not count, and a line without the time header pops the window up.
TEST_F(ChannelTest, OwnLinesDoNotPopTheWindowUp) {
    struct Case {
        const char* myName;
        std::string html;
        bool pops;
    } cases[] = {
        {"me", "<font style='font-size:9pt' color = white>[9:5:3] me<br></font>hi <br>", false},
        {"me", "<font style='font-size:9pt' color = white>[9:5:3] tom<br></font>hi me <br>", true},
        {"me", "<font style='font-size:9pt' color = white>[9:5:3] meg<br></font>hi <br>", true},
        {"<me>", "<font style='font-size:9pt' color = white>[9:5:3] &lt;me&gt;<br></font>hi <br>", false},
        {"me", "<font color = red>me</font><br>", true},
    };
    for (const Case& k : cases) {
        CChatChannel* c = new CChatChannel(&sink, MakeMemberSet({3, 7}));
        c->SetLocalUser(3, k.myName, nullptr, 7);
        c->ShowMessage(k.html.c_str(), static_cast<int>(k.html.size()));
        CFakePrivateWindow* w = windows.WindowOf(c);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->lines, std::vector<std::string>{k.html});
        EXPECT_EQ(w->shows, k.pops ? 1 : 0) << k.html;
        c->Release();
    }
}

TEST_F(ChannelTest, HistoryFile) {
    CChatChannel* c = Private(MakeMemberSet({3, 7}));
    c->SetLocalUser(3, "<me>", nullptr, 7);
    // The length leaves out the NUL: "line one" is 8 bytes.
    c->ShowMessage("line one", 8);
    c->ShowMessage("line two", 8);
    EXPECT_EQ(files.fs.folders.count("D\\chathistory"), 1u);
    const std::string& file = files.fs.files["D\\chathistory\\7.htm"];
    EXPECT_EQ(file.rfind("<html>\n<style>\nbody\n", 0), 0u);
    // Both lines follow a single page header, so the header is written only when the file is new.
    EXPECT_NE(file.find("<title>&lt;me&gt;的聊天记录</title>\n<body bgcolor='#96afe6'>line oneline two"),
              std::string::npos);
    c->Release();

    // Public lines are not written.
    CChatChannel* pub = Public();
    pub->ShowMessage("public", 6);
    EXPECT_EQ(files.fs.files.size(), 1u);
    pub->Release();
}

TEST_F(ChannelTest, HistoryPathThatWouldNotFitIsRefused) {
    // 250 bytes of folder, 12 of "\chathistory" and 6 of "\7.htm" make 268, more than the 260 of
    // MAX_PATH.
    SetChatDataDir(std::string(250, 'd').c_str());
    CChatChannel* c = Private(MakeMemberSet({3, 7}));
    c->ShowMessage("line", 4);
    EXPECT_TRUE(files.fs.files.empty());
    EXPECT_TRUE(env.log.Logged("CChatChannel::WriteChatHistory() path too long"));
    ASSERT_EQ(windows.windows.size(), 1u);
    EXPECT_EQ(windows.windows[0]->lines.size(), 1u);  // still shown
    c->Release();
}

TEST_F(ChannelTest, HistoryThatCannotBeWrittenStillShows) {
    files.fs.refuseWrites = true;
    CChatChannel* c = Private(MakeMemberSet({3, 7}));
    c->ShowMessage("line", 4);
    EXPECT_TRUE(files.fs.files.empty());
    ASSERT_EQ(windows.windows.size(), 1u);
    EXPECT_EQ(windows.windows[0]->lines.size(), 1u);
    c->Release();
}

// OpenSpecialEditor has to survive the release of its own channel in the middle of the call. The
// editor answers 1 with a line ready, which would otherwise be sent.
TEST_F(ChannelTest, AChannelReleasedWhileItsEditorRunsSendsNothing) {
    CChatChannel* c = Private(MakeMemberSet({3, 7}));
    windows.editorAnswer = 1;
    windows.editorLine = "x";
    windows.whileModal = [&c] {
        c->Release();  // the host lets the conversation go while the dialog is open
        c = nullptr;
    };
    // A second pointer is needed because the callback sets c to null, which also proves afterwards
    // that it ran.
    CChatChannel* running = c;
    running->OpenSpecialEditor(-1);
    EXPECT_EQ(c, nullptr);
    EXPECT_TRUE(sink.sent.empty());
    // The callback refers to the local c, so it must not outlive this test.
    windows.whileModal = nullptr;
}

TEST_F(ChannelTest, DialogsAndPicker) {
    CChatChannel* c = Public(kAllEffects);
    char out[8] = "keep";
    // One byte has room for the NUL alone, so nothing is picked. This and the cancelled dialog
    // both leave the buffer as it was.
    EXPECT_EQ(c->PickEmotion(out, 1), 0);
    windows.emotionAnswer = 2;  // cancelled
    EXPECT_EQ(c->PickEmotion(out, sizeof out), 0);
    EXPECT_STREQ(out, "keep");
    windows.emotionAnswer = 1;
    windows.emotionCommand = "hugging";
    EXPECT_EQ(c->PickEmotion(out, 4), 1);
    // Four bytes hold the slash, two letters of "hugging" and the NUL.
    EXPECT_STREQ(out, "/hu");

    windows.editorAnswer = 1;
    // The editor writes &ctst for an opening and &cted for a closing bracket, so this line reads
    // [b]x[/b].
    windows.editorLine = "&ctstb&ctedx&ctst/b&cted";
    c->OpenSpecialEditor(-1);
    ASSERT_EQ(sink.sent.size(), 1u);
    EXPECT_EQ(TextOf(sink.sent[0]), "[size=9][color=#000000][b]x[/b][/color][/size]");

    HWND picker = nullptr;
    HWND edit1 = reinterpret_cast<HWND>(1), edit2 = reinterpret_cast<HWND>(2);
    EXPECT_EQ(c->CreatePicturePicker(nullptr, &picker, edit1), 1);
    CFakePicturePicker* made = windows.picker;
    EXPECT_EQ(picker, made->GetHwnd());
    EXPECT_EQ(c->CreatePicturePicker(nullptr, &picker, edit2), 1);
    // The second call makes no new picker: it points the existing one at the other edit box and
    // hides it again.
    EXPECT_EQ(windows.picker, made);
    EXPECT_EQ(made->edit, edit2);
    EXPECT_EQ(made->hides, 2);
    c->Release();
    EXPECT_TRUE(windows.pickerDestroyed);

    windows.refuseWindows = true;
    // A new channel is needed to see the failure, because one that already has a picker would
    // reuse it.
    CChatChannel* d = Public();
    EXPECT_EQ(d->CreatePicturePicker(nullptr, &picker, edit1), 0);
    d->Release();
}

}  // namespace
