// The message window: modeless over its parent, the caption only when one is
// given, the text in 1004, the picture drawn white-transparent over frame
// 1020, several at once, gone with its OK.
#include "MsgPopupDlg.h"
#include "RoomAppTestSupport.h"
#include "resource.h"

#include <vector>

namespace {

// #32770 is the window class of standard dialogs. Returning TRUE keeps the enumeration going, so
// that several open message windows are gathered rather than just the first.
BOOL CALLBACK NoteDialog(HWND w, LPARAM lp) {
    if (ClassOf(w) == "#32770") reinterpret_cast<std::vector<HWND>*>(lp)->push_back(w);
    return TRUE;
}

// Looks at this thread's top-level windows alone; the parent, a STATIC, falls out by its class.
// Callers should not count on the order of the result.
std::vector<HWND> Dialogs() {
    std::vector<HWND> found;
    EnumThreadWindows(GetCurrentThreadId(), &NoteDialog, reinterpret_cast<LPARAM>(&found));
    return found;
}

TEST(MessageWindow, ShowsItsTextsOverItsParentAndGoesWithOk) {
    HWND parent = CreateWindowExA(0, "STATIC", "parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 500, 400, nullptr,
                                  nullptr, GetModuleHandleA(nullptr), nullptr);
    CWnd parentObject;
    parentObject.m_hWnd = parent;
    ShowMessageWindow("警告：系统发现大厅尚未安装", nullptr, &parentObject);
    ShowMessageWindow("第二条", "标题", &parentObject);
    // Takes the handle back out, so that the wrapper no longer refers to the parent when it goes
    // out of scope; the test destroys that window itself at its end.
    parentObject.m_hWnd = nullptr;
    std::vector<HWND> shown = Dialogs();
    ASSERT_EQ(shown.size(), 2u);
    HWND first = nullptr, second = nullptr;
    // Sorts by caption: "Dialog" is the template's own, left in place by the null title. Were both
    // captions alike, one handle would stay null and the next check would stop the test.
    for (HWND w : shown) (WindowText(w) == "Dialog" ? first : second) = w;
    ASSERT_TRUE(first && second);
    EXPECT_EQ(WindowText(second), "标题");
    EXPECT_EQ(WindowText(GetDlgItem(first, IDC_MSG_TEXT)), "警告：系统发现大厅尚未安装");
    EXPECT_EQ(WindowText(GetDlgItem(second, IDC_MSG_TEXT)), "第二条");
    EXPECT_TRUE(IsWindowVisible(first));
    EXPECT_EQ(GetWindow(first, GW_OWNER), parent);

    // Centred over the parent.
    RECT p, d;
    GetWindowRect(parent, &p);
    GetWindowRect(first, &d);
    // One pixel of slack for halving: a 301 wide dialog over a parent from 100 to 600 may give 349
    // or 350.
    EXPECT_NEAR((d.left + d.right) / 2, (p.left + p.right) / 2, 1);
    EXPECT_NEAR((d.top + d.bottom) / 2, (p.top + p.bottom) / 2, 1);

    SendMessageA(second, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);  // Escape
    EXPECT_FALSE(IsWindow(second));

    // The picture: its blue disc inside frame 1020, its white corner not drawn.
    InvalidateRect(first, nullptr, TRUE);
    UpdateWindow(first);
    PumpMessages(300);
    RECT frame;
    GetWindowRect(GetDlgItem(first, IDC_MSG_PICTURE), &frame);
    MapWindowPoints(nullptr, first, reinterpret_cast<POINT*>(&frame), 2);
    HDC dc = GetDC(first);
    COLORREF disc = GetPixel(dc, frame.left + 16, frame.top + 26);
    COLORREF corner = GetPixel(dc, frame.left, frame.top);
    COLORREF background = GetPixel(dc, 0, frame.top);
    ReleaseDC(first, dc);
    EXPECT_EQ(disc, RGB(0x30, 0x60, 0xC0));
    EXPECT_EQ(corner, background);
    // Without this, a white background would let a painted white corner pass the comparison above.
    EXPECT_NE(corner, RGB(255, 255, 255));

    SendMessageA(first, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_FALSE(IsWindow(first));
    EXPECT_TRUE(Dialogs().empty());
    DestroyWindow(parent);
}

}  // namespace
