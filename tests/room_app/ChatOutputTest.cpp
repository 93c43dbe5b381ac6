// The chat output on a RichEdit 2.0 control: chat lines in the speaker's
// colour, notices in 0x404080 and action lines in 0xFF0000, read back with
// EM_GETCHARFORMAT; the 32768-character bound; a user's selection kept; the
// control set up for links.
#include "ChatClient.h"
#include "Hollen.h"
#include "RoomAppTestSupport.h"

#include <string>

namespace {

class ChatOutputTest : public testing::Test {
protected:
    void SetUp() override {
        StartWindowPieces();
        m_top = MakeTopLevel();
        HWND edit = CreateWindowExA(0, "RichEdit20A", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY,
                                    0, 0, 400, 300, m_top, reinterpret_cast<HMENU>(1016), GetModuleHandleA(nullptr),
                                    nullptr);
        ASSERT_TRUE(m_output.SubclassWindow(edit));
    }
    void TearDown() override { DestroyWindow(m_top); }

    // The control's text in the program's code page.
    std::string Text() {
        GETTEXTEX get = {};
        char buffer[70000] = {};
        get.cb = sizeof buffer;
        get.flags = GT_USECRLF;
        get.codepage = CP_ACP;
        m_output.SendMessage(EM_GETTEXTEX, reinterpret_cast<WPARAM>(&get), reinterpret_cast<LPARAM>(buffer));
        return buffer;
    }
    long Length() {
        GETTEXTLENGTHEX length = {GTL_NUMCHARS | GTL_PRECISE, 1200};
        return static_cast<long>(m_output.SendMessage(EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&length)));
    }
    // The format of the characters [start, end) (positions in characters).
    CHARFORMATA FormatOf(long start, long end) {
        m_output.SetSel(start, end);
        CHARFORMATA f = {};
        m_output.GetSelectionCharFormat(f);
        return f;
    }
    static long Chars(const std::string& text) {
        return MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0) - 1;
    }

    HWND m_top = nullptr;
    CRichEditCtrl m_output;
    CChatClient m_chat;
};

TEST_F(ChatOutputTest, SetsTheControlUpOnce) {
    EXPECT_EQ(m_chat.InitChatClient(nullptr), 0);
    EXPECT_EQ(m_chat.InitChatClient(&m_output), 1);  // Hollen.dll is beside the program
    EXPECT_EQ(m_chat.InitChatClient(&m_output), 0);
    EXPECT_TRUE(m_output.GetEventMask() & ENM_LINK);
    EXPECT_TRUE(m_output.SendMessage(EM_GETAUTOURLDETECT));
    EXPECT_EQ(m_output.SetBackgroundColor(FALSE, 0), 0xE6AF96u);  // the previous one
    // The font became the control's default character format: 12 pixels are 9 points here.
    CHARFORMATA f = {};
    f.cbSize = sizeof f;
    m_output.SendMessage(EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&f));
    EXPECT_STREQ(f.szFaceName, "宋体");
    EXPECT_EQ(f.bCharSet, 134);
    EXPECT_EQ(f.yHeight, 180);
    EXPECT_FALSE(f.dwEffects & CFE_BOLD);
}

TEST_F(ChatOutputTest, ChatLinesNoticesAndActionsInTheirColours) {
    ASSERT_EQ(m_chat.InitChatClient(&m_output), 1);
    const COLORREF speaker = RGB(0x20, 0x90, 0x30);
    EXPECT_EQ(m_chat.ShowChat("张三", nullptr, speaker, "大家好", 9, 0), 1);
    EXPECT_EQ(m_chat.ShowText("系统通知", 9, 0), 1);
    EXPECT_EQ(m_chat.ShowChat("张三", "李四", speaker, "你好", 9, 0), 1);
    std::string line1 = "张三说： 大家好", line2 = "系统通知", line3 = "张三对李四说： 你好";
    EXPECT_EQ(Text(), line1 + "\r\n" + line2 + "\r\n" + line3 + "\r\n");

    long start1 = 0, end1 = Chars(line1);
    long start2 = end1 + 1, end2 = start2 + Chars(line2);
    long start3 = end2 + 1, end3 = start3 + Chars(line3);
    struct Range {
        long start, end;
        COLORREF colour;
    } ranges[] = {{start1, end1, speaker}, {start2, end2, 0x404080}, {start3, end3, speaker}};
    for (const Range& r : ranges) {
        CHARFORMATA f = FormatOf(r.start, r.end);
        EXPECT_TRUE(f.dwMask & CFM_COLOR) << r.start;  // one colour over the whole range
        EXPECT_EQ(f.crTextColor, r.colour) << r.start;
        EXPECT_FALSE(f.dwEffects & CFE_AUTOCOLOR) << r.start;
        EXPECT_EQ(f.yHeight, 9 * 20) << r.start;
        EXPECT_EQ(f.bCharSet, 134) << r.start;
    }
}

TEST_F(ChatOutputTest, ActionLinesComeFromThePlatformLibraryInRed) {
    char share[MAX_PATH] = {};
    unsigned long size = sizeof share;
    ASSERT_TRUE(RegReadKeyStr("Share", nullptr, "Path", share, size));
    char saved[MAX_PATH] = {};
    GetCurrentDirectoryA(sizeof saved, saved);
    ASSERT_TRUE(SetCurrentDirectoryA((std::string(share) + "\\Brevant").c_str()));
    ASSERT_EQ(m_chat.InitChatClient(&m_output), 1);
    m_chat.SetMyName("李四");
    EXPECT_EQ(m_chat.ShowChat("张三", "李四", RGB(0, 0, 255), "/smile", 9, 0), 1);
    // The local user's "/help" is a local message: not shown as a chat line.
    EXPECT_EQ(m_chat.ShowChat("李四", nullptr, RGB(0, 0, 255), "/help", 9, 0), 0);
    SetCurrentDirectoryA(saved);
    std::string text = Text();
    ASSERT_EQ(text, "张三对你微笑。\r\n");  // the README's line, aimed at the reader
    CHARFORMATA f = FormatOf(0, Chars("张三对你微笑。"));
    EXPECT_EQ(f.crTextColor, 0xFF0000u);
}

TEST_F(ChatOutputTest, HoldsAtMost32768CharactersDroppingTheOldest) {
    ASSERT_EQ(m_chat.InitChatClient(&m_output), 1);
    // Lines of 100 characters: 99 and the line break, which the control keeps as one.
    auto line = [](int n, int width) {
        std::string text = std::to_string(n) + ":";
        while (static_cast<int>(text.size()) < width) text += static_cast<char>('a' + text.size() % 26);
        return text;
    };
    for (int i = 0; i < 327; ++i) ASSERT_EQ(m_chat.ShowText(line(i, 99).c_str(), 9, 0), 1);
    EXPECT_EQ(Length(), 32700);
    // 200 more make 32900: the first 132 go, the whole first line and 32 of the second.
    std::string last = line(999, 199);
    ASSERT_EQ(m_chat.ShowText(last.c_str(), 9, 0), 1);
    EXPECT_EQ(Length(), 32768);
    std::string text = Text();
    EXPECT_EQ(text.substr(0, 67), line(1, 99).substr(32));
    EXPECT_EQ(text.substr(text.size() - 201), last + "\r\n");
}

TEST_F(ChatOutputTest, ASelectionOfTheUserStays) {
    ASSERT_EQ(m_chat.InitChatClient(&m_output), 1);
    m_chat.ShowText("first line", 9, 0);
    m_output.SetSel(2, 7);
    m_chat.ShowText("second line", 9, 0);
    long start = 0, end = 0;
    m_output.GetSel(start, end);
    EXPECT_EQ(start, 2);
    EXPECT_EQ(end, 7);
}

TEST_F(ChatOutputTest, NothingWithoutAControlOrAText) {
    EXPECT_EQ(m_chat.ShowText("no control yet", 9, 0), 0);
    ASSERT_EQ(m_chat.InitChatClient(&m_output), 1);
    EXPECT_EQ(m_chat.AppendText(nullptr, 0, 9, 0), 0);
    EXPECT_EQ(m_chat.ShowText("", 9, 0), 0);
    DestroyWindow(m_output.m_hWnd);
    EXPECT_EQ(m_chat.ShowText("control gone", 9, 0), 0);
}

}  // namespace
