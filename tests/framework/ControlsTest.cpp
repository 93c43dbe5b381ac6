// The framework's control pieces on real windows: WM_NOTIFY and combo
// notifications through message maps, DDX_Control and the thin list, combo,
// edit and rich-edit wrappers, modeless dialogs that delete themselves, and
// the colour dialog.
#include "Framework.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Template 210 is expected to hold controls 1003, 1006, 1008 and 1016, which DoDataExchange binds,
// and template 211 a control 1004, at which the escape case aims its key.
const UINT IDD_CONTROLS = 210, IDD_MODELESS = 211;

// Handlers append here and tests compare the whole vector, so a test clears it just before the
// step it checks; one leftover entry would fail the comparison.
std::vector<std::string> g_events;

class CControlsForm : public CFormView {
public:
    CControlsForm() : CFormView(IDD_CONTROLS) {}
    CListCtrl m_list;
    CComboBox m_combo;
    CEdit m_edit;
    CRichEditCtrl m_rich;

    // Runs again on every UpdateData, so each binding has to leave a wrapper that is already
    // attached as it is.
    void DoDataExchange(CDataExchange* dx) override {
        DDX_Control(dx, 1006, m_list);
        DDX_Control(dx, 1003, m_combo);
        DDX_Control(dx, 1008, m_edit);
        DDX_Control(dx, 1016, m_rich);
    }

protected:
    DECLARE_MESSAGE_MAP()
    void OnListClick(NMHDR* header, LRESULT* result) {
        // The id is taken from the header, so the log shows what the sender filled in. The 7 is
        // there to be recognised when it comes back as SendMessage's return value.
        g_events.push_back("click " + std::to_string(header->idFrom));
        *result = 7;
    }
    // Asks the control itself for the selection, since the notification carries none; m_combo must
    // be attached by then.
    void OnComboChange() { g_events.push_back("combo " + std::to_string(m_combo.GetCurSel())); }
    // The form is a member of the fixture and was never allocated with new, so it must not delete
    // itself when its window goes.
    void PostNcDestroy() override {}
};

BEGIN_MESSAGE_MAP(CControlsForm, CFormView)
ON_NOTIFY(NM_CLICK, 1006, OnListClick)
ON_CBN_SELCHANGE(1003, OnComboChange)
END_MESSAGE_MAP()

class ControlsTest : public testing::Test {
protected:
    // Order matters: the rich-edit library registers the window class that control 1016 needs, so
    // it loads before the form is created from its template.
    void SetUp() override {
        ASSERT_TRUE(AfxInitRichEdit2());
        m_frame = CreateWindowExA(0, "STATIC", "controls", WS_OVERLAPPEDWINDOW, 0, 0, 500, 400, nullptr,
                                  nullptr, GetModuleHandleA(nullptr), nullptr);
        // The frame is a bare STATIC window with no object of its own. This local lends its handle
        // to Create and gives it up right after, so that the local ends without a hold on a window
        // that TearDown destroys.
        CWnd parent;
        parent.m_hWnd = m_frame;
        ASSERT_TRUE(m_form.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &parent, 1));
        parent.m_hWnd = nullptr;
        // Nothing else triggers the initial update for a form created directly. It runs the data
        // exchange, without which m_list and the other wrappers would have no window.
        m_form.OnInitialUpdate();
        // Drops whatever creation and the first exchange logged, so each test starts from an empty
        // log.
        g_events.clear();
    }
    // The form goes first, through its wrapper, while its parent still exists; the frame has only
    // a raw handle.
    void TearDown() override {
        m_form.DestroyWindow();
        DestroyWindow(m_frame);
    }
    HWND m_frame = nullptr;
    CControlsForm m_form;
};

NMHDR Header(HWND from, UINT_PTR id, UINT code) {
    NMHDR h;
    h.hwndFrom = from;
    h.idFrom = id;
    h.code = code;
    return h;
}

// Sends one notification that matches the map entry, one with another code and one with another
// id. Only the first may log, so both parts of the entry are shown to count.
TEST_F(ControlsTest, NotificationsReachTheHandlerOfTheirCodeAndId) {
    ASSERT_NE(m_form.m_list.m_hWnd, nullptr);
    NMHDR click = Header(m_form.m_list, 1006, NM_CLICK);
    EXPECT_EQ(m_form.SendMessage(WM_NOTIFY, 1006, reinterpret_cast<LPARAM>(&click)), 7);
    NMHDR other = Header(m_form.m_list, 1006, NM_DBLCLK);
    m_form.SendMessage(WM_NOTIFY, 1006, reinterpret_cast<LPARAM>(&other));
    // The sending window is still the list; only the id differs, so a map that went by the window
    // would wrongly log this one.
    NMHDR elsewhere = Header(m_form.m_list, 1007, NM_CLICK);
    m_form.SendMessage(WM_NOTIFY, 1007, reinterpret_cast<LPARAM>(&elsewhere));
    EXPECT_EQ(g_events, (std::vector<std::string>{"click 1006"}));

    // A real click on a row: the list sends NM_CLICK itself.
    m_form.m_list.InsertColumn(0, "name", LVCFMT_LEFT, 100);
    m_form.m_list.InsertItem(0, "row", 5);
    // LVM_GETITEMRECT reads the wanted part of the row from the left field, then overwrites the
    // whole rectangle with the answer.
    RECT r = {LVIR_BOUNDS, 0, 0, 0};
    m_form.m_list.SendMessage(LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r));
    g_events.clear();
    // Press and release fall on the same point, 5 right of and 3 below the row's corner, so the
    // list takes the pair as a click and not as a drag.
    m_form.m_list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.left + 5, r.top + 3));
    m_form.m_list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(r.left + 5, r.top + 3));
    EXPECT_EQ(g_events, (std::vector<std::string>{"click 1006"}));
    // The click also selected the row. A search from -1 starts before the first item, so row 0 can
    // be found.
    EXPECT_EQ(m_form.m_list.GetNextItem(-1, LVNI_SELECTED), 0);
}

TEST_F(ControlsTest, ComboSelectionChangesReachTheirHandler) {
    m_form.m_combo.AddString("a");
    m_form.m_combo.AddString("b");
    m_form.m_combo.SetCurSel(1);
    // A combo box sends no CBN_SELCHANGE when SetCurSel changes it, so the test sends the command
    // itself. The drop-down code that follows has the same id but no map entry and must log
    // nothing.
    m_form.SendMessage(WM_COMMAND, MAKEWPARAM(1003, CBN_SELCHANGE), reinterpret_cast<LPARAM>(m_form.m_combo.m_hWnd));
    m_form.SendMessage(WM_COMMAND, MAKEWPARAM(1003, CBN_DROPDOWN), reinterpret_cast<LPARAM>(m_form.m_combo.m_hWnd));
    EXPECT_EQ(g_events, (std::vector<std::string>{"combo 1"}));
}

TEST_F(ControlsTest, DataExchangeAttachesEachControlOnce) {
    EXPECT_EQ(CWnd::FromHandle(m_form.GetDlgItem(1006)), &m_form.m_list);
    EXPECT_EQ(CWnd::FromHandle(m_form.GetDlgItem(1016)), &m_form.m_rich);
    HWND list = m_form.m_list.m_hWnd;
    m_form.UpdateData(FALSE);  // again: nothing changes
    EXPECT_EQ(m_form.m_list.m_hWnd, list);
}

TEST_F(ControlsTest, WrappersActOnTheirControls) {
    CListCtrl& list = m_form.m_list;
    list.InsertColumn(0, "用户名", LVCFMT_LEFT, 60);
    list.InsertColumn(1, "积分", LVCFMT_LEFT, 60);
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_FLATSB);
    EXPECT_EQ(list.GetExtendedStyle() & (LVS_EX_FULLROWSELECT | LVS_EX_FLATSB),
              static_cast<DWORD>(LVS_EX_FULLROWSELECT | LVS_EX_FLATSB));
    list.SetBkColor(0xE6AF96);
    list.SetTextBkColor(0xE6AF96);
    EXPECT_EQ(list.GetBkColor(), 0xE6AF96u);
    EXPECT_EQ(list.InsertItem(0, "b", 20), 0);
    // Inserting at 0 pushes "b" down to row 1, which is why GetItemData(1) gives 20 below. The
    // next insertion uses the item count as its index and so appends at row 2.
    EXPECT_EQ(list.InsertItem(0, "a", 10), 0);  // at the top
    EXPECT_EQ(list.InsertItem(list.GetItemCount(), "c", 30), 2);
    list.SetItemText(2, 1, "99");
    char text[32];
    list.GetItemText(2, 1, text, sizeof text);
    EXPECT_STREQ(text, "99");
    EXPECT_EQ(list.GetItemData(1), 20);
    EXPECT_EQ(list.FindItemData(30), 2);
    EXPECT_EQ(list.FindItemData(40), -1);
    // Rows close up after a deletion: "c", with data 30, moves from row 2 to row 1.
    list.DeleteItem(0);
    EXPECT_EQ(list.FindItemData(30), 1);
    list.DeleteAllItems();
    EXPECT_EQ(list.GetItemCount(), 0);

    CComboBox& combo = m_form.m_combo;
    combo.AddString("所有人");
    int i = combo.AddString("张三");
    combo.SetItemData(i, 42);
    EXPECT_EQ(combo.FindStringExact(0, "张三"), 1);
    // The argument is only the first character of "张三", so an exact search must fail where a
    // prefix search would succeed.
    EXPECT_EQ(combo.FindStringExact(-1, "张"), CB_ERR);
    EXPECT_EQ(combo.GetItemData(1), 42u);
    char name[32] = {};
    // The length leaves out the terminator, so it has to be strictly less than the buffer size
    // before the text is copied.
    ASSERT_LT(combo.GetLBTextLen(1), static_cast<int>(sizeof name));
    combo.GetLBText(1, name);
    EXPECT_STREQ(name, "张三");
    combo.DeleteString(0);
    EXPECT_EQ(combo.GetCount(), 1);
    combo.ResetContent();
    EXPECT_EQ(combo.GetCount(), 0);

    CEdit& edit = m_form.m_edit;
    edit.SetWindowText("hello");
    // 0 to -1 selects everything, read back as 0 to 5 for "hello". The empty selection at 5
    // further down makes ReplaceSel insert at the end and overwrite nothing.
    edit.SetSel(0, -1);
    int a = 0, b = 0;
    edit.GetSel(a, b);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 5);
    edit.SetSel(5, 5);
    edit.ReplaceSel(" world");
    char got[32] = {};
    edit.GetWindowText(got, sizeof got);
    EXPECT_STREQ(got, "hello world");

    CRichEditCtrl& rich = m_form.m_rich;
    rich.SetEventMask(rich.GetEventMask() | ENM_LINK);
    EXPECT_TRUE(rich.GetEventMask() & ENM_LINK);
    EXPECT_TRUE(rich.SetAutoURLDetect(TRUE));
    // With no range selected, the colour set next becomes the format for inserted text, and
    // ReplaceSel writes in it. Reading the first three characters back proves the colour reached
    // the text.
    rich.SetSel(-1, -1);
    CHARFORMATA cf = {};
    cf.dwMask = CFM_COLOR;
    cf.crTextColor = 0x404080;
    rich.SetSelectionCharFormat(cf);
    rich.ReplaceSel("notice\r\n");
    EXPECT_GT(rich.GetTextLength(), 0);
    rich.SetSel(0, 3);
    CHARFORMATA back = {};
    rich.GetSelectionCharFormat(back);
    EXPECT_EQ(back.crTextColor, 0x404080u);
}

class CModeless : public CDialog {
public:
    CModeless() : CDialog(IDD_MODELESS) {}
    ~CModeless() override { g_events.push_back("deleted"); }

protected:
    // Instances must come from new, and nothing may touch the object once its window is destroyed.
    void PostNcDestroy() override { delete this; }
};

TEST(ModelessDialog, LivesUntilClosedAndDeletesItself) {
    g_events.clear();
    struct Close {
        const char* how;
    } ways[] = {{"ok"}, {"escape"}, {"destroy"}};
    for (const Close& w : ways) {
        CModeless* dlg = new CModeless;
        ASSERT_TRUE(dlg->Create());
        // Kept apart from the object, because each way of closing deletes dlg; the checks after it
        // may use only this handle.
        HWND wnd = dlg->m_hWnd;
        EXPECT_FALSE(IsWindowVisible(wnd));  // as its template says
        EXPECT_TRUE(dlg->IsModeless());
        std::string how = w.how;
        if (how == "ok") {
            SendMessageA(wnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        } else if (how == "escape") {
            // The dialog key goes through the loop's pre-translation.
            MSG msg = {};
            // The key is aimed at a control inside the dialog, as when that control has the focus,
            // so the dialog must act on messages meant for its children.
            msg.hwnd = GetDlgItem(wnd, 1004);
            msg.message = WM_KEYDOWN;
            msg.wParam = VK_ESCAPE;
            EXPECT_TRUE(dlg->PreTranslateMessage(&msg));
        } else {
            DestroyWindow(wnd);
        }
        EXPECT_FALSE(IsWindow(wnd)) << how;
        EXPECT_EQ(g_events, (std::vector<std::string>{"deleted"})) << how;
        g_events.clear();
    }
}

// Answers the colour dialog once it shows, with OK or Cancel. Only this
// thread's dialogs count: other tests show theirs on the same display.
int g_answer = IDOK;
// TRUE carries the enumeration on and FALSE stops it at the first visible window of the system's
// dialog class, whose handle goes out through the LPARAM.
BOOL CALLBACK FindThreadDialog(HWND wnd, LPARAM out) {
    char cls[16] = "";
    GetClassNameA(wnd, cls, sizeof cls);
    if (std::string(cls) != "#32770" || !IsWindowVisible(wnd)) return TRUE;
    *reinterpret_cast<HWND*>(out) = wnd;
    return FALSE;
}
// Called from the dialog's own modal loop, since the timer belongs to the thread and not to a
// window. While no dialog shows, it returns and tries again at the next tick. Once one does, the
// timer is killed first, so only one answer is posted.
void CALLBACK AnswerColourDialog(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND box = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), &FindThreadDialog, reinterpret_cast<LPARAM>(&box));
    if (!box) return;
    KillTimer(nullptr, timer);
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(g_answer, BN_CLICKED), 0);
}

TEST(ColourDialog, OkGivesTheChosenColourAndCancelNone) {
    CColorDialog ok(0x123456, CC_RGBINIT);
    g_answer = IDOK;
    // With no window the id 0 is ignored and the system picks a new one, which the callback
    // receives and uses to kill the timer.
    SetTimer(nullptr, 0, 100, &AnswerColourDialog);
    EXPECT_EQ(ok.DoModal(), IDOK);
    EXPECT_EQ(ok.GetColor(), 0x123456u);  // preselected, taken as it was

    CColorDialog cancel(0x654321);
    g_answer = IDCANCEL;
    SetTimer(nullptr, 0, 100, &AnswerColourDialog);
    EXPECT_EQ(cancel.DoModal(), IDCANCEL);
    // After Cancel, GetColor still gives the colour passed to the constructor.
    EXPECT_EQ(cancel.GetColor(), 0x654321u);
}

}  // namespace
