// The window of one private conversation: a modeless dialog (template 306)
// owned by the host's window, made by its channel. It shows the
// conversation in its chat view, sends typed lines through the channel and
// offers clear, pictures, emotion phrases, font, colour, leave, history and
// the send-key menu. Closing it only hides it.
#pragma once

#include "CChatInputEdit.h"
#include "CColorPicker.h"
#include "CDialogImpl.h"
#include "CHoverButton.h"
#include "CImageButton.h"
#include "CPicturePicker.h"
#include "CSkinPanel.h"
#include "CToolTipWnd.h"
#include "ChatWindows.h"
#include "IChatView.h"
#include "LifeGuard.h"

class CChatChannel;

class CPrivateChatWindow : public CDialogImpl, public IPrivateChatWindow {
public:
    explicit CPrivateChatWindow(CChatChannel* channel);
    ~CPrivateChatWindow() override;

    // IPrivateChatWindow (the channel's side).
    void AddChatLine(const char* html, BOOL addBr, int reserved) override;
    void Show(BOOL show) override;
    void Destroy() override;

    CChatChannel* m_pChannel;
    IChatView* m_pView = nullptr;
    HBRUSH m_brushBack = nullptr;
    CHoverButton m_btnClose, m_btnSend, m_btnReply, m_btnHistory, m_btnSendKey;
    CImageButton m_btnEditor, m_btnEmotion, m_btnPicture, m_btnClear, m_btnExit, m_btnColour, m_btnFont;
    CColorPicker m_colourPicker;
    CPicturePicker m_picturePicker;
    CChatInputEdit m_edit;
    CToolTipWnd m_toolTip;
    CSkinPanel m_panelTop, m_panelBottom;
    int m_toolbarY = 190;
    int m_toolbarWidth = 389;
    int m_fontSize = 2;
    COLORREF m_colour = 0;
    BOOL m_bBold = FALSE, m_bUnderline = FALSE, m_bItalic = FALSE;
    HMENU m_hMenu = nullptr;
    HMENU m_hSendKeyMenu = nullptr;
    BOOL m_bCtrlEnterSends = TRUE;
    BOOL m_bCloseAfterSend = FALSE;

    BEGIN_MSG_MAP(CPrivateChatWindow)
        MESSAGE_HANDLER(WM_SIZE, OnSize)
        MESSAGE_HANDLER(WM_PAINT, OnPaint)
        MESSAGE_HANDLER(WM_CLOSE, OnClose)
        MESSAGE_HANDLER(WM_ERASEBKGND, OnEraseBkgnd)
        MESSAGE_HANDLER(WM_GETMINMAXINFO, OnGetMinMaxInfo)
        MESSAGE_HANDLER(WM_SYSCHAR, OnSysChar)
        MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        COMMAND_ID_HANDLER(IDCANCEL, OnHide)
        COMMAND_ID_HANDLER(1037, OnHide)
        COMMAND_ID_HANDLER(1045, OnHide)
        COMMAND_ID_HANDLER(1004, OnSend)
        COMMAND_ID_HANDLER(1005, OnReply)
        COMMAND_ID_HANDLER(1006, OnEmotion)
        COMMAND_ID_HANDLER(1007, OnEditor)
        COMMAND_ID_HANDLER(1038, OnHistory)
        COMMAND_ID_HANDLER(1039, OnPictures)
        COMMAND_ID_HANDLER(1044, OnClear)
        COMMAND_ID_HANDLER(1062, OnFont)
        COMMAND_ID_HANDLER(1063, OnColour)
        COMMAND_ID_HANDLER(1066, OnSendKeyMenu)
        COMMAND_RANGE_HANDLER(40013, 40015, OnSendKeySetting)
        MESSAGE_HANDLER(WM_CTLCOLORDLG, OnCtlColorDlg)
        MESSAGE_HANDLER(WM_CTLCOLORSTATIC, OnCtlColorStatic)
        MESSAGE_HANDLER(WM_PICTURE_CHOSEN, OnPictureChosen)
    END_MSG_MAP()

    // Sends the typed text; the channel's result (SEND_*). The window may be
    // gone afterwards when the host released the channel meanwhile.
    int Send();

private:
    LRESULT OnSize(UINT, WPARAM wParam, LPARAM, BOOL&);
    LRESULT OnPaint(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnClose(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnEraseBkgnd(UINT, WPARAM wParam, LPARAM, BOOL&);
    LRESULT OnGetMinMaxInfo(UINT, WPARAM, LPARAM lParam, BOOL&);
    LRESULT OnSysChar(UINT, WPARAM, LPARAM, BOOL&) { return 0; }
    LRESULT OnInitDialog(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnHide(WORD, WORD, HWND, BOOL&);
    LRESULT OnSend(WORD, WORD, HWND, BOOL&);
    LRESULT OnReply(WORD, WORD, HWND, BOOL&);
    LRESULT OnEmotion(WORD, WORD, HWND, BOOL&);
    LRESULT OnEditor(WORD, WORD, HWND, BOOL&);
    LRESULT OnHistory(WORD, WORD, HWND, BOOL&);
    LRESULT OnPictures(WORD, WORD, HWND, BOOL&);
    LRESULT OnClear(WORD, WORD, HWND, BOOL&);
    LRESULT OnFont(WORD, WORD, HWND, BOOL&);
    LRESULT OnColour(WORD, WORD, HWND, BOOL&);
    LRESULT OnSendKeyMenu(WORD, WORD, HWND, BOOL&);
    LRESULT OnSendKeySetting(WORD, WORD id, HWND, BOOL&);
    LRESULT OnCtlColorDlg(UINT, WPARAM, LPARAM, BOOL&) { return reinterpret_cast<LRESULT>(m_brushBack); }
    LRESULT OnCtlColorStatic(UINT, WPARAM wParam, LPARAM, BOOL&);
    LRESULT OnPictureChosen(UINT, WPARAM wParam, LPARAM, BOOL&);

    void Hide();
    void FocusInput();
    void RenderPanels();
    void CheckSendKeyMenu();
    std::string InputText() const;

    // Whether the window may go on after something that could have released
    // its channel (a send, a modal dialog, a popup menu, a message box).
    bool Live(const CLifeToken& channel) const;

    bool m_bSetUp = false;  // size messages before the set-up are left alone
};
