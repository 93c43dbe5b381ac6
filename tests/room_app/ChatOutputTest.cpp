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

// Lines of 100 characters: 99 and the line break, which the control keeps as one.
std::string Line(int n, int width) {
    std::string text = std::to_string(n) + ":";
    while (static_cast<int>(text.size()) < width) text += static_cast<char>('a' + text.size() % 26);
    return text;
}

TEST_F(ChatOutputTest, HoldsAtMost32768CharactersTrimmedInStepsOfWholeLines) {
    ASSERT_EQ(m_chat.InitChatClient(&m_output), 1);
    for (int i = 0; i < 327; ++i) ASSERT_EQ(m_chat.ShowText(Line(i, 99).c_str(), 9, 0), 1);
    EXPECT_EQ(Length(), 32700);
    // 200 more would make 32900: whole lines go from the start, a step more
    // than must (8324 characters end inside line 83), so line 84 comes first.
    std::string last = Line(999, 199);
    ASSERT_EQ(m_chat.ShowText(last.c_str(), 9, 0), 1);
    EXPECT_EQ(Length(), 32700 - 8400 + 200);
    std::string text = Text();
    EXPECT_EQ(text.substr(0, 101), Line(84, 99) + "\r\n");
    EXPECT_EQ(text.substr(text.size() - 201), last + "\r\n");
    // The next 82 lines fit without a trim.
    for (int i = 0; i < 82; ++i) ASSERT_EQ(m_chat.ShowText(Line(2000 + i, 99).c_str(), 9, 0), 1);
    EXPECT_EQ(Length(), 24500 + 8200);
    EXPECT_EQ(Text().substr(0, 101), Line(84, 99) + "\r\n");
}

TEST_F(ChatOutputTest, ATrimCountsDoubleByteCharactersAsTheControlDoes) {
    ASSERT_EQ(m_chat.InitChatClient(&m_output), 1);
    // Lines of 50 Chinese characters (100 bytes) and the break: 51 characters.
    std::string chinese;
    for (int i = 0; i < 50; ++i) chinese += "聊";
    for (int i = 0; i < 642; ++i) ASSERT_EQ(m_chat.ShowText(chinese.c_str(), 9, 0), 1);
    ASSERT_EQ(Length(), 642 * 51);  // 32742
    ASSERT_EQ(m_chat.ShowText((std::string("end") + chinese).c_str(), 9, 0), 1);
    long length = Length();
    EXPECT_LE(length, 32768 - 8192);
    EXPECT_EQ(length % 51, 54 % 51);  // whole lines of 51 and the last of 54
    std::string text = Text();
    EXPECT_EQ(text.substr(0, chinese.size() + 2), chinese + "\r\n");
}

TEST_F(ChatOutputTest, LinesOfABatchKeepTheirOrderAndTheirColours) {
    ASSERT_EQ(m_chat.InitChatClient(&m_output), 1);
    const COLORREF speaker = RGB(0x20, 0x90, 0x30);
    m_chat.BeginBatch();
    m_chat.ShowText("一", 9, 0);
    m_chat.ShowText("二", 9, 0);
    m_chat.ShowChat("张三", nullptr, speaker, "三", 9, 0);
    m_chat.ShowText("四", 9, 0);
    m_chat.EndBatch();
    std::string lines[] = {"一", "二", "张三说： 三", "四"};
    COLORREF colours[] = {0x404080, 0x404080, speaker, 0x404080};
    EXPECT_EQ(Text(), lines[0] + "\r\n" + lines[1] + "\r\n" + lines[2] + "\r\n" + lines[3] + "\r\n");
    long at = 0;
    for (int i = 0; i < 4; ++i) {
        long end = at + Chars(lines[i]);
        CHARFORMATA f = FormatOf(at, end);
        EXPECT_TRUE(f.dwMask & CFM_COLOR) << i;
        EXPECT_EQ(f.crTextColor, colours[i]) << i;
        at = end + 1;
    }
}

// WM_PAINTs the control gets, sent or taken from the queue.
int g_paints = 0;
HWND g_watched = nullptr;
LRESULT CALLBACK CountPaints(int code, WPARAM wParam, LPARAM lParam) {
    const CWPSTRUCT* m = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && m->hwnd == g_watched && m->message == WM_PAINT) ++g_paints;
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
LRESULT CALLBACK CountPostedPaints(int code, WPARAM wParam, LPARAM lParam) {
    const MSG* m = reinterpret_cast<const MSG*>(lParam);
    if (code == HC_ACTION && wParam == PM_REMOVE && m->hwnd == g_watched && m->message == WM_PAINT) ++g_paints;
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(ChatOutputTest, ABatchOfLinesIsPaintedOnceAndEndsAtItsLastLine) {
    ASSERT_EQ(m_chat.InitChatClient(&m_output), 1);
    ShowWindow(m_top, SW_SHOW);
    PumpMessages(200);
    g_watched = m_output.m_hWnd;
    HHOOK sent = SetWindowsHookExA(WH_CALLWNDPROC, CountPaints, nullptr, GetCurrentThreadId());
    HHOOK posted = SetWindowsHookExA(WH_GETMESSAGE, CountPostedPaints, nullptr, GetCurrentThreadId());
    // Lines one by one are painted as they come.
    g_paints = 0;
    for (int i = 0; i < 20; ++i) {
        m_chat.ShowText(Line(i, 40).c_str(), 9, 0);
        PumpMessages(0);
    }
    int oneByOne = g_paints;
    // A batch, across the output's trims, is painted once afterwards.
    g_paints = 0;
    m_chat.BeginBatch();
    for (int i = 0; i < 1500; ++i) {
        m_chat.ShowText(Line(i, 40).c_str(), 9, 0);
        if (i % 100 == 0) PumpMessages(0);
    }
    int during = g_paints;
    m_chat.EndBatch();
    PumpMessages(200);
    int after = g_paints - during;
    UnhookWindowsHookEx(sent);
    UnhookWindowsHookEx(posted);
    EXPECT_GE(oneByOne, 10);
    EXPECT_EQ(during, 0);
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(m_output.GetStyle() & WS_VISIBLE);
    // The last line is in view: the first visible line is within a page of the end.
    int lines = m_output.GetLineCount();
    int first = static_cast<int>(m_output.SendMessage(EM_GETFIRSTVISIBLELINE));
    EXPECT_GT(first, lines - 30) << lines;
    EXPECT_EQ(Text().substr(Text().size() - 42), Line(1499, 40) + "\r\n");

    // A hidden output stays hidden through a batch.
    ShowWindow(m_output.m_hWnd, SW_HIDE);
    m_chat.BeginBatch();
    m_chat.ShowText("while hidden", 9, 0);
    m_chat.EndBatch();
    EXPECT_FALSE(m_output.GetStyle() & WS_VISIBLE);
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
