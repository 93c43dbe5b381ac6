// The chat library's dressed controls on real windows under Wine: the
// skinned panel's picture, the hover and image buttons' looks, the input's
// keys through the dialog manager, the colour picker's popup run with keys,
// the picture picker on the data set's pictures, and the phrase and font
// dialogs driven like a user would.
#include "CChatFontDlg.h"
#include "CChatInputEdit.h"
#include "CColorPicker.h"
#include "CEmotionLangDlg.h"
#include "CHoverButton.h"
#include "CImageButton.h"
#include "CPicturePicker.h"
#include "CSkinPanel.h"
#include "ChatGlobals.h"
#include "ChatIds.h"
#include "ChatPlatform.h"
#include "Framework.h"
#include "PhraseStore.h"
#include "SkinPanelLook.h"
#include "Win32ChatProfile.h"
#include "WindowDriver.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "PumpMessages.h"

namespace {

const UINT IDD_CONTROLS = 900;

// The pixels a window paints into a 32-bit picture (WM_PRINTCLIENT).
class CPainted {
public:
    explicit CPainted(HWND wnd) {
        RECT r;
        GetClientRect(wnd, &r);
        m_w = r.right;
        m_h = r.bottom;
        BITMAPINFO bi = {};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = m_w;
        bi.bmiHeader.biHeight = -m_h;  // top-down
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        HDC dc = CreateCompatibleDC(nullptr);
        HBITMAP bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ old = SelectObject(dc, bmp);
        SendMessageA(wnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
        GdiFlush();
        const DWORD* p = static_cast<const DWORD*>(bits);
        m_px.assign(p, p + m_w * m_h);
        SelectObject(dc, old);
        DeleteObject(bmp);
        DeleteDC(dc);
    }
    COLORREF At(int x, int y) const {
        DWORD v = m_px[static_cast<size_t>(y * m_w + x)];
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }
    int Width() const { return m_w; }
    int Height() const { return m_h; }

private:
    int m_w = 0, m_h = 0;
    std::vector<DWORD> m_px;
};

class CControlsDlg : public CDialogImpl {
public:
    CControlsDlg() : CDialogImpl(IDD_CONTROLS) {}
    std::vector<std::string> commands;
    std::vector<UINT> notifications;
    std::vector<WPARAM> pictures;

    BEGIN_MSG_MAP(CControlsDlg)
        MESSAGE_HANDLER(WM_COMMAND, OnCommand)
        MESSAGE_HANDLER(WM_NOTIFY, OnNotify)
        MESSAGE_HANDLER(WM_PICTURE_CHOSEN, OnPicture)
    END_MSG_MAP()

    LRESULT OnCommand(UINT, WPARAM wParam, LPARAM lParam, BOOL& handled) {
        if (HIWORD(wParam) != 0 && HIWORD(wParam) != BN_CLICKED) {
            handled = FALSE;
            return 0;
        }
        commands.push_back(std::to_string(LOWORD(wParam)) + (lParam ? " control" : ""));
        return 0;
    }
    LRESULT OnNotify(UINT, WPARAM, LPARAM lParam, BOOL& handled) {
        const NMHDR* h = reinterpret_cast<const NMHDR*>(lParam);
        if (h->idFrom == 1064) notifications.push_back(h->code);
        handled = FALSE;
        return 0;
    }
    LRESULT OnPicture(UINT, WPARAM wParam, LPARAM, BOOL&) {
        pictures.push_back(wParam);
        return 0;
    }
};

class Controls : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(dlg.Create(nullptr), nullptr); }
    void TearDown() override {
        if (dlg.m_hWnd) dlg.DestroyWindow();
    }
    CControlsDlg dlg;
};

TEST_F(Controls, ASkinnedPanelShowsItsRenderedPicture) {
    CSkinPanel panel;
    ASSERT_TRUE(panel.SubclassWindow(dlg.GetDlgItem(1060)));
    // The owner-draw type replaces the static's own.
    EXPECT_EQ(panel.GetStyle() & 0x1F, static_cast<DWORD>(SS_OWNERDRAW));
    EXPECT_EQ(panel.GetStyle() & (WS_CLIPSIBLINGS | WS_CLIPCHILDREN | SS_NOTIFY),
              static_cast<DWORD>(WS_CLIPSIBLINGS | WS_CLIPCHILDREN | SS_NOTIFY));
    panel.RenderSkinPanel(SKIN_RADIUS, SKIN_SHADOW_DEPTH, kSkinLit, kSkinShade, kSkinFill, IDB_BACKGROUND);
    CPainted shown(panel.m_hWnd);
    ASSERT_GT(shown.Width(), 40);
    EXPECT_EQ(shown.At(0, 0), RGB(223, 224, 239));  // the tile in the margin
    EXPECT_EQ(shown.At(shown.Width() - 1, shown.Height() - 1), RGB(223, 224, 239));
    EXPECT_EQ(shown.At(shown.Width() / 2, shown.Height() / 2), RGB(255, 255, 255));  // the fill inside
    // A missing tile: the plain fill.
    panel.RenderSkinPanel(SKIN_RADIUS, SKIN_SHADOW_DEPTH, kSkinLit, kSkinShade, kSkinFill, 9999);
    EXPECT_EQ(CPainted(panel.m_hWnd).At(0, 0), RGB(255, 255, 255));
}

// Each state of the button set by the user's means (the keyboard's focus,
// the mouse's hover report), its picture against the drawing's tables: at
// 64 steps down the button, red and green 255 - i/4 hovered and 255 - i/3
// not; blue 255 - i/3 hovered with emphasis (the focus), 255 - i/4 not
// hovered with it, 255 - i/5 without; the left edge orange while hovered,
// blue while focused and not hovered, no line otherwise.
TEST_F(Controls, AHoverButtonShowsGradientAndEdgeLinesByState) {
    CHoverButton button;
    ASSERT_TRUE(button.SubclassOwnerDraw(dlg.GetDlgItem(1004)));
    HWND input = dlg.GetDlgItem(1002);
    dlg.ShowWindow(SW_SHOW);
    RECT r;
    button.GetClientRect(&r);
    const int edgeX = GetSystemMetrics(SM_CXEDGE), edgeY = GetSystemMetrics(SM_CYEDGE);
    const int L = edgeX, T = edgeY, B = r.bottom - edgeY, h = B - T;
    const int y = T + h / 2, i = 63 * y / h, midX = r.right / 2 + 12;
    const COLORREF orange = RGB(250, 196, 88), blue = RGB(153, 198, 252);
    const struct {
        const char* what;
        bool focus, hover;
        COLORREF middle, left;
    } cases[] = {
        {"plain", false, false, RGB(255 - i / 3, 255 - i / 3, 255 - i / 5), RGB(255 - i / 3, 255 - i / 3, 255 - i / 5)},
        {"focused", true, false, RGB(255 - i / 3, 255 - i / 3, 255 - i / 4), blue},
        {"focused and hovered", true, true, RGB(255 - i / 4, 255 - i / 4, 255 - i / 3), orange},
        {"hovered", false, true, RGB(255 - i / 4, 255 - i / 4, 255 - i / 5), orange},
        {"left again", false, false, RGB(255 - i / 3, 255 - i / 3, 255 - i / 5), RGB(255 - i / 3, 255 - i / 3, 255 - i / 5)},
    };
    for (const auto& c : cases) {
        SetFocus(c.focus ? button.m_hWnd : input);
        ASSERT_EQ(GetFocus(), c.focus ? button.m_hWnd : input) << c.what;
        button.SendMessage(c.hover ? WM_MOUSEHOVER : WM_MOUSELEAVE);
        EXPECT_EQ(!!button.m_bHover, c.hover) << c.what;
        CPainted shown(button.m_hWnd);
        EXPECT_EQ(shown.At(midX, y), c.middle) << c.what;
        EXPECT_EQ(shown.At(L, y), c.left) << c.what;
    }
}

TEST_F(Controls, AnImageButtonShowsItsBitmapAndTheHoverOneWhileLatched) {
    CImageButton button;
    ASSERT_TRUE(button.SubclassImages(dlg.GetDlgItem(1039), IDB_PICTURE, IDB_PICTURE_PRESSED, IDB_PICTURE_HOVER));
    RECT r;
    button.GetClientRect(&r);
    // The art's face colours (tools/chatart): the frame of a normal and of a hovered image.
    EXPECT_EQ(CPainted(button.m_hWnd).At(r.right / 2, 0), RGB(160, 180, 215));
    button.m_bLatched = TRUE;
    EXPECT_EQ(CPainted(button.m_hWnd).At(r.right / 2, 0), RGB(229, 151, 0));
    CImageButton bare;
    ASSERT_TRUE(bare.SubclassImages(dlg.GetDlgItem(1006), 0, 0, 0));
    EXPECT_EQ(CPainted(bare.m_hWnd).At(3, 3), GetSysColor(COLOR_BTNFACE));
}

TEST_F(Controls, TheInputSendsOnItsKeyAndTheDialogsDefaultButtonDoesNotTakeIt) {
    CChatInputEdit edit;
    ASSERT_TRUE(edit.SubclassWindow(dlg.GetDlgItem(1002)));
    edit.SetSendMode(dlg.m_hWnd, FALSE, FALSE);  // Enter sends
    ASSERT_TRUE(AfxInstallMessageHook());
    edit.SetWindowText("hello");
    // The dialog manager translates the key: the CR it types after the send is dropped.
    PostMessageA(edit.m_hWnd, WM_KEYDOWN, VK_RETURN, 0);
    testing_support::PumpMessages(100);
    EXPECT_EQ(dlg.commands, (std::vector<std::string>{"1004"}));  // not the default button 1005
    char text[64] = "?";
    edit.GetWindowText(text, sizeof text);
    EXPECT_STREQ(text, "");

    dlg.commands.clear();
    edit.SetSendMode(dlg.m_hWnd, TRUE, TRUE);  // Ctrl+Enter sends, then closes
    edit.SetWindowText("two");
    PostMessageA(edit.m_hWnd, WM_KEYDOWN, VK_RETURN, 0);  // Enter alone: a new line
    PostMessageA(edit.m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
    PostMessageA(edit.m_hWnd, WM_SYSKEYDOWN, 'S', 1 << 29);
    testing_support::PumpMessages(100);
    EXPECT_EQ(dlg.commands, (std::vector<std::string>{"2", "1004"}));
    edit.SendMessage(WM_KEYDOWN, VK_CONTROL);
    edit.SendMessage(WM_KEYDOWN, VK_RETURN);
    EXPECT_EQ(dlg.commands.back(), "1005");
    AfxRemoveMessageHook();
}

TEST_F(Controls, TheColourPickerRunsItsPopupWithKeysAndTellsItsOwner) {
    CColorPicker picker;
    ASSERT_TRUE(picker.SubclassWindow(dlg.GetDlgItem(1064)));
    EXPECT_EQ(picker.GetStyle() & BS_TYPEMASK, static_cast<DWORD>(BS_OWNERDRAW));
    dlg.ShowWindow(SW_SHOWNOACTIVATE);
    picker.m_clrCurrent = RGB(0, 0, 255);
    // From no cell: Right to "Automatic", Right to black; Enter takes it.
    for (WPARAM key : {WPARAM(VK_RIGHT), WPARAM(VK_RIGHT), WPARAM(VK_RETURN)}) PostMessageA(picker.m_hWnd, WM_KEYDOWN, key, 0);
    EXPECT_TRUE(picker.RunPopup());
    EXPECT_EQ(picker.m_clrCurrent, RGB(0, 0, 0));
    EXPECT_EQ(dlg.notifications, (std::vector<UINT>{CPN_DROPDOWN, CPN_SELCHANGE, CPN_CLOSEUP, CPN_SELENDOK}));

    dlg.notifications.clear();
    for (WPARAM key : {WPARAM(VK_DOWN), WPARAM(VK_ESCAPE)}) PostMessageA(picker.m_hWnd, WM_KEYDOWN, key, 0);
    EXPECT_FALSE(picker.RunPopup());
    EXPECT_EQ(picker.m_clrCurrent, RGB(0, 0, 0));
    EXPECT_EQ(dlg.notifications, (std::vector<UINT>{CPN_DROPDOWN, CPN_CLOSEUP, CPN_SELENDCANCEL}));

    // "Automatic": the button then shows the default colour.
    for (WPARAM key : {WPARAM(VK_RIGHT), WPARAM(VK_RETURN)}) PostMessageA(picker.m_hWnd, WM_KEYDOWN, key, 0);
    EXPECT_TRUE(picker.RunPopup());
    EXPECT_EQ(picker.m_clrCurrent, kColourAutomatic);
}

TEST_F(Controls, ThePicturePickerShowsTheDataSetsPicturesAndHandsOnAChoice) {
    SetChatDataDir("C:\\Hollen\\chat");  // the lobby set-up writes the data set there
    CWin32ChatProfile profile;
    SetChatProfile(&profile);
    CPicturePicker picker;
    ASSERT_NE(picker.Create(dlg.m_hWnd), nullptr);
    EXPECT_EQ(picker.GetPictureCount(), 24);
    EXPECT_EQ(picker.m_records.GetCount(), 24);
    RECT r;
    picker.GetWindowRect(&r);
    EXPECT_EQ(r.right - r.left, 320);  // fitted to three rows of ten
    EXPECT_EQ(r.bottom - r.top, 96);
    picker.ShowWindow(SW_SHOWNA);
    HWND edit = dlg.GetDlgItem(1002);
    SetWindowTextA(edit, "hi");
    picker.SetTargetEdit(edit);
    picker.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(40, 40));  // picture 12
    EXPECT_EQ(dlg.pictures, (std::vector<WPARAM>{11}));
    char text[64] = "";
    GetWindowTextA(edit, text, sizeof text);
    EXPECT_STREQ(text, "hi[img]12.gif[/img]");
    EXPECT_FALSE(picker.IsWindowVisible());
    picker.ShowWindow(SW_SHOWNA);
    picker.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(200, 70));  // an empty cell of the third row
    EXPECT_EQ(dlg.pictures.size(), 1u);
    EXPECT_FALSE(picker.IsWindowVisible());
    picker.DestroyPickerWindow();
    EXPECT_EQ(picker.m_hWnd, nullptr);
    SetChatProfile(nullptr);
    SetChatDataDir("");
}

// Runs `drive` on this thread's dialog with caption `caption` once it is up.
class CDialogDriver {
public:
    CDialogDriver(const char* caption, std::function<void(HWND)> drive) {
        m_driver.Then("#32770", caption, drive);
    }
    bool Done() const { return m_driver.Done(); }

private:
    CWindowDriver m_driver;
};

TEST(Dialogs, TheFontDialogReturnsTheChosenStyleUnderlineAndSizeTwo) {
    CChatFontDlg font(TRUE, FALSE, TRUE, 9, RGB(255, 0, 0));  // bold italic
    std::vector<LRESULT> shownStyle;
    CDialogDriver driver("\xd7\xd6\xcc\xe5", [&](HWND d) {  // "字体"
        shownStyle.push_back(SendDlgItemMessageA(d, IDC_FD_STYLE, CB_GETCURSEL, 0, 0));
        SendDlgItemMessageA(d, IDC_FD_STYLE, CB_SETCURSEL, 1, 0);  // italic only
        CheckDlgButton(d, IDC_FD_UNDERLINE, BST_CHECKED);
        PostMessageA(d, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(font.DoModal(nullptr), 1);
    EXPECT_EQ(shownStyle, std::vector<LRESULT>{3});  // "粗斜体"
    EXPECT_FALSE(font.IsBold());
    EXPECT_TRUE(font.IsItalic());
    EXPECT_TRUE(font.IsUnderline());
    EXPECT_EQ(font.GetSize(), 2);  // whatever the size list shows
    EXPECT_EQ(font.GetColour(), RGB(255, 0, 0));
}

TEST(Dialogs, TheEmotionDialogAddsEditsDeletesAndChoosesPhrases) {
    SetChatDataDir("C:\\Hollen\\chat-test");
    CreateDirectoryA("C:\\Hollen\\chat-test", nullptr);
    PhraseStore store;
    PhraseRecord wave{};
    lstrcpyA(wave.command, "wave");
    lstrcpyA(wave.toOthers, "%1 waves at %2");
    lstrcpyA(wave.selfTalk, "%1 waves");
    lstrcpyA(wave.toSelf, "%1 waves at a mirror");
    ASSERT_TRUE(store.AddPhrase(&wave));

    // Add "hug" through the phrase editor, then choose the third row of the
    // first phrase (the new one): its command comes back.
    CEmotionLangDlg dialog(&store);
    std::vector<std::string> rows;
    CDialogDriver driver("\xb1\xed\xc7\xe9\xd3\xef\xd1\xd4", [&](HWND d) {  // "表情语言"
        CDialogDriver* inner = new CDialogDriver("\xb1\xe0\xbc\xad\xb6\xcc\xd3\xef", [](HWND e) {  // "编辑短语"
            SetDlgItemTextA(e, IDC_PE_COMMAND, " Hug ");
            SetDlgItemTextA(e, IDC_PE_TO_OTHERS, "%1 hugs %2");
            SetDlgItemTextA(e, IDC_PE_SELF_TALK, "%1 hugs");
            SetDlgItemTextA(e, IDC_PE_TO_SELF, "%1 hugs\r\nhimself");
            PostMessageA(e, WM_COMMAND, IDOK, 0);
        });
        SendMessageA(d, WM_COMMAND, 1034, 0);  // add: runs the editor
        delete inner;
        HWND list = GetDlgItem(d, IDC_EL_LIST);
        char text[64];
        for (int i = 0; i < ListView_GetItemCount(list); ++i) {
            ListView_GetItemText(list, i, 0, text, sizeof text);
            rows.push_back(text);
        }
        ListView_SetItemState(list, 2, LVIS_SELECTED, LVIS_SELECTED);
        PostMessageA(d, WM_COMMAND, 1037, 0);
    });
    EXPECT_EQ(dialog.DoModal(nullptr), 1);
    EXPECT_EQ(rows, (std::vector<std::string>{"hug", "", "", "wave", "", ""}));
    char command[32];
    dialog.GetCommand(command, sizeof command);
    EXPECT_STREQ(command, "hug");
    PhraseRecord hug;
    ASSERT_TRUE(store.LookupPhrase("hug", &hug));
    EXPECT_STREQ(hug.toSelf, "%1 hugs himself");  // line breaks became blanks
    // The store wrote its file.
    EXPECT_NE(GetFileAttributesA("C:\\Hollen\\chat-test\\emotions.dat"), INVALID_FILE_ATTRIBUTES);
    DeleteFileA("C:\\Hollen\\chat-test\\emotions.dat");
    RemoveDirectoryA("C:\\Hollen\\chat-test");
    SetChatDataDir("");
}

}  // namespace
