// The window implementations on real windows: subclassed template controls
// with their own maps and reflected notifications, modal and modeless
// dialogs, a contained window under a second map, centring, and the
// message hook that gives modeless dialogs their dialog keys in a loop that
// is not the framework's.
#include "AxHost.h"
#include "Framework.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "PumpMessages.h"

namespace {

const UINT IDD_LAYER = 203;

std::vector<std::string> g_log;

// A push button made owner-drawn that draws and clicks through its owner's
// reflections.
class CTestButton : public CWindowImpl {
public:
    int drawn = 0, clicked = 0, moves = 0;
    BEGIN_MSG_MAP(CTestButton)
        MESSAGE_HANDLER(WM_MOUSEMOVE, OnMouseMove)
        MESSAGE_HANDLER(OCM_DRAWITEM, OnDrawItem)
        REFLECTED_COMMAND_CODE_HANDLER(BN_CLICKED, OnClicked)
    END_MSG_MAP()
    LRESULT OnMouseMove(UINT, WPARAM, LPARAM, BOOL& handled) {
        ++moves;
        handled = FALSE;  // the button's own handling goes on
        return 0;
    }
    LRESULT OnDrawItem(UINT, WPARAM, LPARAM lParam, BOOL&) {
        if (reinterpret_cast<DRAWITEMSTRUCT*>(lParam)->hwndItem == m_hWnd) ++drawn;
        return TRUE;
    }
    LRESULT OnClicked(WORD, WORD id, HWND, BOOL&) {
        ++clicked;
        g_log.push_back("button clicked " + std::to_string(id));
        return 0;
    }
};

class CLayerDialog : public CDialogImpl {
public:
    CLayerDialog() : CDialogImpl(IDD_LAYER) {}
    CTestButton button;
    int endWith = -1;
    bool destroyOnOk = false;
    LPARAM initParam = 0;

    BEGIN_MSG_MAP(CLayerDialog)
        MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        COMMAND_ID_HANDLER(IDOK, OnOk)
        COMMAND_ID_HANDLER(IDCANCEL, OnCancel)
    END_MSG_MAP()

    LRESULT OnInitDialog(UINT, WPARAM, LPARAM lParam, BOOL&) {
        initParam = lParam;
        EXPECT_TRUE(button.SubclassWindow(GetDlgItem(1003)));
        button.ModifyStyle(0, BS_OWNERDRAW);
        if (endWith >= 0) PostMessage(WM_COMMAND, IDOK);
        return TRUE;
    }
    LRESULT OnOk(WORD, WORD, HWND, BOOL&) {
        g_log.push_back("ok");
        if (IsModal())
            EndDialog(endWith);
        else if (destroyOnOk)
            EndDialog(0);  // destroys the modeless dialog from inside its handler
        return 0;
    }
    LRESULT OnCancel(WORD, WORD, HWND, BOOL&) {
        g_log.push_back("cancel");
        return 0;
    }
    void PostNcDestroy() override { g_log.push_back("final"); }
};

void Drain() {
    testing_support::PumpMessages(100);
}

TEST(WindowLayer, AModalDialogRunsItsMapAndEndsWithTheGivenValue) {
    g_log.clear();
    CLayerDialog dlg;
    dlg.endWith = 42;
    EXPECT_EQ(dlg.DoModal(nullptr, 77), 42);
    EXPECT_EQ(dlg.initParam, 77);
    EXPECT_EQ(dlg.m_hWnd, nullptr);
    EXPECT_EQ(dlg.button.m_hWnd, nullptr);  // the subclassed control went with the dialog
    EXPECT_EQ(g_log, (std::vector<std::string>{"ok", "final"}));
}

TEST(WindowLayer, ASubclassedTemplateControlTakesItsReflectedNotifications) {
    g_log.clear();
    CLayerDialog dlg;
    ASSERT_NE(dlg.Create(nullptr), nullptr);
    EXPECT_EQ(CWnd::FromHandle(dlg.GetDlgItem(1003)), &dlg.button);
    // Its own messages reach its map, and pass on when the handler says so.
    dlg.button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
    EXPECT_EQ(dlg.button.moves, 1);
    // The owner-drawn button's own painting comes back to it as OCM_DRAWITEM.
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 100, 40);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(memory, bitmap);
    dlg.button.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    EXPECT_GE(dlg.button.drawn, 1);
    // Its click reaches the button as a reflected command, not the dialog.
    dlg.button.SendMessage(BM_CLICK);
    EXPECT_EQ(dlg.button.clicked, 1);
    EXPECT_EQ(g_log, (std::vector<std::string>{"button clicked 1003"}));
    dlg.DestroyWindow();
    EXPECT_EQ(dlg.m_hWnd, nullptr);
}

TEST(WindowLayer, TheMessageHookGivesAModelessDialogItsKeysInAPlainLoop) {
    // Enter in the edit presses the dialog's default button only when the
    // dialog manager sees the key first (no focus needed: other programs may
    // hold the display's focus while the tests run).
    g_log.clear();
    CLayerDialog dlg;
    dlg.destroyOnOk = true;
    ASSERT_NE(dlg.Create(nullptr), nullptr);
    HWND edit = dlg.GetDlgItem(1002);

    PostMessageA(edit, WM_KEYDOWN, VK_RETURN, 0);  // no hook: the edit's own business
    Drain();
    EXPECT_TRUE(g_log.empty());

    ASSERT_TRUE(AfxInstallMessageHook());
    {
        CMessageHookPause pause;  // a loop of one's own: left alone
        PostMessageA(edit, WM_KEYDOWN, VK_RETURN, 0);
        Drain();
        EXPECT_TRUE(g_log.empty());
    }
    // The default button's handler destroys the dialog, which is finished
    // once the handler has returned.
    PostMessageA(edit, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_TRUE(testing_support::PumpUntil([&] { return dlg.m_hWnd == nullptr; }, 2000));
    AfxRemoveMessageHook();
    EXPECT_EQ(g_log, (std::vector<std::string>{"ok", "final"}));
}

// An object that drives a popup of its own through a second map.
class CPopupOwner : public CWindowImpl {
public:
    CPopupOwner() : popup(this, 1) {}
    CContainedWindow popup;
    std::vector<std::string> seen;
    BEGIN_MSG_MAP(CPopupOwner)
        MESSAGE_HANDLER(WM_USER, OnOwnUser)
    ALT_MSG_MAP(1)
        MESSAGE_HANDLER(WM_USER, OnPopupUser)
        MESSAGE_HANDLER(WM_USER + 1, OnPopupPass)
    END_MSG_MAP()
    LRESULT OnOwnUser(UINT, WPARAM, LPARAM, BOOL&) {
        seen.push_back("own");
        return 1;
    }
    LRESULT OnPopupUser(UINT, WPARAM, LPARAM, BOOL&) {
        seen.push_back("popup");
        return 2;
    }
    LRESULT OnPopupPass(UINT, WPARAM, LPARAM, BOOL& handled) {
        seen.push_back("popup passes");
        handled = FALSE;
        return 3;
    }
};

TEST(WindowLayer, AContainedWindowsMessagesGoToItsOwnersSecondMap) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = AfxGetInstanceHandle();
    wc.lpszClassName = "LayerPopup";
    ASSERT_TRUE(RegisterClassA(&wc));
    CPopupOwner owner;
    ASSERT_TRUE(owner.popup.Create("LayerPopup", nullptr, CRect(0, 0, 50, 50), "", WS_POPUP));
    EXPECT_EQ(owner.popup.SendMessage(WM_USER), 2);
    EXPECT_EQ(owner.popup.SendMessage(WM_USER + 1), 0);  // passed on: the class procedure's answer
    EXPECT_EQ(owner.seen, (std::vector<std::string>{"popup", "popup passes"}));
    owner.popup.DestroyWindow();
    UnregisterClassA("LayerPopup", AfxGetInstanceHandle());
}

TEST(WindowLayer, CenterWindowCentresOverAVisibleOwnerElseOnTheWorkArea) {
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, AfxFrameworkClass("LayerOwner"), "owner", WS_OVERLAPPEDWINDOW, 100, 80, 400, 300,
                               nullptr, nullptr));
    owner.ShowWindow(SW_SHOWNOACTIVATE);
    CLayerDialog dlg;
    ASSERT_NE(dlg.Create(owner.m_hWnd), nullptr);
    RECT o, d, area;
    owner.GetWindowRect(&o);
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);

    dlg.CenterWindow();
    dlg.GetWindowRect(&d);
    EXPECT_NEAR((d.left + d.right) / 2.0, (o.left + o.right) / 2.0, 1.0);
    EXPECT_NEAR((d.top + d.bottom) / 2.0, (o.top + o.bottom) / 2.0, 1.0);

    owner.ShowWindow(SW_HIDE);
    dlg.CenterWindow();
    dlg.GetWindowRect(&d);
    EXPECT_NEAR((d.left + d.right) / 2.0, (area.left + area.right) / 2.0, 1.0);
    EXPECT_NEAR((d.top + d.bottom) / 2.0, (area.top + area.bottom) / 2.0, 1.0);
    dlg.DestroyWindow();
    owner.DestroyWindow();
}

// A handler that runs out of memory ends its own message (the message alone
// is told in FrameworkTest): a failed paint is not asked again at once, and
// a pre-translation that fails in the message hook leaves the key as it came.
class CFailingWindow : public CWindowImpl {
public:
    int paints = 0, keys = 0;
    bool failPreTranslate = false;
    BEGIN_MSG_MAP(CFailingWindow)
        MESSAGE_HANDLER(WM_PAINT, OnPaint)
        MESSAGE_HANDLER(WM_KEYDOWN, OnKeyDown)
    END_MSG_MAP()
    LRESULT OnPaint(UINT, WPARAM, LPARAM, BOOL&) {
        ++paints;
        throw std::bad_alloc();
    }
    LRESULT OnKeyDown(UINT, WPARAM, LPARAM, BOOL&) {
        ++keys;
        return 0;
    }
    BOOL PreTranslateMessage(MSG*) override {
        if (failPreTranslate) throw std::bad_alloc();
        return FALSE;
    }
};

TEST(WindowLayer, AFailedPaintOrPreTranslationEndsThere) {
    CFailingWindow wnd;
    ASSERT_TRUE(wnd.CreateEx(0, AfxFrameworkClass("LayerFailing"), "failing", WS_POPUP | WS_VISIBLE, 0, 0, 60, 40,
                             nullptr, nullptr));
    Drain();
    wnd.paints = 0;
    InvalidateRect(wnd.m_hWnd, nullptr, TRUE);
    UpdateWindow(wnd.m_hWnd);
    EXPECT_EQ(wnd.paints, 1);
    EXPECT_FALSE(GetUpdateRect(wnd.m_hWnd, nullptr, FALSE));
    Drain();
    EXPECT_EQ(wnd.paints, 1);
    ASSERT_TRUE(AfxInstallMessageHook());
    wnd.failPreTranslate = true;
    PostMessageA(wnd.m_hWnd, WM_KEYDOWN, 'A', 0);
    EXPECT_TRUE(testing_support::PumpUntil([&] { return wnd.keys == 1; }, 2000));
    AfxRemoveMessageHook();
    wnd.DestroyWindow();
}

TEST(WindowLayer, AnEventSinkThatFailsAnswersTheBrowserWithAnError) {
    struct CFailingSink : CAxEventSink {
        CFailingSink() : CAxEventSink(IID_IDispatch) {}
        void OnEvent(DISPID, DISPPARAMS*) override { throw std::bad_alloc(); }
    } sink;
    DISPPARAMS none = {};
    VARIANT result;
    HRESULT hr = S_OK;
    EXPECT_NO_THROW(hr = sink.Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &none, &result, nullptr, nullptr));
    EXPECT_TRUE(FAILED(hr));
}

}  // namespace
