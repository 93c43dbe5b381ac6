// Window and object lifetimes around modal loops, on real windows: a frame's
// close that comes while one of our loops runs waits for the outermost to
// return; a window object goes only once every procedure of it and of its
// controls has returned. Run with WINEDEBUG=warn+heap; each case ends by
// validating the heaps, since a write into a freed block shows only then.
#include "Framework.h"

#include <gtest/gtest.h>

#include <commdlg.h>

#include <functional>
#include <string>
#include <vector>

#include "HeapCheck.h"
#include "PumpMessages.h"
#include "SentDialogEnd.h"
#include "WindowDriver.h"

namespace {

const UINT IDD_TEST_DIALOG = 200, IDD_LAYER = 203;
const int kEditId = 1002, kButtonId = 1003;
const UINT kLetGo = 1004;

std::vector<std::string> g_log;

// A frame that counts the closes its handler gets and says when it is finished.
class CCountingFrame : public CFrameWnd {
public:
    int* closes = nullptr;
    bool* finished = nullptr;
    int* arrivals = nullptr;  // every WM_CLOSE that reaches the window
    bool declines = false;    // its handler stays open, as after a No

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_CLOSE && arrivals) ++*arrivals;
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }

protected:
    DECLARE_MESSAGE_MAP()
    void OnClose() {
        if (closes) ++*closes;
        if (!declines) CFrameWnd::OnClose();
    }
    void PostNcDestroy() override {
        if (finished) *finished = true;
        CFrameWnd::PostNcDestroy();
    }
};
BEGIN_MESSAGE_MAP(CCountingFrame, CFrameWnd)
ON_WM_CLOSE()
END_MESSAGE_MAP()

CCountingFrame* MakeFrame(bool* finished, int* closes = nullptr) {
    CCountingFrame* frame = new CCountingFrame;
    frame->finished = finished;
    frame->closes = closes;
    EXPECT_TRUE(frame->Create(AfxFrameworkClass("LifetimeTestFrame"), "frame", WS_OVERLAPPEDWINDOW,
                              CRect(0, 0, 300, 200)));
    return frame;
}

// A dialog of template 200 that stays until the driver ends it.
class CPlainDialog : public CDialog {
public:
    explicit CPlainDialog(CWnd* parent) : CDialog(IDD_TEST_DIALOG, parent) {}
};

class CPlainDialogImpl : public CDialogImpl {
public:
    CPlainDialogImpl() : CDialogImpl(IDD_TEST_DIALOG) {}
    BEGIN_MSG_MAP(CPlainDialogImpl)
        COMMAND_ID_HANDLER(IDOK, OnEnd)
        COMMAND_ID_HANDLER(IDCANCEL, OnEnd)
    END_MSG_MAP()
    LRESULT OnEnd(WORD, WORD id, HWND, BOOL&) {
        EndDialog(id);
        return 0;
    }
};

struct Loop {
    const char* name;
    const char* windowClass;  // of the loop's window, for the driver
    std::function<void(HWND frame)> run;
    std::function<void(HWND window)> end;
};

void EndWithCancel(HWND window) { PostMessageA(window, WM_COMMAND, IDCANCEL, 0); }
void EndWithOk(HWND window) { PostMessageA(window, WM_COMMAND, IDOK, 0); }

std::vector<Loop> Loops() {
    return {
        {"a message box", "#32770", [](HWND frame) { AfxModalMessageBox(frame, "box", "caption", MB_OK); }, EndWithOk},
        {"the application's message box", "#32770", [](HWND) { AfxMessageBox("box", MB_YESNO); },
         [](HWND w) { PostMessageA(w, WM_COMMAND, IDNO, 0); }},
        {"a dialog's run", "#32770",
         [](HWND frame) {
             CPlainDialog dlg(CWnd::FromHandle(frame));
             dlg.DoModal();
         },
         EndWithCancel},
        {"a dialog implementation's run", "#32770",
         [](HWND frame) {
             CPlainDialogImpl dlg;
             dlg.DoModal(frame);
         },
         EndWithCancel},
        {"a popup menu", "#32768",
         [](HWND frame) {
             CMenu menu;
             menu.CreatePopupMenu();
             menu.AppendMenu(MF_STRING, 100, "item");
             menu.TrackPopupMenu(TPM_LEFTALIGN, 20, 20, frame);
             menu.DestroyMenu();
         },
         [](HWND) { EndMenu(); }},
        {"the colour dialog", "#32770",
         [](HWND frame) {
             CColorDialog dlg(0, 0, CWnd::FromHandle(frame));
             dlg.DoModal();
         },
         EndWithCancel},
    };
}

// Closes sent and posted during the loop; the frame stays while the loop
// runs and closes once, after it.
TEST(Lifetime, AFramesCloseDuringAModalLoopWaitsUntilTheLoopHasReturned) {
    for (const Loop& loop : Loops()) {
        SCOPED_TRACE(loop.name);
        bool finished = false;
        int closes = 0;
        HWND wnd = MakeFrame(&finished, &closes)->m_hWnd;
        bool aliveAfterSend = false, aliveWhileOpen = false;
        CWindowDriver driver;
        driver.Then(loop.windowClass, "", [&](HWND) {
            SendMessageA(wnd, WM_CLOSE, 0, 0);
            aliveAfterSend = IsWindow(wnd) != FALSE;
            PostMessageA(wnd, WM_CLOSE, 0, 0);
        });
        // The next step comes after the loop has dispatched the posted close.
        driver.Then(loop.windowClass, "", [&](HWND window) {
            aliveWhileOpen = IsWindow(wnd) != FALSE;
            loop.end(window);
        });
        loop.run(wnd);
        EXPECT_TRUE(driver.Done());
        EXPECT_TRUE(aliveAfterSend);
        EXPECT_TRUE(aliveWhileOpen);
        ASSERT_TRUE(IsWindow(wnd)) << "closed while the code that ran the loop still used it";
        EXPECT_EQ(closes, 0);
        testing_support::PumpUntil([&] { return finished; }, 5000);
        EXPECT_TRUE(finished) << "the close asked for during the loop never happened";
        EXPECT_EQ(closes, 1);  // asked twice, carried out once
        EXPECT_FALSE(IsWindow(wnd));
    }
    EXPECT_EQ(testing_support::DamagedHeaps(), "");
}

TEST(Lifetime, ACloseDuringAnInnerLoopWaitsForTheOutermost) {
    bool finished = false;
    HWND wnd = MakeFrame(&finished)->m_hWnd;
    bool aliveAfterInner = false;
    CWindowDriver driver;
    driver.Then("#32770", "outer", [&](HWND outer) {
        AfxModalMessageBox(outer, "inner", "inner", MB_OK);  // the close comes in here
        testing_support::PumpMessages(100);
        aliveAfterInner = IsWindow(wnd) != FALSE;
        PostMessageA(outer, WM_COMMAND, IDOK, 0);
    });
    driver.Then("#32770", "inner", [&](HWND inner) {
        PostMessageA(wnd, WM_CLOSE, 0, 0);
        PostMessageA(inner, WM_COMMAND, IDOK, 0);
    });
    AfxModalMessageBox(wnd, "outer", "outer", MB_OK);
    EXPECT_TRUE(driver.Done());
    EXPECT_TRUE(aliveAfterInner);
    EXPECT_TRUE(IsWindow(wnd));
    testing_support::PumpUntil([&] { return finished; }, 5000);
    EXPECT_TRUE(finished);
    EXPECT_EQ(testing_support::DamagedHeaps(), "");
}

TEST(Lifetime, ACloseWithNoLoopRunningHappensAtOnce) {
    bool finished = false;
    HWND wnd = MakeFrame(&finished)->m_hWnd;
    SendMessageA(wnd, WM_CLOSE, 0, 0);
    EXPECT_TRUE(finished);
    EXPECT_FALSE(IsWindow(wnd));
}

// ---- Messages a dialog's loop drops as it ends ----

// A close posted when no loop ran waits in the queue as a box opens, and the
// box is ended by a message sent from another thread (a click sent to its
// button) in the fetch that returns the close: the loop drops it. The close
// is posted again after the loop and happens once.
TEST(Lifetime, AHeldCloseThatABoxDropsIsPostedAgainAfterIt) {
    bool finished = false;
    int closes = 0, arrivals = 0;
    CCountingFrame* frame = MakeFrame(&finished, &closes);
    frame->arrivals = &arrivals;
    HWND wnd = frame->m_hWnd;
    CModalLoop::PostWhenNoneRuns(wnd, WM_CLOSE);
    ASSERT_TRUE(testing_support::CSentDialogEnd::Run([&] { AfxModalMessageBox(wnd, "box", "caption", MB_OK); },
                                                     [] {}, true));
    ASSERT_EQ(arrivals, 0) << "the box's loop dropped nothing here: the case did not arise";
    ASSERT_TRUE(IsWindow(wnd));
    testing_support::PumpUntil([&] { return finished; }, 5000);
    EXPECT_TRUE(finished) << "the dropped close was never posted again";
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(testing_support::DamagedHeaps(), "");
}

// A copy posted after a loop while the first post still waits: the first is
// carried out, the copy changes nothing.
TEST(Lifetime, ACopyOfAHeldCloseThatCameThroughChangesNothing) {
    bool finished = false;
    int closes = 0, arrivals = 0;
    CCountingFrame* frame = MakeFrame(&finished, &closes);
    frame->arrivals = &arrivals;
    frame->declines = true;
    HWND wnd = frame->m_hWnd;
    CModalLoop::PostWhenNoneRuns(wnd, WM_CLOSE);
    { CModalLoop loop; }  // a loop that returned before the close was fetched
    testing_support::PumpMessages(200);
    EXPECT_EQ(arrivals, 2);
    EXPECT_EQ(closes, 1);
    { CModalLoop loop; }  // taken: not posted again
    testing_support::PumpMessages(200);
    EXPECT_EQ(arrivals, 2);
    frame->declines = false;
    SendMessageA(wnd, WM_CLOSE, 0, 0);
    EXPECT_TRUE(finished);
}

struct Renewals {
    int count = 0;
    LPARAM lParam = 0;
};
const UINT kRenewal = WM_APP + 7;

LRESULT CALLBACK RenewalProc(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kRenewal) {
        Renewals* r = reinterpret_cast<Renewals*>(GetWindowLongPtrA(wnd, GWLP_USERDATA));
        ++r->count;
        r->lParam = lParam;
        return 0;
    }
    return DefWindowProcA(wnd, message, wParam, lParam);
}

HWND MakeRenewedWindow(Renewals* r) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = RenewalProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "LifetimeTestRenewed";
    RegisterClassA(&wc);
    HWND wnd = CreateWindowExA(0, "LifetimeTestRenewed", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, wc.hInstance,
                               nullptr);
    SetWindowLongPtrA(wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(r));
    return wnd;
}

// Whoever waits for a message posted only once is renewed after each loop
// of ours, inner ones included, until it stops or its window goes.
TEST(Lifetime, EveryLoopOfOursRenewsWhatWaitsForAPostedMessage) {
    bool finished = false;
    HWND frame = MakeFrame(&finished)->m_hWnd;
    Renewals r, gone;
    HWND wnd = MakeRenewedWindow(&r);
    HWND goneWnd = MakeRenewedWindow(&gone);
    CModalLoop::RenewAfterEach(wnd, kRenewal, 42);
    CModalLoop::RenewAfterEach(goneWnd, kRenewal, 1);
    DestroyWindow(goneWnd);
    for (const Loop& loop : Loops()) {
        SCOPED_TRACE(loop.name);
        int before = r.count;
        CWindowDriver driver;
        driver.Then(loop.windowClass, "", [&](HWND window) { loop.end(window); });
        loop.run(frame);
        EXPECT_TRUE(driver.Done());
        testing_support::PumpMessages(100);
        EXPECT_EQ(r.count, before + 1);
        EXPECT_EQ(r.lParam, 42);
    }
    int before = r.count;
    CWindowDriver driver;
    driver.Then("#32770", "outer", [&](HWND outer) {
        AfxModalMessageBox(outer, "inner", "inner", MB_OK);
        PostMessageA(outer, WM_COMMAND, IDOK, 0);
    });
    driver.Then("#32770", "inner", [&](HWND inner) { PostMessageA(inner, WM_COMMAND, IDOK, 0); });
    AfxModalMessageBox(frame, "outer", "outer", MB_OK);
    testing_support::PumpMessages(100);
    EXPECT_EQ(r.count, before + 2);
    EXPECT_EQ(gone.count, 0);

    CModalLoop::StopRenewing(wnd);
    { CModalLoop loop; }
    testing_support::PumpMessages(100);
    EXPECT_EQ(r.count, before + 2);
    DestroyWindow(wnd);
    SendMessageA(frame, WM_CLOSE, 0, 0);
    EXPECT_TRUE(finished);
}

// ---- Objects that go while their controls' procedures run ----

// A control object, a member of its dialog, that reads itself after its
// own handling of a message returned.
class CSelfReadingControl : public CWindowImpl {
public:
    std::string name;
    UINT watched = 0;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        LRESULT result = CWindowImpl::WindowProc(message, wParam, lParam);
        if (message == watched) g_log.push_back(name + " returned");
        return result;
    }
    BOOL PreTranslateMessage(MSG* msg) override {
        if (msg->message != WM_KEYDOWN) return FALSE;
        ::SendMessageA(::GetParent(m_hWnd), WM_COMMAND, kLetGo, 0);
        g_log.push_back(name + " pre-translated");
        return TRUE;
    }
};

// Enter in the edit asks its owner to let go, then empties itself, as the
// chat input does.
class CSendingEdit : public CSelfReadingControl {
public:
    BEGIN_MSG_MAP(CSendingEdit)
        MESSAGE_HANDLER(WM_KEYDOWN, OnKey)
        MESSAGE_HANDLER(WM_CHAR, OnKey)
    END_MSG_MAP()
    LRESULT OnKey(UINT, WPARAM key, LPARAM, BOOL& handled) {
        if (key != VK_RETURN) {
            handled = FALSE;
            return 0;
        }
        HWND self = m_hWnd;
        ::SendMessageA(::GetParent(self), WM_COMMAND, kLetGo, 0);
        if (m_hWnd) SetWindowText("");
        return 0;
    }
};

class CLettingGoDialog : public CDialogImpl {
public:
    CLettingGoDialog() : CDialogImpl(IDD_LAYER) {
        button.name = "button";
        button.watched = BM_CLICK;
        edit.name = "edit";
    }
    ~CLettingGoDialog() override { g_log.push_back("dialog deleted"); }
    CSelfReadingControl button;
    CSendingEdit edit;

    BEGIN_MSG_MAP(CLettingGoDialog)
        MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        COMMAND_ID_HANDLER(kButtonId, OnLetGo)
        COMMAND_ID_HANDLER(kLetGo, OnLetGo)
    END_MSG_MAP()
    LRESULT OnInitDialog(UINT, WPARAM, LPARAM, BOOL&) {
        button.SubclassWindow(GetDlgItem(kButtonId));
        edit.SubclassWindow(GetDlgItem(kEditId));
        return TRUE;
    }
    LRESULT OnLetGo(WORD, WORD, HWND, BOOL&) {
        g_log.push_back("let go");
        DeleteWhenFinished();  // as a host that releases the window from inside its own controls
        return 0;
    }
};

TEST(Lifetime, AWindowLetGoFromInsideItsControlGoesAfterTheControlReturns) {
    struct Case {
        const char* name;
        std::function<void(CLettingGoDialog&)> act;
        std::vector<std::string> log;
    };
    const std::vector<Case> cases = {
        {"a click on its button",
         [](CLettingGoDialog& d) { SendMessageA(d.button.m_hWnd, BM_CLICK, 0, 0); },
         {"let go", "button returned", "dialog deleted"}},
        {"Enter pressed in its edit",
         [](CLettingGoDialog& d) {
             d.edit.watched = WM_KEYDOWN;
             SendMessageA(d.edit.m_hWnd, WM_KEYDOWN, VK_RETURN, 0x001C0001);
         },
         {"let go", "edit returned", "dialog deleted"}},
        {"Enter typed into its edit",
         [](CLettingGoDialog& d) {
             d.edit.watched = WM_CHAR;
             SendMessageA(d.edit.m_hWnd, WM_CHAR, VK_RETURN, 0x001C0001);
         },
         {"let go", "edit returned", "dialog deleted"}},
        {"a key its edit takes before it is dispatched",
         [](CLettingGoDialog& d) {
             MSG msg = {d.edit.m_hWnd, WM_KEYDOWN, 'A', 0x001E0001, 0, {0, 0}};
             EXPECT_TRUE(CWnd::PreTranslateFromTarget(&msg));
         },
         {"let go", "edit pre-translated", "dialog deleted"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_log.clear();
        CLettingGoDialog* dlg = new CLettingGoDialog;
        HWND wnd = dlg->Create(nullptr);
        ASSERT_NE(wnd, nullptr);
        c.act(*dlg);
        EXPECT_EQ(g_log, c.log);
        EXPECT_FALSE(IsWindow(wnd));
        EXPECT_EQ(testing_support::DamagedHeaps(), "");
    }
}

TEST(Lifetime, AWindowLetGoWhenNothingOfItRunsGoesAtOnce) {
    g_log.clear();
    CLettingGoDialog* dlg = new CLettingGoDialog;
    HWND wnd = dlg->Create(nullptr);
    ASSERT_NE(wnd, nullptr);
    dlg->DeleteWhenFinished();
    EXPECT_EQ(g_log, std::vector<std::string>{"dialog deleted"});
    EXPECT_FALSE(IsWindow(wnd));

    g_log.clear();
    dlg = new CLettingGoDialog;  // never had a window
    dlg->DeleteWhenFinished();
    EXPECT_EQ(g_log, std::vector<std::string>{"dialog deleted"});
}

}  // namespace
