// The side panel: the right pane of the main frame, a form on dialog 104
// with the browser pane, the room's user list, the chat output and input,
// the phrase and talk-target combos and the buttons. Its protocol, menu and
// chat rules are CRightViewCore's; this is their window side.
#pragma once

#include "CRightViewCore.h"
#include "ChatClient.h"
#include "EditEx.h"
#include "Framework.h"
#include "Hollen.h"
#include "LifeGuard.h"
#include "SafeLink.h"

class CGameView;

// The side panel's one-shot timer that gives the browser pane its start page.
const UINT_PTR kBrowserTimer = 30565;
const UINT kBrowserDelay = 10000;
// The yield between two batches of the link's commands: a timer message
// comes only after input and painting, and its wait lets the frame loop run.
const UINT_PTR kLinkReadTimer = 30566;
// Posted after each modal loop of ours: the link is read again (CRightViewCore::RenewLinkReading).
const UINT kLinkRenewMessage = WM_APP + 1;

// Globals of the side panel that others read: the presence-line switch
// ("ShowUserInOut") and the game's folder (shared folder and folder name;
// empty without a shared folder).
extern int g_showUserInOut;
extern char g_gameFolderPath[260];

class CRightView : public CFormView, public CRightViewCore, private IRightViewEffects {
    DECLARE_DYNCREATE(CRightView)

public:
    CRightView();
    ~CRightView() override;

    void OnInitialUpdate() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL PreTranslateMessage(MSG* msg) override;

    void StartBrowserTimer();
    // The browser pane's Navigate2 with the address (flags 0).
    void NavigateBrowser(const char* address) override;
    void LayoutControls();
    // Lists columns and colours, the chat output, then the server link (and
    // local play when it cannot be opened).
    void InitUserList();
    void ShowUserMenu(WORD id);

    CGameView* m_pGameView = nullptr;
    // Whether m_pGameView still lives: it goes before this panel, and a box
    // of the panel may outlast it.
    CLifeToken m_gameViewLife;

    // Members in the order they are made; they go in the reverse order.
    CSafeLink m_link;
    CChatClient m_chat;
    CComboBox m_phraseCombo;   // 1002
    CComboBox m_targetCombo;   // 1003
    CEditEx m_chatInput;       // 1008
    CListCtrl m_userList;      // 1006
    CRichEditCtrl m_output;    // 1016
    CWnd m_browser;            // 1005, the control host of the WebBrowser
    CImage m_background;       // bitmap 137

protected:
    DECLARE_MESSAGE_MAP()
    void OnSize(UINT type, int cx, int cy);
    BOOL OnEraseBkgnd(HDC dc);
    void OnTimer(UINT_PTR id);
    void OnExitButton();
    void OnLobbyButton();
    void OnSettingsButton();
    void OnHelpButton();
    void OnChatColor();
    void OnSendButton();
    void OnPhraseSelChange();
    void OnUserListClick(NMHDR* header, LRESULT* result);
    LRESULT OnLinkMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnLinkRenew(WPARAM wParam, LPARAM lParam);
    void OnDestroy();

private:
    // IRightViewEffects
    bool ViewsExist() override;
    DWORD TickCount() override;
    bool ScheduleLinkRead() override;
    void CloseMainWindow() override;
    void ForceForeground() override;
    void ShowMainWindow(bool show) override;
    int InsertUserRow(bool atTop, const char* name, WORD id) override;
    int FindUserRow(WORD id) override;
    void SetUserCell(int row, int column, const char* text) override;
    void DeleteUserRow(int row) override;
    void DeleteAllUserRows() override;
    void AddTarget(const char* name, WORD id) override;
    int FindTarget(WORD id) override;
    WORD TargetId(int index) override;
    int SelectedTarget() override;
    void SelectTarget(int index) override;
    void DeleteTarget(int index) override;
    void ClearTargets() override;
    std::string ChatInput() override;
    void SetChatInput(const char* text) override;
    void FocusChatInput() override;
    void ShowMessageBox(const char* text) override;

    // The keyboard back to the table after a button or dialog of the panel.
    void FocusGameView();
    bool GameViewLives() const;
};
