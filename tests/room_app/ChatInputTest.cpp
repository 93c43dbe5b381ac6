// The chat input: its colours through the owner's reflected WM_CTLCOLOREDIT,
// and the history keys it takes before the side panel sees them.
#include "EditEx.h"
#include "RoomAppTestSupport.h"

namespace {

class ChatInputTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_owner.CreateEx(0, AfxFrameworkClass("ChatInputOwner"), "owner", WS_OVERLAPPEDWINDOW, 0, 0, 300,
                                     100, nullptr, nullptr));
        HWND edit = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0, 200, 20, m_owner.m_hWnd,
                                    reinterpret_cast<HMENU>(1008), GetModuleHandleA(nullptr), nullptr);
        ASSERT_TRUE(m_input.SubclassWindow(edit));
    }
    void TearDown() override { m_owner.DestroyWindow(); }

    // A key as the message loop hands it to the input's pre-translation.
    BOOL Key(UINT key) {
        MSG msg = {};
        msg.hwnd = m_input.m_hWnd;
        msg.message = WM_KEYDOWN;
        msg.wParam = key;
        return m_input.PreTranslateMessage(&msg);
    }
    std::string Text() { return WindowText(m_input.m_hWnd); }

    CWnd m_owner;
    CEditEx m_input;
};

TEST_F(ChatInputTest, ColoursComeBackFromTheOwner) {
    m_input.SetBkColor(0xE6AF96);
    m_input.SetTextColor(RGB(200, 0, 10));
    HDC dc = CreateCompatibleDC(nullptr);
    HBRUSH brush = reinterpret_cast<HBRUSH>(
        m_owner.SendMessage(WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(m_input.m_hWnd)));
    ASSERT_NE(brush, nullptr);
    LOGBRUSH lb = {};
    GetObjectA(brush, sizeof lb, &lb);
    EXPECT_EQ(lb.lbColor, 0xE6AF96u);
    EXPECT_EQ(GetTextColor(dc), RGB(200, 0, 10));
    EXPECT_EQ(GetBkColor(dc), 0xE6AF96u);
    // A new background gives a new brush.
    m_input.SetBkColor(RGB(1, 2, 3));
    brush = reinterpret_cast<HBRUSH>(
        m_owner.SendMessage(WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(m_input.m_hWnd)));
    GetObjectA(brush, sizeof lb, &lb);
    EXPECT_EQ(lb.lbColor, RGB(1, 2, 3));
    DeleteDC(dc);
}

TEST_F(ChatInputTest, UpAndDownWalkTheLinesEnteredWithEnter) {
    for (const char* line : {"one", "two", "one"}) {
        m_input.SetWindowText(line);
        EXPECT_FALSE(Key(VK_RETURN));  // Enter goes on to the side panel
    }
    EXPECT_EQ(m_input.m_history.Count(), 2);
    m_input.SetWindowText("");
    EXPECT_TRUE(Key(VK_UP));
    EXPECT_EQ(Text(), "two");
    int start = 0, end = 0;
    m_input.GetSel(start, end);
    EXPECT_EQ(start, 3);  // the caret at the end
    EXPECT_EQ(end, 3);
    EXPECT_TRUE(Key(VK_UP));
    EXPECT_EQ(Text(), "one");
    EXPECT_TRUE(Key(VK_UP));
    EXPECT_EQ(Text(), "");
    EXPECT_TRUE(Key(VK_DOWN));
    EXPECT_EQ(Text(), "one");
    // Delete over the whole line takes the entry under the cursor out.
    m_input.SetSel(0, -1);
    EXPECT_FALSE(Key(VK_DELETE));
    EXPECT_EQ(m_input.m_history.Count(), 1);
    EXPECT_FALSE(Key('A'));  // other keys go on as they are
}

}  // namespace
