/*
 * Turns the side panel's window messages into calls on the rules in CRightViewCore, and carries
 * out what those rules ask for through the IRightViewEffects methods. The constructor hands over
 * the link, the chat and the panel itself; OnInitialUpdate then reads the settings, finds the game
 * view, binds the controls and opens the link, in that order. From then on timers, buttons, list
 * clicks, keys and link messages come in through the message map or PreTranslateMessage. The game
 * view is a neighbour with its own lifetime, so later calls through its pointer first check a life
 * token.
 */
#include "RightView.h"

#include "AxHost.h"
#include "GameApp.h"
#include "GameKindLib.h"
#include "GameView.h"
#include "MsgPopupDlg.h"
#include "RoomTexts.h"
#include "RoomUtilities.h"
#include "SharedFolder.h"
#include "SidePanelLayout.h"
#include "SidePanelPhrases.h"
#include "resource.h"

#include <exdisp.h>

#include <cstring>
#include <string>
#include <vector>

IMPLEMENT_DYNCREATE(CRightView, CFormView)

BEGIN_MESSAGE_MAP(CRightView, CFormView)
ON_WM_SIZE()
ON_WM_ERASEBKGND()
ON_WM_TIMER()
ON_BN_CLICKED(IDC_EXIT, OnExitButton)
ON_BN_CLICKED(IDC_LOBBY, OnLobbyButton)
ON_BN_CLICKED(IDC_SETTINGS, OnSettingsButton)
ON_BN_CLICKED(IDC_HELP_BUTTON, OnHelpButton)
ON_BN_CLICKED(IDC_CHAT_COLOR, OnChatColor)
ON_BN_CLICKED(IDC_SEND, OnSendButton)
ON_CBN_SELCHANGE(IDC_PHRASES, OnPhraseSelChange)
ON_CBN_SELCHANGE(IDC_TALK_TARGET, OnTargetSelChange)
ON_NOTIFY(NM_CLICK, IDC_USER_LIST, OnUserListClick)
ON_COMMAND(kMenuTalkTo, OnTalkTo)
ON_COMMAND(kMenuStopTalk, OnStopTalk)
ON_COMMAND(kMenuCheckNetwork, OnCheckNetwork)
ON_COMMAND(kMenuKickUser, OnKickUser)
ON_COMMAND(kMenuAllowLookOn, OnAllowLookerOn)
ON_COMMAND(kMenuDenyLookOn, OnDenyLookerOn)
ON_MESSAGE(kLinkNotifyMessage, OnLinkMessage)
ON_MESSAGE(kLinkRenewMessage, OnLinkRenew)
ON_WM_DESTROY()
END_MESSAGE_MAP()

static_assert(ID_USER_TALK_TO == kMenuTalkTo && ID_USER_STOP_TALK == kMenuStopTalk &&
                  ID_USER_CHECK_NETWORK == kMenuCheckNetwork && ID_USER_KICK == kMenuKickUser &&
                  ID_USER_ALLOW_LOOK_ON == kMenuAllowLookOn && ID_USER_DENY_LOOK_ON == kMenuDenyLookOn &&
                  ID_USER_INFO == kMenuInfoLine,
              "the user menu's commands are the resource ids");

int g_showUserInOut = 1;
char g_gameFolderPath[260] = {};

namespace {

// A COLORREF holds blue, green, red from the high byte down, so this is red 150, green 175, blue
// 230.
const COLORREF kPanelBackground = 0xE6AF96;
const char kLobbyMissing[] = "警告：系统发现大厅尚未安装，请先安装大厅再运行此游戏";
const SIZE kLogicalSize = {1024, 768};
const char kChatColourValue[] = "chatcolor";
const char kShowUserInOutValue[] = "ShowUserInOut";

struct Column {
    const char* heading;
    int width;
};
const Column kColumns[] = {{"用户名", 60}, {"级别", 54}, {"积分", 60}, {"网络延时", 60}, {"旁观对象", 64}};

// The screen rectangle is mapped as two points into the panel's client coordinates. With the
// client origin at (600, 40), a control at (610, 60)-(710, 80) gives left 10, top 20, width 100,
// height 20. A missing control gives an empty rectangle, which adds nothing to a region.
PanelRect RectOf(HWND panel, HWND control) {
    RECT r = {0, 0, 0, 0};
    if (control) {
        ::GetWindowRect(control, &r);
        ::MapWindowPoints(nullptr, panel, reinterpret_cast<POINT*>(&r), 2);
    }
    return PanelRect{r.left, r.top, r.right - r.left, r.bottom - r.top};
}

// A moved control paints itself anew: copying its old pixels would copy
// whatever a control placed before it left there.
const UINT kMoveAndRepaint = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS;

void Place(HWND control, const PanelRect& r) {
    if (control) ::SetWindowPos(control, nullptr, r.left, r.top, r.width, r.height, kMoveAndRepaint);
}

// CombineRgn copies the shape into `region`, so the temporary region is deleted here. The right
// and bottom edges are exclusive: left 10 and width 100 end at 110.
void AddRect(HRGN region, const PanelRect& r) {
    HRGN one = ::CreateRectRgn(r.left, r.top, r.left + r.width, r.top + r.height);
    ::CombineRgn(region, region, one, RGN_OR);
    ::DeleteObject(one);
}

// The controls the layout moves, in the order they are placed; every one is
// repainted, the user list too.
struct LaidOut {
    int id;
    // The member of SidePanelControls that holds this control's place; one table can so read the
    // old places and apply the new ones.
    PanelRect SidePanelControls::*rect;
    // Placed with PlaceCombo, which keeps the height of the dropped list.
    bool combo;
};
const LaidOut kLaidOut[] = {
    {IDC_BROWSER, &SidePanelControls::browser, false},
    {IDC_USER_LIST, &SidePanelControls::list, false},
    {IDC_HELP_BUTTON, &SidePanelControls::help, false},
    {IDC_SETTINGS, &SidePanelControls::settings, false},
    {IDC_LOBBY, &SidePanelControls::lobby, false},
    {IDC_EXIT, &SidePanelControls::exit, false},
    {IDC_SEND, &SidePanelControls::send, false},
    {IDC_CHAT_INPUT, &SidePanelControls::input, false},
    {IDC_CHAT_COLOR, &SidePanelControls::colour, false},
    {IDC_TALK_TARGET, &SidePanelControls::target, true},
    {IDC_PHRASES, &SidePanelControls::phrase, true},
    {IDC_CHAT_OUTPUT, &SidePanelControls::output, false},
};

void AddRects(HRGN region, const SidePanelControls& c) {
    for (const LaidOut& control : kLaidOut) AddRect(region, c.*control.rect);
}

// A combo box's window height includes its dropped list, which stays as it is.
void PlaceCombo(HWND combo, const PanelRect& r) {
    if (!combo) return;
    RECT dropped = {0, 0, 0, 0};
    ::SendMessageA(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
    // The larger height wins: with a laid-out height of 20 and a dropped height of 120, the window
    // gets 120. Using 20 would leave the list no room to open.
    int height = dropped.bottom - dropped.top;
    ::SetWindowPos(combo, nullptr, r.left, r.top, r.width, height > r.height ? height : r.height, kMoveAndRepaint);
}

}  // namespace

CRightView::CRightView() : CFormView(IDD_RIGHTVIEW) {
    // The members are already made when this body runs, so the core receives pointers to finished
    // link and chat objects.
    SetEffects(this);
    SetLink(&m_link);
    SetChat(&m_chat);
}

CRightView::~CRightView() {
    // The game-kind library first; then the members in reverse order.
    g_gameKindLib.Unload();
}

void CRightView::DoDataExchange(CDataExchange* dx) {
    CFormView::DoDataExchange(dx);
    DDX_Control(dx, IDC_PHRASES, m_phraseCombo);
    DDX_Control(dx, IDC_TALK_TARGET, m_targetCombo);
    DDX_Control(dx, IDC_CHAT_INPUT, m_chatInput);
    DDX_Control(dx, IDC_USER_LIST, m_userList);
    DDX_Control(dx, IDC_CHAT_OUTPUT, m_output);
    DDX_Control(dx, IDC_BROWSER, m_browser);
}

void CRightView::OnInitialUpdate() {
    // 1. The game's folder under the shared folder becomes the current directory.
    const char* share = SharedFolder();
    // The test of `share` comes first, so no path is formed from a null folder; g_gameFolderPath
    // then stays empty and the current directory is left alone.
    if (share && FormatGameFolderPath(g_gameFolderPath, sizeof g_gameFolderPath, share, g_gameKindRecord.folder))
        ::SetCurrentDirectoryA(g_gameFolderPath);
    // This window is modeless, so the set-up goes on while it is shown.
    if (!share) ShowMessageWindow(kLobbyMissing, nullptr, this);

    // 2-4. The browser's timer and the settings.
    StartBrowserTimer();
    unsigned long value = 0;
    if (RegReadKeyInt(g_gameKindRecord.folder, nullptr, kChatColourValue, value))
        SetChatColour(static_cast<COLORREF>(value));
    // `value` may still hold the chat colour read above. The result of the next read is not
    // tested, so the default of 1 has to be in place before it.
    value = 1;
    RegReadKeyInt(g_gameKindRecord.folder, nullptr, kShowUserInOutValue, value);
    g_showUserInOut = static_cast<int>(value);
    SetShowUserInOut(g_showUserInOut);
    SetStatsMode(g_statsMode);
    SetGameKind(g_gameKindLib.GetHelper());

    // 5. The game view (its links are given with the link's opening, step 9).
    CWnd* parent = GetParent();
    // Both casts follow an IsKindOf test. Under another kind of parent or pane, m_pGameView stays
    // null and the panel works without a game view.
    CWnd* pane = parent && parent->IsKindOf(RUNTIME_CLASS(CSplitterWnd))
                     ? static_cast<CSplitterWnd*>(parent)->GetPane(0, 0)
                     : nullptr;
    if (pane && pane->IsKindOf(RUNTIME_CLASS(CGameView))) {
        m_pGameView = static_cast<CGameView*>(pane);
        // Taken while the view is certainly there; GameViewLives relies on it later, when the
        // pointer alone tells nothing.
        m_gameViewLife = m_pGameView->LifeToken();
    }
    SetGameView(m_pGameView);

    // 6-8. The controls, the background and the chat input.
    CFormView::OnInitialUpdate();
    SetScaleToFitSize(kLogicalSize);
    m_background.LoadBitmapA(IDB_SIDEPANEL, AfxGetResourceHandle());
    m_chatInput.SetBkColor(kPanelBackground);
    m_chatInput.SetTextColor(ChatColour());
    m_chatInput.SetFocus();

    // 9-10. List and chat output, the link, the table site.
    InitUserList();

    // 11-13. Colours and combos.
    m_chat.SetBackgroundColour(kPanelBackground);
    m_userList.SetBkColor(kPanelBackground);
    m_targetCombo.ResetContent();
    // Everyone must be entry 0: FindTarget starts its search at 1, and TargetId answers kNoUser
    // for 0.
    AddTarget(roomtext::kEveryone, kNoUser);
    m_targetCombo.SetCurSel(0);
    m_phraseCombo.ResetContent();
    // The prompt takes entry 0, which OnPhraseSelChange ignores and goes back to after a phrase is
    // sent.
    m_phraseCombo.AddString(kPhrasePrompt);
    m_phraseCombo.SetCurSel(0);
    for (const char* phrase : kBuiltInPhrases) m_phraseCombo.AddString(phrase);

    // 14. The game folder's own phrases; none without a shared folder.
    char path[260];
    if (FormatPhraseFilePath(path, sizeof path, g_gameFolderPath))
        for (const std::string& phrase : LoadPhraseFile(path)) m_phraseCombo.AddString(phrase.c_str());

    // Needed here because OnSize does no layout before m_pGameView is set, so earlier size
    // messages left the controls where the template put them.
    LayoutControls();
}

void CRightView::InitUserList() {
    for (int i = 0; i < static_cast<int>(sizeof kColumns / sizeof kColumns[0]); ++i)
        m_userList.InsertColumn(i, kColumns[i].heading, LVCFMT_LEFT, kColumns[i].width);
    m_userList.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP | LVS_EX_ONECLICKACTIVATE |
                                LVS_EX_TRACKSELECT | LVS_EX_FLATSB | LVS_EX_UNDERLINEHOT);
    m_userList.SetBkColor(kPanelBackground);
    m_userList.SetTextBkColor(kPanelBackground);
    m_userList.SetTextColor(0);
    m_chat.InitChatClient(&m_output);
    // The program's command line names the server. The panel's window handle goes along with it,
    // so this can run only once the window exists.
    const char* server = AfxGetApp() ? AfxGetApp()->m_lpCmdLine : "";
    // A loop of ours may drop the link's notification (CModalLoop): after
    // each, the link is read again.
    if (OpenLinkAndAttach(server, m_hWnd)) CModalLoop::RenewAfterEach(m_hWnd, kLinkRenewMessage, 0);
}

void CRightView::OnDestroy() {
    // Done while m_hWnd is still the handle that was registered, so that no renew message is asked
    // for on a window that is going.
    CModalLoop::StopRenewing(m_hWnd);
    CFormView::OnDestroy();
}

void CRightView::StartBrowserTimer() { SetTimer(kBrowserTimer, kBrowserDelay); }

void CRightView::OnTimer(UINT_PTR id) {
    if (id == kBrowserTimer) {
        // SetTimer repeats until it is killed; this makes it fire once.
        KillTimer(kBrowserTimer);
        NavigateBrowser(g_startPageUrl);
    } else if (id == kLinkReadTimer) {
        // Killed before the read, not after: a new timer that the read sets through
        // ScheduleLinkRead has the same id and would otherwise be killed with it.
        KillTimer(kLinkReadTimer);
        OnLinkReadDue();
        return;
    }
    CFormView::OnTimer(id);
}

void CRightView::NavigateBrowser(const char* address) {
    IUnknown* host = nullptr;
    // Until AxGetHost succeeds there is nothing to release, so these cases can simply return.
    // Afterwards each interface obtained is released once.
    if (!address || !m_browser.m_hWnd || FAILED(AxGetHost(m_browser.m_hWnd, &host))) return;
    IAxWinHostWindow* window = nullptr;
    IWebBrowser2* browser = nullptr;
    if (SUCCEEDED(host->QueryInterface(IID_IAxWinHostWindow, reinterpret_cast<void**>(&window))) &&
        SUCCEEDED(window->QueryControl(IID_IWebBrowser2, reinterpret_cast<void**>(&browser)))) {
        // The first call only measures, and with a length of -1 it counts the terminator: "abc"
        // gives 4. If it fails and gives 0, the buffer still has one null character and the
        // address is an empty string.
        int n = ::MultiByteToWideChar(CP_ACP, 0, address, -1, nullptr, 0);
        std::wstring wide(static_cast<size_t>(n > 0 ? n : 1), L'\0');
        ::MultiByteToWideChar(CP_ACP, 0, address, -1, &wide[0], n);
        VARIANT url, flags, empty;
        ::VariantInit(&empty);
        url.vt = VT_BSTR;
        // Navigate2 takes its address as a BSTR; the VariantClear below frees it. The other
        // variants own no memory.
        url.bstrVal = ::SysAllocString(wide.c_str());
        flags.vt = VT_I4;
        flags.lVal = 0;
        browser->Navigate2(&url, &flags, &empty, &empty, &empty);
        ::VariantClear(&url);
        browser->Release();
    }
    // Null when the first query failed; the && then skipped QueryControl as well.
    if (window) window->Release();
    host->Release();
}

void CRightView::OnSize(UINT type, int cx, int cy) {
    CFormView::OnSize(type, cx, cy);
    // The pointer is only tested, not followed, so no life check is needed. It is null until
    // OnInitialUpdate finds the game view, which keeps early size messages out.
    if (m_hWnd && m_pGameView) LayoutControls();
}

void CRightView::LayoutControls() {
    CRect client;
    GetClientRect(&client);
    SidePanelControls now;
    // All old places are read before any control moves; they serve both the layout and the region
    // to repaint.
    for (const LaidOut& control : kLaidOut) now.*control.rect = RectOf(m_hWnd, GetDlgItem(control.id));
    SidePanelControls to = LayoutSidePanel(client.Width(), client.Height(), now);
    // What the controls leave uncovered is the panel's to paint again: the
    // window system here does not do it for moved children.
    HRGN uncovered = ::CreateRectRgn(0, 0, 0, 0);
    // The old area minus the new one is what needs repainting. A control moved from x 0-100 to x
    // 20-120 leaves the strip 0-20, unless another control now covers it.
    AddRects(uncovered, now);
    HRGN covered = ::CreateRectRgn(0, 0, 0, 0);
    AddRects(covered, to);
    ::CombineRgn(uncovered, uncovered, covered, RGN_DIFF);
    ::DeleteObject(covered);
    // A last line in view stays in view when the output changes its size.
    bool outputAtEnd = m_chat.EndInView();
    for (const LaidOut& control : kLaidOut) {
        HWND wnd = GetDlgItem(control.id);
        if (control.combo) PlaceCombo(wnd, to.*control.rect);
        else Place(wnd, to.*control.rect);
    }
    if (outputAtEnd) m_chat.ShowEnd();
    ::InvalidateRgn(m_hWnd, uncovered, TRUE);
    ::DeleteObject(uncovered);
}

BOOL CRightView::OnEraseBkgnd(HDC dc) {
    CRect client;
    GetClientRect(&client);
    CDC cdc;
    // The DC is only borrowed for this message. Detach gives it up again, so that the CDC's
    // destructor does not delete it.
    cdc.Attach(dc);
    m_background.TitleDrawImage(&cdc, 0, 0, client.Width(), client.Height());
    cdc.Detach();
    // Tells Windows the background is done, so it does not erase it again.
    return TRUE;
}

// ---- Buttons ----

void CRightView::OnExitButton() { ::CloseMainWindow(); }

void CRightView::OnLobbyButton() {
    OnLobby();
    FocusGameView();
}

void CRightView::OnSettingsButton() {
    // FocusGameView checks the view again, because it may have gone while the settings were open.
    if (GameViewLives()) m_pGameView->ShowSoundSettings();
    FocusGameView();
}

void CRightView::OnHelpButton() {
    OpenHtmlDocument(g_helpDocument, SW_SHOW);
    FocusGameView();
}

void CRightView::OnChatColor() {
    CColorDialog dlg(0, 0, this);
    INT_PTR answer = dlg.DoModal();
    if (!m_hWnd) return;  // the panel's window went while the dialog ran
    // Before the test of the answer, so the input gets the keyboard back after a cancel too.
    FocusChatInput();
    if (answer != IDOK) return;
    SetChatColour(dlg.GetColor());
    m_chatInput.SetTextColor(dlg.GetColor());
    // Stored under the game's folder name, where OnInitialUpdate reads it at the next start.
    RegWriteKeyInt(g_gameKindRecord.folder, nullptr, kChatColourValue, static_cast<int>(dlg.GetColor()));
}

void CRightView::OnSendButton() {
    FocusChatInput();
    // Passes true, as Enter pressed inside the chat input does.
    SendChatFromInput(true);
}

void CRightView::OnPhraseSelChange() {
    int index = m_phraseCombo.GetCurSel();
    // -1 means no selection and 0 is the prompt; neither is a phrase to send.
    if (index <= 0) return;
    int n = m_phraseCombo.GetLBTextLen(index);
    if (n < 0) return;
    // GetLBTextLen leaves out the terminator, so a phrase of 5 bytes needs a buffer of 6.
    std::vector<char> phrase(static_cast<size_t>(n) + 1, '\0');
    m_phraseCombo.GetLBText(index, phrase.data());
    // The phrase replaces whatever was typed in the input, then goes the same way as a click on
    // Send.
    SetChatInput(phrase.data());
    OnSendButton();
    // Back to the prompt, so that the same phrase can be chosen again.
    m_phraseCombo.SetCurSel(0);
    FocusChatInput();
}

void CRightView::OnUserListClick(NMHDR*, LRESULT*) {
    int row = m_userList.GetNextItem(-1, LVNI_SELECTED);
    // A click beside the rows can leave nothing selected.
    if (row < 0) return;
    ShowUserMenu(static_cast<WORD>(m_userList.GetItemData(row)));
}

void CRightView::ShowUserMenu(WORD id) {
    std::vector<UserMenuItem> items;
    if (!BuildUserMenu(id, &items)) return;
    CMenu menu;
    if (!menu.CreatePopupMenu()) return;
    for (const UserMenuItem& item : items) {
        if (item.separator) menu.AppendMenu(MF_SEPARATOR);
        else menu.AppendMenu(MF_STRING | (item.enabled ? MF_ENABLED : MF_GRAYED), item.command, item.text.c_str());
    }
    POINT at;
    ::GetCursorPos(&at);
    // The choice comes back to this window as WM_COMMAND and reaches the ON_COMMAND handlers of
    // the message map; nothing is returned here.
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, m_hWnd);
    menu.DestroyMenu();
}

LRESULT CRightView::OnLinkMessage(WPARAM wParam, LPARAM lParam) { return OnLinkNotify(wParam, lParam); }

LRESULT CRightView::OnLinkRenew(WPARAM, LPARAM) {
    RenewLinkReading();
    return 0;
}

// Runs before a key is dispatched. Enter sends the chat line, and the core is told whether the key
// was pressed in the input itself. The message goes on to the base class in every case.
BOOL CRightView::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_KEYDOWN && m_chatInput.m_hWnd) {
        if (msg->wParam == VK_RETURN) {
            SendChatFromInput(msg->hwnd == m_chatInput.m_hWnd);
        } else if (msg->hwnd != m_chatInput.m_hWnd &&
                   KeyGoesToChatInput(static_cast<UINT>(msg->wParam), ::GetKeyState(VK_CONTROL) < 0)) {
            // Typing anywhere in the panel goes to the chat input.
            m_chatInput.SetFocus();
            // Moving the focus does not redirect a message already fetched. With the new handle,
            // this first key lands in the input too, instead of being lost to the control that had
            // the focus.
            msg->hwnd = m_chatInput.m_hWnd;
        }
    }
    return CFormView::PreTranslateMessage(msg);
}

// A non-null pointer is not enough, since this class does not clear it when the view goes; the
// token tells whether it still lives.
bool CRightView::GameViewLives() const { return m_pGameView && m_gameViewLife; }

void CRightView::FocusGameView() {
    if (GameViewLives() && m_pGameView->m_hWnd) m_pGameView->SetFocus();
}

// ---- IRightViewEffects ----

bool CRightView::ViewsExist() {
    // The order matters: the life check stands before the first access through m_pGameView.
    return m_hWnd && ::IsWindow(m_hWnd) && GameViewLives() && m_pGameView->m_hWnd && ::IsWindow(m_pGameView->m_hWnd);
}

DWORD CRightView::TickCount() { return ::GetTickCount(); }

// The shortest timer there is; its message is taken after input and painting.
bool CRightView::ScheduleLinkRead() { return SetTimer(kLinkReadTimer, USER_TIMER_MINIMUM) != 0; }

// The :: picks the free function of RoomUtilities; without it this method would call itself.
void CRightView::CloseMainWindow() { ::CloseMainWindow(); }

void CRightView::ForceForeground() { ForceForegroundWindow(AfxGetMainWnd()); }

void CRightView::ShowMainWindow(bool show) {
    if (CWnd* main = AfxGetMainWnd()) main->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

int CRightView::InsertUserRow(bool atTop, const char* name, WORD id) {
    // Row 0 pushes the others down; the item count as index appends, so with 3 rows the new one
    // becomes row 3.
    return m_userList.InsertItem(atTop ? 0 : m_userList.GetItemCount(), name, id);
}

int CRightView::FindUserRow(WORD id) { return m_userList.FindItemData(id); }

void CRightView::SetUserCell(int row, int column, const char* text) {
    char now[256];
    m_userList.GetItemText(row, column, now, sizeof now);
    // An unchanged cell is not written again, which spares the list a repaint.
    if (std::strcmp(now, text) != 0) m_userList.SetItemText(row, column, text);
}

void CRightView::DeleteUserRow(int row) { m_userList.DeleteItem(row); }

void CRightView::DeleteAllUserRows() { m_userList.DeleteAllItems(); }

void CRightView::AddTarget(const char* name, WORD id) {
    int index = m_targetCombo.AddString(name);
    // AddString gives a negative value when it fails, and there is then no entry to carry the id.
    if (index >= 0) m_targetCombo.SetItemData(index, id);
}

int CRightView::FindTarget(WORD id) {
    for (int i = 1; i < m_targetCombo.GetCount(); ++i)
        if (static_cast<WORD>(m_targetCombo.GetItemData(i)) == id) return i;
    return -1;
}

WORD CRightView::TargetId(int index) {
    // Covers entry 0 as well as the -1 that SelectedTarget gives when nothing is selected, so its
    // result can be passed straight in.
    if (index <= 0 || index >= m_targetCombo.GetCount()) return kNoUser;
    return static_cast<WORD>(m_targetCombo.GetItemData(index));
}

int CRightView::SelectedTarget() { return m_targetCombo.GetCurSel(); }

void CRightView::SelectTarget(int index) { m_targetCombo.SetCurSel(index); }

void CRightView::DeleteTarget(int index) { m_targetCombo.DeleteString(index); }

// Takes the entry for everyone out too; it has to be added again first, before any user, to be
// entry 0.
void CRightView::ClearTargets() { m_targetCombo.ResetContent(); }

std::string CRightView::ChatInput() { return m_chatInput.Text(); }

// Null empties the input.
void CRightView::SetChatInput(const char* text) { m_chatInput.SetWindowText(text ? text : ""); }

void CRightView::FocusChatInput() {
    if (m_chatInput.m_hWnd) m_chatInput.SetFocus();
}

void CRightView::ShowMessageBox(const char* text) { AfxMessageBox(text, MB_OK); }
