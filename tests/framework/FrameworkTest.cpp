// The framework's window objects, message maps, creation, destruction,
// splitter, dialogs and message loop on real windows.
#include "Framework.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

namespace {

const UINT IDD_TEST_DIALOG = 200, IDD_TEST_FORM = 201, IDD_REFLECT_DIALOG = 202;

// Shared by the window classes below. Tests clear it before the step they check and then compare
// the entries in order.
std::vector<std::string> g_events;

// Registers the class on the first call only; registering the same name again in this process
// would fail.
const char* TestClass() {
    static bool registered = false;
    if (!registered) {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;  // as the main frame's class: messages still reach the object
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "FrameworkTestWnd";
        RegisterClassA(&wc);
        registered = true;
    }
    return "FrameworkTestWnd";
}

// The lower half of a two-level message map. It logs creation and size, can refuse creation, and
// adds up timer ids.
class CBaseWnd : public CWnd {
public:
    int timers = 0;
    bool failCreate = false;

protected:
    DECLARE_MESSAGE_MAP()
    int OnCreate(LPCREATESTRUCTA cs) {
        g_events.push_back("base create");
        // Answering WM_CREATE with -1 makes the system destroy the window, and the creating call
        // returns null.
        if (failCreate) return -1;
        return CWnd::OnCreate(cs);
    }
    void OnSize(UINT, int cx, int) { g_events.push_back("base size " + std::to_string(cx)); }
    // Adds the id instead of counting calls, so timers 5 and 7 give 12 only if both arrive with
    // their own ids.
    void OnTimer(UINT_PTR id) { timers += static_cast<int>(id); }
};

// CDerivedWnd has no create or timer entry, so those messages are found by searching on from its
// map to this one.
BEGIN_MESSAGE_MAP(CBaseWnd, CWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_TIMER()
END_MESSAGE_MAP()

class CDerivedWnd : public CBaseWnd {
public:
    std::vector<UINT> commands;
    bool selfDelete = false;

protected:
    DECLARE_MESSAGE_MAP()
    void OnSize(UINT type, int cx, int cy) {
        g_events.push_back("derived size " + std::to_string(cx));
        // The search stops at the derived entry, so the base handler runs only through this call.
        // Without it, "base size" would be missing from the log.
        CBaseWnd::OnSize(type, cx, cy);
    }
    void OnOk() { commands.push_back(1); }
    void OnRange(UINT id) { commands.push_back(id); }
    void OnClose() {
        g_events.push_back("close begins");
        // The window is gone when this returns, but the object must outlive the handler:
        // PostNcDestroy waits until OnClose has finished, so the next line still runs on a live
        // object.
        DestroyWindow();
        g_events.push_back("close ends");
    }
    void PostNcDestroy() override {
        g_events.push_back("post nc destroy");
        // Only for objects made with new, and last in the method because no member may be used
        // afterwards. Tests that keep the window on the stack leave the flag false.
        if (selfDelete) delete this;
    }
};

// Both ends of the range belong to it: 10, 11 and 12 reach OnRange, which is told the id, while 13
// reaches nothing.
BEGIN_MESSAGE_MAP(CDerivedWnd, CBaseWnd)
ON_WM_SIZE()
ON_WM_CLOSE()
ON_COMMAND(1, OnOk)
ON_COMMAND_RANGE(10, 12, OnRange)
END_MESSAGE_MAP()

bool MakeWindow(CWnd& w, const char* title = "test") {
    // The style lacks WS_VISIBLE, so the window stays hidden while the tests send it messages.
    return w.CreateEx(0, TestClass(), title, WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr);
}

TEST(Framework, RunTimeClasses) {
    CDerivedWnd w;
    EXPECT_TRUE(w.IsKindOf(RUNTIME_CLASS(CWnd)));
    EXPECT_TRUE(w.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(w.IsKindOf(RUNTIME_CLASS(CView)));
    EXPECT_EQ(RUNTIME_CLASS(CWnd)->CreateObject(), nullptr);  // not dynamically creatable
    EXPECT_TRUE(RUNTIME_CLASS(CFormView)->IsDerivedFrom(RUNTIME_CLASS(CView)));
    EXPECT_FALSE(RUNTIME_CLASS(CView)->IsDerivedFrom(RUNTIME_CLASS(CFormView)));
}

TEST(Framework, MessagesReachTheMostDerivedHandlerAndTheRestTheClassProcedure) {
    g_events.clear();
    CDerivedWnd w;
    ASSERT_TRUE(MakeWindow(w, "title"));
    EXPECT_EQ(CWnd::FromHandle(w.m_hWnd), &w);
    // front() on an empty vector is undefined, so the test stops here if nothing was logged.
    ASSERT_FALSE(g_events.empty());
    EXPECT_EQ(g_events.front(), "base create");  // WM_CREATE reached the object

    g_events.clear();
    w.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(123, 45));
    EXPECT_EQ(g_events, (std::vector<std::string>{"derived size 123", "base size 123"}));
    w.SendMessage(WM_TIMER, 5);
    w.SendMessage(WM_TIMER, 7);
    EXPECT_EQ(w.timers, 12);

    char text[32] = {};
    // No map has an entry for WM_GETTEXT, so the title can come only from the class procedure,
    // DefWindowProcA.
    w.SendMessage(WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, "title");

    w.SendMessage(WM_COMMAND, MAKEWPARAM(1, BN_CLICKED));
    w.SendMessage(WM_COMMAND, MAKEWPARAM(11, 0));
    w.SendMessage(WM_COMMAND, MAKEWPARAM(13, 0));          // outside the range
    w.SendMessage(WM_COMMAND, MAKEWPARAM(1, EN_CHANGE));   // another notification
    EXPECT_EQ(w.commands, (std::vector<UINT>{1, 11}));
    w.DestroyWindow();
    EXPECT_EQ(w.m_hWnd, nullptr);
}

TEST(Framework, FailedCreateLeavesNoWindow) {
    g_events.clear();
    CDerivedWnd w;
    w.failCreate = true;
    EXPECT_FALSE(MakeWindow(w));
    EXPECT_EQ(w.m_hWnd, nullptr);
    // The object is told of its window's end even when creation fails, so a self-deleting object
    // would be freed on this path too.
    EXPECT_EQ(g_events.back(), "post nc destroy");
}

TEST(Framework, WindowDestroyedInItsOwnHandlerIsFinishedAfterTheHandler) {
    g_events.clear();
    CDerivedWnd* w = new CDerivedWnd;
    w->selfDelete = true;
    ASSERT_TRUE(MakeWindow(*w));
    // Saved first, because WM_CLOSE deletes w; everything after it works with the handle alone.
    HWND hwnd = w->m_hWnd;
    g_events.clear();
    SendMessageA(hwnd, WM_CLOSE, 0, 0);  // deletes the object
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(g_events, (std::vector<std::string>{"close begins", "close ends", "post nc destroy"}));
    // The handle must also leave the handle-to-object map, or a lookup would return a deleted
    // object.
    EXPECT_EQ(CWnd::FromHandle(hwnd), nullptr);
}

// Handlers that fail by an exception.
class CThrowingWnd : public CWnd {
public:
    bool throwOnCreate = false;
    int sizes = 0;

protected:
    DECLARE_MESSAGE_MAP()
    int OnCreate(LPCREATESTRUCTA cs) {
        if (throwOnCreate) throw std::bad_alloc();
        return CWnd::OnCreate(cs);
    }
    void OnSize(UINT, int cx, int) {
        ++sizes;
        if (cx == 13) throw std::bad_alloc();
    }
};

BEGIN_MESSAGE_MAP(CThrowingWnd, CWnd)
ON_WM_CREATE()
ON_WM_SIZE()
END_MESSAGE_MAP()

TEST(Framework, AnExceptionEndsItsMessageInsideTheWindowProcedure) {
    CThrowingWnd w;
    ASSERT_TRUE(MakeWindow(w));
    // Unwinding through the window system's frames would end the program.
    EXPECT_EQ(w.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(13, 1)), 0);
    w.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(14, 1));
    EXPECT_EQ(w.sizes, 2);  // the window goes on
    EXPECT_EQ(CWnd::FromHandle(w.m_hWnd), &w);
    w.DestroyWindow();

    // A window whose creation fails so is not made.
    CThrowingWnd refused;
    refused.throwOnCreate = true;
    EXPECT_FALSE(MakeWindow(refused));
    EXPECT_EQ(refused.m_hWnd, nullptr);
}

class CTestView : public CView {
    DECLARE_DYNCREATE(CTestView)

public:
    void OnInitialUpdate() override {
        // Logging the control id shows that the window already exists at this point. In the
        // splitter's first pane it is 0xE900.
        g_events.push_back("initial update " + std::to_string(GetDlgCtrlID()));
        CView::OnInitialUpdate();
    }
};
// The splitter is given only the runtime class, so it needs this to construct the view by itself.
IMPLEMENT_DYNCREATE(CTestView, CView)

class CTestForm : public CFormView {
    DECLARE_DYNCREATE(CTestForm)

public:
    CTestForm() : CFormView(IDD_TEST_FORM) {}
    CString label = "form label";

protected:
    // Copies label into control 1001 when the form's initial update runs, which the splitter test
    // reads back from the window.
    void DoDataExchange(CDataExchange* dx) override { DDX_Text(dx, 1001, label); }
};
IMPLEMENT_DYNCREATE(CTestForm, CFormView)

class CParentWnd : public CWnd {};

// A view whose window refuses to be created.
class CRefusingView : public CView {
    DECLARE_DYNCREATE(CRefusingView)

public:
    // Each deletion adds an entry, so a second delete of the same view would show up in the log.
    ~CRefusingView() override { g_events.push_back("view deleted"); }

protected:
    DECLARE_MESSAGE_MAP()
    int OnCreate(LPCREATESTRUCTA) { return -1; }
};
IMPLEMENT_DYNCREATE(CRefusingView, CView)
BEGIN_MESSAGE_MAP(CRefusingView, CView)
ON_WM_CREATE()
END_MESSAGE_MAP()

TEST(Framework, AViewThatFailsToCreateIsDeletedOnce) {
    CParentWnd parent;
    ASSERT_TRUE(MakeWindow(parent));
    CSplitterWnd splitter;
    ASSERT_TRUE(splitter.CreateStatic(&parent, 1, 1));
    g_events.clear();
    EXPECT_FALSE(splitter.CreateView(0, 0, RUNTIME_CLASS(CRefusingView), CSize(10, 10), nullptr));
    // Exactly one entry means the failed view was neither leaked nor deleted twice; the pane must
    // then be empty as well.
    EXPECT_EQ(g_events, std::vector<std::string>{"view deleted"});
    EXPECT_EQ(splitter.GetPane(0, 0), nullptr);
    parent.DestroyWindow();
}

TEST(Framework, StaticSplitterMakesItsPanesAndLaysThemOut) {
    g_events.clear();
    CParentWnd parent;
    ASSERT_TRUE(MakeWindow(parent));
    CSplitterWnd splitter;
    ASSERT_TRUE(splitter.CreateStatic(&parent, 1, 2));
    EXPECT_FALSE(splitter.CreateStatic(&parent, 1, 2));  // once only
    ASSERT_TRUE(splitter.CreateView(0, 0, RUNTIME_CLASS(CTestView), CSize(60, 50), nullptr));
    // CTestForm logs nothing, so the single entry expected below is the first view's alone.
    ASSERT_TRUE(splitter.CreateView(0, 1, RUNTIME_CLASS(CTestForm), CSize(40, 50), nullptr));
    EXPECT_FALSE(splitter.CreateView(0, 1, RUNTIME_CLASS(CTestView), CSize(40, 50), nullptr));  // taken
    EXPECT_FALSE(splitter.CreateView(1, 0, RUNTIME_CLASS(CTestView), CSize(40, 50), nullptr));  // no such row
    // Without a creation context each view's initial update runs right after it is made.
    EXPECT_EQ(g_events, (std::vector<std::string>{"initial update " + std::to_string(0xE900)}));

    CWnd* left = splitter.GetPane(0, 0);
    CWnd* right = splitter.GetPane(0, 1);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_TRUE(left->IsKindOf(RUNTIME_CLASS(CTestView)));
    EXPECT_TRUE(right->IsKindOf(RUNTIME_CLASS(CTestForm)));
    EXPECT_EQ(right->GetDlgCtrlID(), splitter.IdFromRowCol(0, 1));
    char label[32] = {};
    GetDlgItemTextA(right->m_hWnd, 1001, label, sizeof label);
    EXPECT_STREQ(label, "form label");  // the form's initial update filled its controls

    // Sets a wanted width of 60 and a minimum of 10 for the first column; RecalcLayout then places
    // the panes by it.
    splitter.SetColumnInfo(0, 60, 10);
    splitter.MoveWindow(0, 0, 200, 80);
    splitter.RecalcLayout();
    CRect l, r;
    left->GetWindowRect(&l);
    right->GetWindowRect(&r);
    // GetWindowRect answers in screen coordinates. Subtracting the splitter's client origin turns
    // them into positions inside the splitter.
    POINT origin = {0, 0};
    ClientToScreen(splitter.m_hWnd, &origin);
    int cur, min;
    splitter.GetColumnInfo(0, cur, min);
    EXPECT_EQ(cur, 60);
    EXPECT_EQ(min, 10);
    EXPECT_GT(l.left - origin.x, 0);  // inside the border
    EXPECT_EQ(l.Width(), 60);
    EXPECT_GT(r.left, l.right);       // a bar between the panes
    // The right border must be as wide as the left one. With a left border of 2, for instance, the
    // right pane would end at 198, and 198 + 2 = 200.
    EXPECT_EQ(r.right - origin.x + (l.left - origin.x), 200);

    // Dragging the bar 30 pixels to the right makes the first column 30 wider.
    int barX = l.right - origin.x + 2;
    // Two pixels past the left pane's edge lies on the bar, so the press starts a drag. The move
    // and the release are both 30 further right, which takes the width from 60 to 90.
    splitter.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(barX, 20));
    splitter.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(barX + 30, 20));
    splitter.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(barX + 30, 20));
    splitter.GetColumnInfo(0, cur, min);
    EXPECT_EQ(cur, 90);
    // Destroys the splitter and its panes as child windows while their objects are still in scope.
    parent.DestroyWindow();
    EXPECT_EQ(splitter.m_hWnd, nullptr);
}

// A form that paints its background red.
class CRedForm : public CFormView {
    DECLARE_DYNCREATE(CRedForm)

public:
    CRedForm() : CFormView(IDD_TEST_FORM) {}

protected:
    DECLARE_MESSAGE_MAP()
    BOOL OnEraseBkgnd(HDC dc) {
        CRect client;
        GetClientRect(&client);
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(dc, &client, red);
        DeleteObject(red);
        return TRUE;
    }
};
IMPLEMENT_DYNCREATE(CRedForm, CFormView)
BEGIN_MESSAGE_MAP(CRedForm, CFormView)
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

TEST(Framework, AFormsBackgroundIsNeverPaintedOverItsControls) {
    CParentWnd parent;
    ASSERT_TRUE(MakeWindow(parent));
    CSplitterWnd splitter;
    ASSERT_TRUE(splitter.CreateStatic(&parent, 1, 1));
    ASSERT_TRUE(splitter.CreateView(0, 0, RUNTIME_CLASS(CRedForm), CSize(180, 60), nullptr));
    splitter.MoveWindow(0, 0, 190, 70);
    splitter.RecalcLayout();
    parent.ShowWindow(SW_SHOWNOACTIVATE);
    parent.UpdateWindow();
    CWnd* form = splitter.GetPane(0, 0);
    ASSERT_NE(form, nullptr);
    HWND label = GetDlgItem(form->m_hWnd, 1001);
    ASSERT_NE(label, nullptr);
    RECT r;
    GetWindowRect(label, &r);
    MapWindowPoints(nullptr, form->m_hWnd, reinterpret_cast<POINT*>(&r), 2);
    POINT inLabel = {(r.left + r.right) / 2, r.bottom - 1}, besideIt = {r.left / 2, r.bottom + 2};

    // The form alone painted again (as for a part of it uncovered, or a
    // control moved away): its own pixels, the window's as shown.
    RedrawWindow(form->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_NOCHILDREN | RDW_UPDATENOW);
    HDC dc = GetDCEx(form->m_hWnd, nullptr, DCX_CACHE);
    COLORREF label_pixel = GetPixel(dc, inLabel.x, inLabel.y);
    COLORREF background = GetPixel(dc, besideIt.x, besideIt.y);
    ReleaseDC(form->m_hWnd, dc);
    EXPECT_EQ(background, RGB(255, 0, 0));
    EXPECT_NE(label_pixel, RGB(255, 0, 0)) << "the background covered the label";
    parent.DestroyWindow();
}

class CTestDialog : public CDialog {
public:
    CTestDialog() : CDialog(IDD_TEST_DIALOG) {}
    CString label = "标签", entry = "typed";
    std::string shownLabel;

    BOOL OnInitDialog() override {
        // The base call copies the members into the controls, so it has to come before label is
        // read back and before the edit is changed.
        CDialog::OnInitDialog();
        char text[64] = {};
        ::GetDlgItemTextA(m_hWnd, 1001, text, sizeof text);
        shownLabel = text;
        ::SetDlgItemTextA(m_hWnd, 1002, "changed");
        // Posted so that it is handled by the modal loop once this method has returned. BN_CLICKED
        // is 0, so the bare IDOK already reads as a click on OK.
        PostMessage(WM_COMMAND, IDOK);
        return TRUE;
    }

protected:
    // One function serves both directions: members to controls when the dialog opens, controls to
    // members on OK.
    void DoDataExchange(CDataExchange* dx) override {
        DDX_Text(dx, 1001, label);
        DDX_Text(dx, 1002, entry);
    }
};

TEST(Framework, ModalDialogExchangesDataBothWays) {
    CTestDialog dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.shownLabel, "\xb1\xea\xc7\xa9");  // "标签" in GBK
    EXPECT_STREQ(dlg.entry, "changed");              // OK saved the edit into the member
    EXPECT_EQ(dlg.m_hWnd, nullptr);
}

TEST(Framework, Strings) {
    CString s;
    // 5000 letters, the hyphen and two digits make 5003, so a formatter with a small fixed buffer
    // would be caught.
    s.Format("%s-%d", std::string(5000, 'x').c_str(), 42);
    EXPECT_EQ(s.GetLength(), 5003);
    EXPECT_STREQ(static_cast<const char*>(s) + 5000, "-42");
    EXPECT_TRUE(s.LoadString(300));
    EXPECT_STREQ(s, "\xbf\xf2\xbc\xdc");  // "框架" in GBK
    EXPECT_FALSE(s.LoadString(301));
    // A failed load must empty the string; otherwise the text of string 300 would remain and pass
    // for a result.
    EXPECT_TRUE(s.IsEmpty());
}

// A subclassed edit that takes its colours from its owner's reflected
// WM_CTLCOLOREDIT; other colour messages are left to the default.
class CColourEdit : public CWnd {
public:
    // Created and deleted with the object, because the control paints with the handle it is given
    // and the brush must outlive the painting.
    HBRUSH brush = ::CreateSolidBrush(RGB(1, 2, 3));
    std::vector<UINT> asked;
    ~CColourEdit() override { ::DeleteObject(brush); }

protected:
    DECLARE_MESSAGE_MAP()
    HBRUSH CtlColor(HDC dc, UINT type) {
        asked.push_back(type);
        // Null means "not answered here", and the owner goes on to its default. The type is logged
        // before this test, so refused requests appear in the list too.
        if (type != CTLCOLOR_EDIT) return nullptr;
        ::SetTextColor(dc, RGB(200, 0, 0));
        return brush;
    }
};
BEGIN_MESSAGE_MAP(CColourEdit, CWnd)
ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

// An owner-drawn button that draws when its owner reflects WM_DRAWITEM.
class COwnerDrawButton : public CWnd {
public:
    int drawn = 0;

protected:
    DECLARE_MESSAGE_MAP()
    LRESULT OnReflectedDrawItem(WPARAM, LPARAM lp) {
        const DRAWITEMSTRUCT* d = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
        // Counts only requests that name this button as the item to draw.
        if (d->hwndItem == m_hWnd) ++drawn;
        return TRUE;
    }
};
BEGIN_MESSAGE_MAP(COwnerDrawButton, CWnd)
ON_MESSAGE(OCM_DRAWITEM, OnReflectedDrawItem)
END_MESSAGE_MAP()

// A button object that takes no reflected message.
class CPlainButton : public CWnd {};

// Does its checks while it opens: attaches objects to three controls, asks for colours directly,
// makes the controls paint, then lets a timer press OK.
class CReflectDialog : public CDialog {
public:
    CReflectDialog() : CDialog(IDD_REFLECT_DIALOG) {}
    CColourEdit edit;
    COwnerDrawButton drawButton;
    CPlainButton ok;
    LRESULT editBrush = 0, staticBrush = 0;
    COLORREF editText = 0;
    size_t askedWhilePainting = 0;

    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        // The base OnInitDialog has run and the template's controls exist, so their windows can be
        // attached to the member objects.
        EXPECT_TRUE(edit.SubclassDlgItem(1002, this));
        EXPECT_TRUE(drawButton.SubclassDlgItem(1003, this));
        EXPECT_TRUE(ok.SubclassDlgItem(IDOK, this));
        // The dialog is asked just as the edit would ask it, with a DC that the handler colours.
        // Reading the text colour back from that DC shows it was passed through the reflection.
        HDC dc = ::GetDC(edit.m_hWnd);
        editBrush = SendMessage(WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(edit.m_hWnd));
        editText = ::GetTextColor(dc);
        staticBrush = SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(edit.m_hWnd));
        ::ReleaseDC(edit.m_hWnd, dc);
        // The controls' own painting asks their owner; the asks come back to them.
        size_t before = edit.asked.size();
        // The dialog is not on screen yet, so nothing would paint by itself. Printing into a
        // memory bitmap forces the painting now.
        HDC memory = ::CreateCompatibleDC(nullptr);
        HDC screen = ::GetDC(nullptr);
        // Made from the screen DC because a new memory DC holds only a one-by-one monochrome
        // bitmap. The old bitmap is selected back before the deletion, since a bitmap cannot be
        // deleted while it is in a DC.
        HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 200, 40);
        ::ReleaseDC(nullptr, screen);
        HGDIOBJ old = ::SelectObject(memory, bitmap);
        edit.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT);
        drawButton.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT);
        ::SelectObject(memory, old);
        ::DeleteObject(bitmap);
        ::DeleteDC(memory);
        // Leaves out the two direct requests above, so this counts only what the controls' own
        // painting caused.
        askedWhilePainting = edit.asked.size() - before;
        SetTimer(2, 50);    // clicks OK once the dialog runs
        SetTimer(1, 3000);  // ends the test if OK never reaches OnOK
        return TRUE;
    }

protected:
    DECLARE_MESSAGE_MAP()
    void OnTimer(UINT_PTR id) {
        // 99 differs from IDOK, so a click that never arrives fails the DoModal check instead of
        // hanging the test.
        if (id == 1) EndDialog(99);
        if (id != 2) return;
        // The timer repeats until killed, and one click is enough.
        KillTimer(2);
        ok.PostMessage(BM_CLICK);
    }
};
BEGIN_MESSAGE_MAP(CReflectDialog, CDialog)
ON_WM_TIMER()
END_MESSAGE_MAP()

TEST(Framework, OwnersReflectChildNotificationsToTheirControlObjects) {
    CReflectDialog dlg;
    // The OK button's object takes no reflected command, so the click still
    // reaches the dialog's own OK handling.
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.editBrush, reinterpret_cast<LRESULT>(dlg.edit.brush));
    EXPECT_EQ(dlg.editText, RGB(200, 0, 0));
    // The entries are indexed next, so both must exist. They come first because the direct
    // requests are sent before any painting.
    ASSERT_GE(dlg.edit.asked.size(), 2u);
    EXPECT_EQ(dlg.edit.asked[0], static_cast<UINT>(CTLCOLOR_EDIT));
    EXPECT_EQ(dlg.edit.asked[1], static_cast<UINT>(CTLCOLOR_STATIC));
    EXPECT_NE(dlg.staticBrush, 0);  // left to the default: a system brush
    EXPECT_NE(dlg.staticBrush, reinterpret_cast<LRESULT>(dlg.edit.brush));
    EXPECT_GE(dlg.askedWhilePainting, 1u);
    EXPECT_GE(dlg.drawButton.drawn, 1);
}

TEST(Framework, ADllFindsItsOwnTemplatesStringsAndClassesBesideTheProgramsOfTheSameIds) {
    HMODULE dll = LoadLibraryA("framework_test_module.dll");
    ASSERT_NE(dll, nullptr);
    typedef void (*Lookups)(char*, char*, HINSTANCE*);
    // GetProcAddress returns an untyped pointer, so the typedef must match the DLL's exported
    // function exactly; the compiler cannot check it.
    Lookups lookups = reinterpret_cast<Lookups>(reinterpret_cast<void*>(GetProcAddress(dll, "ModuleLookups")));
    ASSERT_NE(lookups, nullptr);
    char caption[64] = {}, text[64] = {};
    HINSTANCE classModule = nullptr;
    lookups(caption, text, &classModule);
    EXPECT_STREQ(caption, "module dialog");
    EXPECT_STREQ(text, "\xc4\xa3\xbf\xe9");  // "模块" in GBK
    // The class must be found in the DLL's own module, not in the program that loaded it.
    EXPECT_EQ(classModule, dll);
    // The program's own lookups still find its own.
    CString s;
    EXPECT_TRUE(s.LoadString(300));
    EXPECT_STREQ(s, "\xbf\xf2\xbc\xdc");  // "框架"
    FreeLibrary(dll);
}

// Scripts the loop from inside OnIdle. Calls one to three get counts 0, 1 and 2, and the third
// posts a message that restarts the count. Calls four and five get 0 and 1, and the fifth quits
// with code 7.
class CTestApp : public CWinApp {
public:
    std::vector<LONG> idleCounts;
    BOOL OnIdle(LONG count) override {
        idleCounts.push_back(count);
        if (idleCounts.size() == 3) PostThreadMessageA(GetCurrentThreadId(), WM_USER, 0, 0);
        if (idleCounts.size() == 5) PostQuitMessage(7);
        // TRUE asks for another idle call while the queue stays empty; FALSE would leave the loop
        // waiting for a message, and the script would stall.
        return TRUE;
    }
};

TEST(Framework, MessageLoopCallsIdleWhileTheQueueIsEmpty) {
    CTestApp app;
    MSG msg;
    // Empties the queue of anything earlier tests left, since a stray message would restart the
    // idle count and spoil the expected sequence.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    EXPECT_EQ(app.Run(), 7);
    // The count restarts after a message.
    EXPECT_EQ(app.idleCounts, (std::vector<LONG>{0, 1, 2, 0, 1}));
}

class CChildFilter : public CWnd {
public:
    int seen = 0;
    BOOL PreTranslateMessage(MSG* msg) override {
        if (msg->message == WM_USER + 1) ++seen;
        // Notes the message but does not take it, so the search moves on to the parent.
        return FALSE;
    }
};

class CParentFilter : public CWnd {
public:
    int seen = 0;
    BOOL PreTranslateMessage(MSG* msg) override {
        if (msg->message == WM_USER + 1) ++seen;
        return msg->message == WM_USER + 1;  // taken: not dispatched
    }
};

TEST(Framework, PreTranslateFromTheTargetUpToItsTopLevelWindow) {
    CTestApp app;
    CParentFilter parent;
    ASSERT_TRUE(MakeWindow(parent));
    CChildFilter child;
    ASSERT_TRUE(child.Create(TestClass(), nullptr, WS_CHILD, CRect(0, 0, 10, 10), &parent, 5));
    MSG msg = {};
    msg.hwnd = child.m_hWnd;
    msg.message = WM_USER + 1;
    // The walk starts at the child, which passes the message on, and ends at the parent, which
    // takes it, so both counters become 1. Nobody takes WM_USER + 2 and neither counter moves.
    EXPECT_TRUE(app.PreTranslateMessage(&msg));
    msg.message = WM_USER + 2;
    EXPECT_FALSE(app.PreTranslateMessage(&msg));
    EXPECT_EQ(child.seen, 1);
    EXPECT_EQ(parent.seen, 1);
    // Destroys the child window as well, before the two local objects go out of scope.
    parent.DestroyWindow();
}

}  // namespace
