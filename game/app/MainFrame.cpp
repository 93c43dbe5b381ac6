/*
 * Builds the main window's two panes and routes frame-level messages to them. OnCreateClient
 * publishes the splitter and the game view through globals, and OnDestroy clears the view's one
 * again. The handlers look a pane up afresh through the checked getters, so they do nothing with a
 * pane that is absent or of another class. Closing is put to the side panel first, while palette
 * and activation messages are passed on to the game view.
 */
#include "MainFrame.h"

#include "AboutDlg.h"
#include "AboutTexts.h"
#include "GameApp.h"
#include "GameView.h"
#include "RightView.h"
#include "SplitterRules.h"

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
ON_WM_CLOSE()
ON_WM_DESTROY()
ON_WM_SIZING()
ON_WM_GETMINMAXINFO()
ON_WM_SYSCOMMAND()
ON_WM_QUERYNEWPALETTE()
ON_WM_PALETTECHANGED()
ON_WM_ACTIVATE()
END_MESSAGE_MAP()

CMainFrame::CMainFrame() {}

// The base class fills the structure first, so the position and size set here win over its
// defaults. The size is that of a maximized window less some border widths.
BOOL CMainFrame::PreCreateWindow(CREATESTRUCTA& cs) {
    if (!CFrameWnd::PreCreateWindow(cs)) return FALSE;
    cs.x = 0;
    cs.y = 0;
    cs.cx = GetSystemMetrics(SM_CXMAXIMIZED) - GetSystemMetrics(SM_CXEDGE) - GetSystemMetrics(SM_CXFIXEDFRAME) -
            GetSystemMetrics(SM_CXBORDER);
    cs.cy = GetSystemMetrics(SM_CYMAXIMIZED) - GetSystemMetrics(SM_CYEDGE) - GetSystemMetrics(SM_CYFIXEDFRAME);
    return TRUE;
}

BOOL CMainFrame::OnCreateClient(LPCREATESTRUCTA, CCreateContext* context) {
    if (!m_wndSplitter.CreateStatic(this, 1, 2, WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST)) return FALSE;
    CRect client;
    GetClientRect(&client);
    // The side panel's reserve comes off the client width, and the remainder is the game view's
    // initial width.
    client.right -= kSidePanelReserve;
    // Set before the views are created, so code running during their creation can already reach
    // the splitter; the failure path resets it to null.
    g_splitter = &m_wndSplitter;

    // The game view first: its initial update (OpenGL, scene) runs before the side panel's.
    if (!m_wndSplitter.CreateView(0, 0, RUNTIME_CLASS(CGameView), client.Size(), context) ||
        !m_wndSplitter.CreateView(0, 1, RUNTIME_CLASS(CRightView), CSize(kSidePanelReserve, client.Height()),
                                  context)) {
        m_wndSplitter.DestroyWindow();
        g_splitter = nullptr;
        return FALSE;
    }

    CRect desktop;
    ::GetWindowRect(::GetDesktopWindow(), &desktop);
    // These widths, planned from the desktop's width, replace the ones given to CreateView. They
    // take effect only with the RecalcLayout call below.
    ColumnPlan plan = PlanColumns(desktop.Width());
    m_wndSplitter.SetColumnInfo(0, plan.gameIdeal, plan.gameMin);
    m_wndSplitter.SetColumnInfo(1, plan.sideIdeal, plan.sideMin);
    m_wndSplitter.RecalcLayout();

    g_gameView = GetGameView();

    if (CMenu* menu = GetSystemMenu(FALSE)) {
        menu->AppendMenu(MF_SEPARATOR);
        menu->AppendMenu(MF_STRING, kAboutCommand, AboutMenuItemText(g_gameKindRecord.title).c_str());
    }
    return TRUE;
}

// Null when the pane is missing or is not a CGameView; the class check makes the static_cast
// valid.
CGameView* CMainFrame::GetGameView() const {
    CWnd* pane = m_wndSplitter.GetPane(0, 0);
    return pane && pane->IsKindOf(RUNTIME_CLASS(CGameView)) ? static_cast<CGameView*>(pane) : nullptr;
}

CRightView* CMainFrame::GetRightView() const {
    CWnd* pane = m_wndSplitter.GetPane(0, 1);
    return pane && pane->IsKindOf(RUNTIME_CLASS(CRightView)) ? static_cast<CRightView*>(pane) : nullptr;
}

// A zero answer from QueryCloseGame keeps the window open. Without a side panel the frame closes
// unasked.
void CMainFrame::OnClose() {
    CRightView* side = GetRightView();
    if (side && !side->QueryCloseGame()) return;
    CFrameWnd::OnClose();
}

// WM_DESTROY reaches a parent before its children are destroyed, so both panes can still be looked
// up here. The base handler runs last, once the global no longer points to the view.
void CMainFrame::OnDestroy() {
    // The game view goes first, while the side panel's link it points to still exists.
    if (CGameView* view = GetGameView()) view->DestroyWindow();
    g_gameView = nullptr;
    CFrameWnd::OnDestroy();
}

void CMainFrame::OnSizing(UINT side, LPRECT rect) { CFrameWnd::OnSizing(side, rect); }

void CMainFrame::OnGetMinMaxInfo(MINMAXINFO* info) {
    info->ptMinTrackSize.x = kFrameMinWidth;
    info->ptMinTrackSize.y = kFrameMinHeight;
    CFrameWnd::OnGetMinMaxInfo(info);
}

void CMainFrame::OnSysCommand(UINT id, LPARAM param) {
    if (IsAboutCommand(id)) {
        CAboutDlg about;
        about.DoModal();
        if (!m_hWnd) return;  // the frame's windows went while the dialog ran
        if (CGameView* view = GetGameView()) view->SetFocus();
        return;
    }
    CFrameWnd::OnSysCommand(id, param);
}

BOOL CMainFrame::OnQueryNewPalette() {
    if (CGameView* view = GetGameView()) view->SendMessage(WM_QUERYNEWPALETTE);
    return FALSE;
}

void CMainFrame::OnPaletteChanged(HWND) {
    // The handler receives only a window, so the original parameters are taken from the message
    // being processed and passed on unchanged.
    const MSG* msg = GetCurrentMessage();
    SendMessageToDescendants(WM_PALETTECHANGED, msg->wParam, msg->lParam);
}

void CMainFrame::OnActivate(UINT state, HWND other, BOOL minimized) {
    CFrameWnd::OnActivate(state, other, minimized);
    if (minimized) return;
    // The high word of WM_ACTIVATE's wParam is the minimized flag. It is zero here because the
    // minimized case has returned, so state alone is a complete wParam.
    if (CGameView* view = GetGameView()) view->SendMessage(WM_ACTIVATE, state, reinterpret_cast<LPARAM>(other));
}
