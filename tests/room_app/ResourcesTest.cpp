// The program's side-panel resources: every control of dialog 104 and 138 in
// its place with its class, style and text, and the two bitmaps.
#include "AxHost.h"
#include "RoomAppTestSupport.h"
#include "resource.h"

#include <exdisp.h>

namespace {

// Handles nothing but the initial message, where TRUE leaves the first focus to the dialog
// manager. No program code touches the controls, so the tests see what the template itself makes.
INT_PTR CALLBACK KeepDialog(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

struct Control {
    int id;
    const char* cls;
    // Null skips the comparison, while "" demands an empty text.
    const char* text;
    // Here right and bottom hold a size, not edges.
    RECT dlu;      // left, top, width, height in dialog units
    DWORD style;   // bits that must be set
    // The control's own WS_VISIBLE bit, whatever its parent's state.
    bool visible;
};

// Rectangles and kinds as dialog 104's table gives them.
const Control kSidePanel[] = {
    {IDC_BROWSER, "AtlAxWin", nullptr, {0, 0, 213, 60}, 0, true},
    {IDC_USER_LIST, "SysListView32", "", {0, 60, 213, 103}, LVS_REPORT | LVS_SINGLESEL, true},
    {IDC_HELP_BUTTON, "Button", "帮助(&H)", {13, 170, 35, 15}, 0, true},
    {IDC_SETTINGS, "Button", "设置(&S)", {67, 170, 35, 15}, 0, true},
    {IDC_LOBBY, "Button", "大厅(&P)", {13, 190, 35, 15}, 0, true},
    {IDC_EXIT, "Button", "退出(&X)", {67, 190, 35, 15}, 0, true},
    // (the rich edit keeps its scroll bar out of its style until it needs one)
    {IDC_CHAT_OUTPUT, "RichEdit20A", "", {0, 213, 213, 106}, ES_MULTILINE | ES_READONLY, true},
    {IDC_PHRASES, "ComboBox", nullptr, {7, 321, 108, 111}, CBS_DROPDOWNLIST, true},
    {IDC_TALK_TARGET, "ComboBox", nullptr, {123, 324, 53, 81}, CBS_DROPDOWNLIST, true},
    {IDC_CHAT_COLOR, "Button", "颜色", {181, 323, 25, 13}, 0, true},
    {IDC_CHAT_INPUT, "Edit", "", {0, 338, 181, 13}, ES_AUTOHSCROLL, true},
    {IDC_SEND, "Button", "发送", {181, 340, 25, 14}, 0, true},
};

// The hidden IDCANCEL button is part of the template too, and the picture's frame is expected
// hidden: it marks a place without being drawn itself.
const Control kMessageWindow[] = {
    {IDOK, "Button", "确定", {72, 27, 28, 12}, 0, true},
    {IDCANCEL, "Button", "Cancel", {77, 0, 14, 6}, 0, false},
    {IDC_MSG_TEXT, "Edit", "", {28, 6, 132, 17}, ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, true},
    {IDC_MSG_PICTURE, "Static", "", {1, 5, 25, 21}, SS_BLACKFRAME, false},
};

// A missing control ends this function at once, since its handle serves every later check, but the
// calling test carries on. The other checks report the control's id and let the loop continue.
void ExpectControls(HWND dlg, const Control* controls, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        const Control& c = controls[i];
        HWND w = GetDlgItem(dlg, c.id);
        ASSERT_NE(w, nullptr) << c.id;
        EXPECT_STRCASEEQ(ClassOf(w).c_str(), c.cls) << c.id;
        if (c.text) {
            EXPECT_EQ(WindowText(w), c.text) << c.id;
        }
        // The dialog manager maps the place and the size each on its own.
        RECT want = c.dlu;
        // Mapping left and width apart matters for rounding. With a horizontal base unit of 6,
        // left 67 becomes 101 and width 35 becomes 53, ending at 154, whereas the edge 102 mapped
        // directly would give 153.
        MapDialogRect(dlg, &want);
        RECT got;
        GetWindowRect(w, &got);
        MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&got), 2);
        EXPECT_EQ(got.left, want.left) << c.id;
        EXPECT_EQ(got.top, want.top) << c.id;
        EXPECT_EQ(got.right - got.left, want.right) << c.id;
        // A drop-down list's window is its closed field.
        if (std::string(c.cls) != "ComboBox") {
            EXPECT_EQ(got.bottom - got.top, want.bottom) << c.id;
        }
        DWORD style = static_cast<DWORD>(GetWindowLongA(w, GWL_STYLE));
        EXPECT_EQ(style & c.style, c.style) << c.id;
        // Read from the style because IsWindowVisible also asks the ancestors, and the side
        // panel's top-level window is hidden.
        EXPECT_EQ((style & WS_VISIBLE) != 0, c.visible) << c.id;
    }
}

TEST(Resources, SidePanelDialogHoldsEveryControlInItsPlace) {
    // Has to come before the dialog is created: the template names AtlAxWin and RichEdit20A, and a
    // control class not yet registered makes the creation fail.
    StartWindowPieces();
    HWND top = MakeTopLevel();
    HWND dlg = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_RIGHTVIEW), top, &KeepDialog, 0);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(GetWindowLongA(dlg, GWL_STYLE) & WS_CHILD, WS_CHILD);
    // A client rectangle starts at 0, 0, so its right and bottom can be compared directly with the
    // mapped size.
    RECT want = {0, 0, 213, 364}, got;
    MapDialogRect(dlg, &want);
    GetClientRect(dlg, &got);
    EXPECT_EQ(got.right, want.right);
    EXPECT_EQ(got.bottom, want.bottom);
    ExpectControls(dlg, kSidePanel, sizeof kSidePanel / sizeof kSidePanel[0]);
    // The browser pane holds a WebBrowser and has navigated nowhere.
    IUnknown* control = nullptr;
    ASSERT_EQ(AxGetControl(GetDlgItem(dlg, IDC_BROWSER), &control), S_OK);
    IWebBrowser2* browser = nullptr;
    EXPECT_EQ(control->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(&browser)), S_OK);
    if (browser) browser->Release();
    // AxGetControl hands out a counted reference, released here separately from the one
    // QueryInterface gave. Both go before the window that hosts the control is destroyed.
    control->Release();
    // Takes the dialog, its child, down with it.
    DestroyWindow(top);
}

TEST(Resources, MessageWindowDialog) {
    // Needs no StartWindowPieces: Button, Edit and Static are system classes.
    HWND dlg = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_MSGPOPUP), nullptr, &KeepDialog, 0);
    ASSERT_NE(dlg, nullptr);
    // The message window test tells its untitled window by this caption.
    EXPECT_EQ(WindowText(dlg), "Dialog");
    DWORD style = static_cast<DWORD>(GetWindowLongA(dlg, GWL_STYLE));
    // WS_CAPTION is made of two bits, so the masked value is compared whole; a mere nonzero test
    // would accept a border alone.
    EXPECT_EQ(style & (WS_POPUP | WS_CAPTION | WS_SYSMENU), static_cast<DWORD>(WS_POPUP | WS_CAPTION | WS_SYSMENU));
    EXPECT_TRUE(GetWindowLongA(dlg, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME);
    RECT want = {0, 0, 160, 44}, got;
    MapDialogRect(dlg, &want);
    GetClientRect(dlg, &got);
    EXPECT_EQ(got.right, want.right);
    EXPECT_EQ(got.bottom, want.bottom);
    ExpectControls(dlg, kMessageWindow, sizeof kMessageWindow / sizeof kMessageWindow[0]);
    DestroyWindow(dlg);
}

TEST(Resources, BitmapsOfThePanelAndTheMessageWindow) {
    struct Case {
        int id;
        bool whiteCorners;  // drawn transparent over the dialog
    } cases[] = {{IDB_SIDEPANEL, false}, {IDB_MSGPOPUP, true}};
    for (const Case& c : cases) {
        // As a DIB section the bitmap keeps its own colour format instead of being converted to
        // the display's, so the pixels read below are those stored.
        HBITMAP bitmap = static_cast<HBITMAP>(
            LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(c.id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
        ASSERT_NE(bitmap, nullptr) << c.id;
        BITMAP bm = {};
        GetObjectA(bitmap, sizeof bm, &bm);
        EXPECT_GT(bm.bmWidth, 0);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, bitmap);
        // The second sample lies four rows below the middle: (16, 20) in a 32 by 32 bitmap.
        COLORREF corner = GetPixel(dc, 0, 0), centre = GetPixel(dc, bm.bmWidth / 2, bm.bmHeight / 2 + 4);
        // Checks both ways: the panel's bitmap must not have a white corner, the message window's
        // must.
        EXPECT_EQ(corner == RGB(255, 255, 255), c.whiteCorners) << c.id;
        EXPECT_NE(centre, RGB(255, 255, 255)) << c.id;
        // The bitmap has to leave the device context first, as an object still selected into one
        // cannot be properly deleted.
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
}

}  // namespace
