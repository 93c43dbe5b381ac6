#include "ChatViewText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The whole address has to match, so text before it, a query, a fragment or an added ending is
// refused even when a page's name is in it. The top page is narrower: chatmsg.htm may load, yet is
// not the top, and each mode accepts only its own.
TEST(ChatViewText, OnlyTheFiveBuiltInPagesOfTheModuleMayLoad) {
    struct Case {
        const char* url;
        bool ok;
    } cases[] = {
        {"res://Chat.dll/chat.htm", true},
        {"res://Chat.dll/chatmsg.htm", true},
        {"res://Chat.dll/systemmsg.htm", true},
        {"res://Chat.dll/edit.htm", true},
        {"res://Chat.dll/editmsg.htm", true},
        // res: names are found whatever their case.
        {"RES://CHAT.DLL/CHAT.HTM", true},
        {"http://example.com/chat.htm", false},
        {"http://example.com/res://Chat.dll/chat.htm", false},
        {"res://Chat.dll/chat.htm?x", false},
        {"res://Chat.dll/chat.htm#top", false},
        {"res://Other.dll/chat.htm", false},
        {"res://Chat.dll/other.htm", false},
        {"res://Chat.dll/chat.htm.evil", false},
        {"file:///C:/chat.htm", false},
        {"chatsink://user:12", false},
        {"", false},
        {nullptr, false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsBuiltInPage(c.url), c.ok) << (c.url ? c.url : "(null)");
    EXPECT_EQ(ChatPageAddress(false), "res://Chat.dll/chat.htm");
    EXPECT_EQ(ChatPageAddress(true), "res://Chat.dll/edit.htm");
    EXPECT_TRUE(IsTopPage("res://Chat.dll/chat.htm", false));
    EXPECT_FALSE(IsTopPage("res://Chat.dll/chatmsg.htm", false));
    EXPECT_FALSE(IsTopPage("res://Chat.dll/edit.htm", false));
    EXPECT_TRUE(IsTopPage("res://Chat.dll/edit.htm", true));
}

TEST(ChatViewText, SinkLinksSplitAtTheFirstColonWithoutSlashes) {
    struct Case {
        const char* url;
        bool link;
        const char* command;
        const char* argument;
    } cases[] = {
        {"chatsink://user:12", true, "user", "12"},
        {"chatsink://user:12/", true, "user", "12"},
        {"chatsink://user:1/2:3", true, "user", "12:3"},
        {"chatsink://hello", true, "hello", ""},
        {"chatsink://", true, "", ""},
        // Only an address of the scheme; its letters in either case.
        {"CHATSINK://User:7", true, "User", "7"},
        {"about:chatsink://user:7", false, "", ""},
        {"http://x/chatsink://user:7", false, "", ""},
        {"http://x/user:12", false, "", ""},
        {nullptr, false, "", ""},
    };
    for (const Case& c : cases) {
        std::string command = "old", argument = "old";
        EXPECT_EQ(SplitSinkLink(c.url, &command, &argument), c.link) << (c.url ? c.url : "(null)");
        if (!c.link) continue;
        EXPECT_EQ(command, c.command) << c.url;
        EXPECT_EQ(argument, c.argument) << c.url;
    }
}

TEST(ChatViewText, UserLinkHasTheHostsFormWithTheNameEscaped) {
    EXPECT_EQ(FormatUserLink("tom", 12, 0x0000FF, 9),
              "<a href = 'chatsink://user:12'><font color='#FF0000' style='font-size:9pt'>tom</font></a>");
    EXPECT_EQ(FormatUserLink("a<b>&'\"", 3, 0x123456, 12),
              "<a href = 'chatsink://user:3'><font color='#563412' style='font-size:12pt'>"
              "a&lt;b&gt;&amp;&#39;&quot;</font></a>");
    // A long name is cut before formatting: the closing tags always stay,
    // and a double-byte character stays whole.
    std::string gbk;
    for (int i = 0; i < 3000; ++i) gbk += "\xD6\xD0";
    for (const std::string& name : {std::string(5000, 'n'), "x" + gbk, std::string(2000, '<')}) {
        std::string link = FormatUserLink(name.c_str(), 1, 0, 9);
        EXPECT_LE(link.size(), 3999u);
        EXPECT_GT(link.size(), 3990u);
        EXPECT_EQ(link.substr(link.size() - 11), "</font></a>");
    }
    std::string link = FormatUserLink(("x" + gbk).c_str(), 1, 0, 9);
    // The name starts four characters after the position of pt'>, and one more skips the x. Only
    // two-byte characters follow up to the 11 characters of closing tags, so an odd count would
    // mean one was cut in half.
    size_t nameStart = link.find("pt'>") + 4 + 1;
    EXPECT_EQ((link.size() - 11 - nameStart) % 2, 0u);
}

// Unlike a user's name, this text is not escaped: its tags reach the page as markup. The colour's
// low byte is red, so 0xE6AF96 is written as 96, af, e6.
TEST(ChatViewText, SinkTextHasItsSizeAndColourAndKeepsItsClosingTag) {
    EXPECT_EQ(FormatSinkText("hi", 0xFF0000, 9), "<font style = 'font-size:9pt' color = '#0000ff'>hi</font>");
    EXPECT_EQ(FormatSinkText("<b>x</b>", 0x00E6AF96, 11), "<font style = 'font-size:11pt' color = '#96afe6'><b>x</b></font>");
    std::string big = FormatSinkText(std::string(6000, 'x').c_str(), 0, 9);
    EXPECT_EQ(big.size(), 3999u);
    EXPECT_EQ(big.substr(big.size() - 7), "</font>");
    // A cut never leaves half a tag.
    std::string tags;
    while (tags.size() < 5000) tags += "<b>";
    // The opening tag takes 48 characters and the closing one 7, which leaves 3944 of 3999 for
    // text. A plain cut there would end after 1314 whole tags and the two characters "<b", just
    // what the next check looks for.
    std::string cut = FormatSinkText(tags.c_str(), 0, 9);
    EXPECT_EQ(cut.find("<b</font>"), std::string::npos);
    EXPECT_EQ(cut.find("<</font>"), std::string::npos);
    EXPECT_EQ(ColourText(0xE6AF96), "#96afe6");
}

TEST(ChatViewText, MenuStatesPerKind) {
    struct Case {
        int kind;
        bool copy, copyUrl;
    } cases[] = {{0, false, false}, {4, true, false}, {5, false, true}, {1, false, false}, {2, false, false}, {-1, false, false}};
    // Only kinds 4 and 5 enable an item, one each; the two check marks come from the switches
    // whatever the kind.
    for (const Case& c : cases) {
        ChatMenuState s = ChatMenuStateFor(c.kind, true, false);
        EXPECT_EQ(s.copyEnabled, c.copy) << c.kind;
        EXPECT_EQ(s.copyUrlEnabled, c.copyUrl) << c.kind;
        EXPECT_TRUE(s.autoScrollChecked);
        EXPECT_FALSE(s.stopShowingChecked);
    }
    ChatMenuState s = ChatMenuStateFor(0, false, true);
    EXPECT_FALSE(s.autoScrollChecked);
    EXPECT_TRUE(s.stopShowingChecked);
}

// The saved file, written out from the head and tail text of the save rule.
std::string Expected(const std::string& body) {
    std::string lf =
        "<html>\n<style>\nbody\n{\nmargin: 0,0,0,0;\nscrollbar-3dlight-color: #EEDCBE;\nscrollbar-face-color : "
        "#E8D6B5;\nscrollbar-darkshadow-color : #DECBAB;\nword-break : break-all;\n}\n</style>\n<body "
        "bgcolor='#96afe6'>\n" +
        body + "\n</body>\n</html>";
    std::string crlf;
    for (char c : lf) {
        // The text above holds bare line feeds only, so each one gains exactly one carriage
        // return.
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    return crlf;
}

TEST(ChatViewText, SavedFileCutsAtTheMarkInAnyFormAndDropsTheScheme) {
    const std::string line = "<a href=\"chatsink://user:12\">tom</a> hi<br>";
    const std::string saved = "<a href=\"user:12\">tom</a> hi<br>";
    struct Case {
        std::string content, body;
    } cases[] = {
        // An old engine's form, a current engine's form with the blanks it
        // moves into the body, and the edit frame's caret.
        {line + "<SPAN id=addhere></SPAN>", saved},
        {line + "<span id=\"addhere\"></span>\n\n", saved},
        {line + "<span id=\"addhere\">_</span>\n\n", saved},
        {line + "<SPAN id=addhere>_</SPAN>\r\n", saved},
        // Text that names the mark comes before it; the last one is cut.
        {"addhere is a word<br><span id='addhere'></span>", "addhere is a word<br>"},
        {"no mark at all", "no mark at all"},
        {"", ""},
        {"two\nlines<span id=addhere></span>", "two\nlines"},
    };
    for (const Case& c : cases) EXPECT_EQ(SavedChatFile(c.content), Expected(c.body)) << c.content;
    // Line breaks the engine wrote as CR LF stay CR LF.
    EXPECT_EQ(SavedChatFile("a\r\nb<span id=addhere></span>"), Expected("a\nb"));
}

// The scheme's letters may follow a lead byte as its trail: such bytes are a
// character and its text, and stay whole in the file.
TEST(ChatViewText, SavedFileRemovesTheSchemeOnlyWhereACharacterStarts) {
    struct Case {
        std::string content, body;
    } cases[] = {
        {"\xB0" "chatsink://user:1", "\xB0" "chatsink://user:1"},          // "\xB0c" is one character
        {"\xB0\xA1\xB0" "chatsink://x", "\xB0\xA1\xB0" "chatsink://x"},
        {"\xB0\xA1" "chatsink://user:1", "\xB0\xA1user:1"},             // after a whole character
        {"<a href='chatsink://user:2'>\xB0" "chatsink://</a>", "<a href='user:2'>\xB0" "chatsink://</a>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SavedChatFile(c.content + "<span id=addhere></span>"), Expected(c.body)) << c.content;
}

}  // namespace
