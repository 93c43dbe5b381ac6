#include "CPrivateChatWindow.h"

#include "CChatFontDlg.h"
#include "ChatChannel.h"
#include "ChatGlobals.h"
#include "ChatIds.h"
#include "ChatIniSettings.h"
#include "ChildChatView.h"
#include "DrawBitmap.h"
#include "ModalLoop.h"
#include "Module.h"
#include "PrivateChatLines.h"
#include "SkinPanelLook.h"

#include <shellapi.h>

#include <cstdio>
#include <iterator>
#include <vector>

namespace {

// The rows must stay in the order of images[] in OnInitDialog, because one index walks both. A
// swapped row would load its bitmaps and control into the wrong button object.
const ToolbarButton kToolbar[] = {
    {1007, IDB_EDITOR, IDB_EDITOR_PRESSED, IDB_EDITOR_HOVER, 110},
    {1006, IDB_EMOTION, IDB_EMOTION_PRESSED, IDB_EMOTION_HOVER, 80},
    {1039, IDB_PICTURE, IDB_PICTURE_PRESSED, IDB_PICTURE_HOVER, 50},
    {1044, IDB_CLEAR, IDB_CLEAR_PRESSED, IDB_CLEAR_HOVER, 20},
    {1062, IDB_FONT, IDB_FONT_PRESSED, IDB_FONT_HOVER, 110},
    {1063, IDB_COLOUR, IDB_COLOUR_PRESSED, IDB_COLOUR_HOVER, 140},
    {1045, IDB_EXIT, IDB_EXIT_PRESSED, IDB_EXIT_HOVER, 170},
};

// Control id, tip number and text; the tip numbers run from 1 to 12 without a repeat.
const ControlTip kTips[] = {
    {1037, 1, "关闭"},           {1005, 2, "回复(发送后关闭)"}, {1004, 3, "发送(CTRL + ENTER)"},
    {1044, 4, "清屏"},           {1006, 5, "选择(编辑)表情语言"}, {1007, 6, "特色聊天编辑器"},
    {1039, 7, "表情贴图"},       {1038, 8, "查看历史记录"},     {1045, 9, "退出本次会话"},
    {1063, 10, "颜色"},          {1062, 11, "字体"},             {1066, 12, "设置发送快捷键"},
};

}  // namespace

CPrivateChatWindow::CPrivateChatWindow(CChatChannel* channel) : CDialogImpl(IDD_PRIVATE_CHAT), m_pChannel(channel) {}

// The view is ended first, while the window it was placed in still exists. Destroying the menu
// also frees m_hSendKeyMenu, which is a submenu of it and needs no call of its own.
CPrivateChatWindow::~CPrivateChatWindow() {
    if (m_pView) {
        m_pView->Destroy();
        m_pView = nullptr;
    }
    if (m_hMenu) ::DestroyMenu(m_hMenu);
    if (m_hWnd) ::DestroyWindow(m_hWnd);
    if (m_brushBack) ::DeleteObject(m_brushBack);
}

void CPrivateChatWindow::AddChatLine(const char* html, BOOL addBr, int reserved) {
    if (m_pView) m_pView->AddChat(html, addBr, reserved);
}

void CPrivateChatWindow::Show(BOOL show) {
    if (m_hWnd) ShowWindow(show ? SW_SHOWNA : SW_HIDE);
}

void CPrivateChatWindow::Destroy() {
    // Called by the channel, perhaps from inside one of this window's own
    // handlers or its controls' (a send that made the host let the channel
    // go, a dialog or menu during which it did): the object goes once every
    // procedure of it and of its controls has returned.
    DeleteWhenFinished();
}

// The token is tested before m_hWnd. When the channel is gone this window may be gone with it, and
// its members must not be read then.
bool CPrivateChatWindow::Live(const CLifeToken& channel) const { return static_cast<bool>(channel) && m_hWnd; }

LRESULT CPrivateChatWindow::OnInitDialog(UINT, WPARAM, LPARAM, BOOL&) {
    LoadPatternBrush(m_brushBack, IDB_BACKGROUND);
    SetIcon(::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDI_CHAT)), TRUE);
    m_pView = MakeChildChatView(GetDlgItem(IDC_PC_VIEW), nullptr, FALSE, nullptr);
    m_hMenu = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_SENDKEY_MENU));
    // TrackPopupMenu needs a popup, not a menu bar, so the first submenu is what gets shown and
    // checked.
    m_hSendKeyMenu = m_hMenu ? ::GetSubMenu(m_hMenu, 0) : nullptr;

    m_btnClose.SubclassOwnerDraw(GetDlgItem(IDC_PC_CLOSE));
    m_btnHistory.SubclassOwnerDraw(GetDlgItem(IDC_PC_HISTORY));
    m_btnReply.SubclassOwnerDraw(GetDlgItem(IDC_PC_REPLY));
    m_btnSend.SubclassOwnerDraw(GetDlgItem(IDC_PC_SEND));
    CImageButton* images[] = {&m_btnEditor, &m_btnEmotion, &m_btnPicture, &m_btnClear,
                              &m_btnFont,   &m_btnColour,  &m_btnExit};
    for (size_t i = 0; i < std::size(kToolbar); ++i) {
        if (kToolbar[i].id == 1045) {
            m_colourPicker.SubclassWindow(GetDlgItem(IDC_PC_COLOUR_PICKER));
            ::MoveWindow(GetDlgItem(IDC_PC_COLOUR_PICKER), 170, m_toolbarY, 25, 25, TRUE);
        }
        images[i]->SubclassToolbarButton(m_hWnd, kToolbar[i], m_toolbarY);
    }
    m_btnSendKey.SubclassOwnerDraw(GetDlgItem(IDC_PC_SENDKEY));

    // GetVersion sets its top bit on the Windows 95 family, so the tooltips are made only on the
    // NT family.
    if (!(::GetVersion() & 0x80000000u) && m_toolTip.Create(m_hWnd, 0, AfxGetResourceHandle())) {
        m_toolTip.AddControlTips(m_hWnd, kTips, std::size(kTips));
        m_toolTip.Activate(TRUE);
    }

    // Without a channel or its sink, setup stops here: the input and the panels stay unsubclassed.
    // That is why RenderPanels and OnSendKeySetting check for a window handle before they use
    // them.
    IChannelSink* sink = m_pChannel ? m_pChannel->Sink() : nullptr;
    if (!sink) {
        m_bSetUp = true;
        return 0;
    }
    std::vector<std::string> names;
    const MemberSet& members = m_pChannel->Members();
    // The line names at most the first ten members; an eleventh is left out.
    for (int i = 0; i < members.count && i < 10; ++i) {
        // The buffer starts empty and its last byte is zeroed after the call, so the name ends
        // within 32 bytes whatever the sink wrote.
        char name[32] = "";
        int userNo = 0;
        sink->GetUserName(members.ids[i], sizeof name, name, &userNo);
        name[sizeof name - 1] = '\0';
        names.push_back(name);
    }
    SetDlgItemText(IDC_PC_PARTICIPANTS, ParticipantsLine(names).c_str());

    m_edit.SubclassWindow(GetDlgItem(IDC_PC_INPUT));
    m_edit.SetFocus();
    m_panelTop.SubclassWindow(GetDlgItem(IDC_PC_PANEL_TOP));
    m_panelBottom.SubclassWindow(GetDlgItem(IDC_PC_PANEL_BOTTOM));
    RenderPanels();
    CenterWindow();
    const ChatSendSettings settings = ReadChatIni();
    // The settings must be read before the input gets its send mode and the menu its check marks,
    // since both are made from these two flags.
    m_bCtrlEnterSends = settings.ctrlEnterSends;
    m_bCloseAfterSend = settings.closeAfterSend;
    m_edit.SetSendMode(m_hWnd, m_bCtrlEnterSends, m_bCloseAfterSend);
    CheckSendKeyMenu();
    // From here on OnSize does its work. Sizes that arrive earlier, during creation, are ignored
    // because controls and panels are not ready.
    m_bSetUp = true;
    return 0;
}

void CPrivateChatWindow::RenderPanels() {
    for (CSkinPanel* panel : {&m_panelTop, &m_panelBottom})
        if (panel->m_hWnd) panel->RenderSkinPanel(SKIN_RADIUS, SKIN_SHADOW_DEPTH, kSkinLit, kSkinShade, kSkinFill, IDB_BACKGROUND);
}

void CPrivateChatWindow::CheckSendKeyMenu() {
    // The two send keys show as one choice: m_bCtrlEnterSends checks one and unchecks the other,
    // while closing after a send is checked on its own.
    if (!m_hSendKeyMenu) return;
    ::CheckMenuItem(m_hSendKeyMenu, ID_SEND_ENTER, MF_BYCOMMAND | (m_bCtrlEnterSends ? MF_UNCHECKED : MF_CHECKED));
    ::CheckMenuItem(m_hSendKeyMenu, ID_SEND_CTRL_ENTER, MF_BYCOMMAND | (m_bCtrlEnterSends ? MF_CHECKED : MF_UNCHECKED));
    ::CheckMenuItem(m_hSendKeyMenu, ID_CLOSE_AFTER_SEND, MF_BYCOMMAND | (m_bCloseAfterSend ? MF_CHECKED : MF_UNCHECKED));
}

std::string CPrivateChatWindow::InputText() const {
    // The size includes the terminating zero, so a longer input is cut to PRIVATE_TEXT_SIZE - 1
    // bytes.
    std::vector<char> text(PRIVATE_TEXT_SIZE, '\0');
    ::GetDlgItemTextA(m_hWnd, IDC_PC_INPUT, text.data(), static_cast<int>(text.size()));
    return text.data();
}

void CPrivateChatWindow::FocusInput() {
    if (m_hWnd) ::SetFocus(GetDlgItem(IDC_PC_INPUT));
}

// Also throws away any unsent text, so the window comes back with an empty input. The close box,
// the close button and a send that closes all end here.
void CPrivateChatWindow::Hide() {
    ShowWindow(SW_HIDE);
    SetDlgItemText(IDC_PC_INPUT, "");
}

LRESULT CPrivateChatWindow::OnSize(UINT, WPARAM wParam, LPARAM, BOOL& handled) {
    if (!m_bSetUp || wParam == SIZE_MINIMIZED) {
        handled = FALSE;
        return 0;
    }
    // The strip goes behind the toolbar's buttons: their top in the client
    // area (not counted from the window's top less a caption of 23 pixels,
    // which differs between systems).
    RECT client, clear;
    GetClientRect(&client);
    ::GetWindowRect(GetDlgItem(IDC_PC_CLEAR), &clear);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&clear), 2);
    // The strip is drawn from x = 13, so a client width of 400 gives a width of 368 and leaves 19
    // pixels free on the right.
    m_toolbarWidth = client.right - 32;
    m_toolbarY = clear.top;
    RenderPanels();
    Invalidate(FALSE);
    return 0;
}

LRESULT CPrivateChatWindow::OnPaint(UINT, WPARAM, LPARAM, BOOL&) {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    DrawResourceBitmap(dc, 13, m_toolbarY, m_toolbarWidth, 28, IDB_TOOLBAR_BACK, 0, 0, 19, 28);
    ::EndPaint(m_hWnd, &ps);
    // The buttons and the input paint over the strip.
    for (int id : {1066, 1007, 1006, 1039, 1044, 1045, 1063, 1062, IDC_PC_INPUT})
        ::InvalidateRect(GetDlgItem(id), nullptr, FALSE);
    return 0;
}

LRESULT CPrivateChatWindow::OnClose(UINT, WPARAM, LPARAM, BOOL&) {
    Hide();
    return 0;
}

LRESULT CPrivateChatWindow::OnEraseBkgnd(UINT, WPARAM wParam, LPARAM, BOOL&) {
    RECT client;
    GetClientRect(&client);
    DrawResourceBitmap(reinterpret_cast<HDC>(wParam), 0, 0, client.right, client.bottom, IDB_BACKGROUND, 0, 0, 0, 0);
    return 1;
}

// The smallest size counts the whole window with frame and caption, not the client area.
LRESULT CPrivateChatWindow::OnGetMinMaxInfo(UINT, WPARAM, LPARAM lParam, BOOL&) {
    MINMAXINFO* info = reinterpret_cast<MINMAXINFO*>(lParam);
    info->ptMinTrackSize.x = 352;
    info->ptMinTrackSize.y = 282;
    return 0;
}

LRESULT CPrivateChatWindow::OnHide(WORD, WORD, HWND, BOOL&) {
    Hide();
    return 0;
}

// Bold, underline and italic are worked into the line's text, while size and colour go to the
// channel as separate values. Without a channel the result is SEND_EMPTY and nothing is touched.
int CPrivateChatWindow::Send() {
    if (!m_pChannel) return SEND_EMPTY;
    const std::string line = PrivateSendLine(InputText(), m_bBold, m_bUnderline, m_bItalic);
    // Taken before SendChat, because afterwards m_pChannel itself may no longer be readable.
    CLifeToken channel = m_pChannel->LifeToken();
    const int result = m_pChannel->SendChat(-1, line.c_str(), m_fontSize, m_colour);
    if (!Live(channel)) return result;  // the host let the conversation go meanwhile
    SetDlgItemText(IDC_PC_INPUT, "");
    FocusInput();
    if (m_bCloseAfterSend) Hide();
    return result;
}

LRESULT CPrivateChatWindow::OnSend(WORD, WORD, HWND, BOOL&) {
    Send();
    return 0;
}

LRESULT CPrivateChatWindow::OnReply(WORD, WORD, HWND, BOOL&) {
    if (!m_pChannel) return 0;
    // Send keeps its own token and reports only a result, so a second one is needed here to know
    // whether the window outlived the call.
    CLifeToken channel = m_pChannel->LifeToken();
    // Hides after a successful send even when m_bCloseAfterSend is off. When it is on, Send has
    // hidden the window already and doing it again changes nothing.
    if (Send() == SEND_OK && Live(channel)) Hide();
    return 0;
}

LRESULT CPrivateChatWindow::OnEmotion(WORD, WORD, HWND, BOOL&) {
    if (!m_pChannel) return 0;
    CLifeToken channel = m_pChannel->LifeToken();
    char command[32] = "";
    const int picked = m_pChannel->PickEmotion(command, sizeof command);
    if (!Live(channel)) return 0;
    // The chosen command replaces whatever was typed; a cancelled pick leaves the input as it was.
    if (picked) SetDlgItemText(IDC_PC_INPUT, command);
    FocusInput();
    return 0;
}

LRESULT CPrivateChatWindow::OnEditor(WORD, WORD, HWND, BOOL&) {
    if (!m_pChannel) return 0;
    CLifeToken channel = m_pChannel->LifeToken();
    m_pChannel->OpenSpecialEditor(0);
    if (Live(channel)) FocusInput();
    return 0;
}

LRESULT CPrivateChatWindow::OnHistory(WORD, WORD, HWND, BOOL&) {
    if (!m_pChannel) return 0;
    CLifeToken channel = m_pChannel->LifeToken();
    const std::string path = HistoryPath(g_dataDir, m_pChannel->HistoryNo());
    if (FILE* f = std::fopen(path.c_str(), "r")) {
        std::fclose(f);
        // The system opens the page with its viewer of pages, which gets the
        // path as one argument, blanks and all.
        ::ShellExecuteA(m_hWnd, "open", path.c_str(), nullptr, nullptr, SW_SHOW);
    } else {
        AfxModalMessageBox(nullptr, "您还没有聊天记录!", "错误", MB_OK);
    }
    if (Live(channel)) FocusInput();
    return 0;
}

LRESULT CPrivateChatWindow::OnPictures(WORD, WORD, HWND, BOOL&) {
    // The picker's window is made on first use and kept, as a choice or a loss of focus only hides
    // it. It is made again only after it has been destroyed.
    if (!m_picturePicker.m_hWnd) m_picturePicker.Create(m_hWnd);
    if (m_picturePicker.m_hWnd) {
        // Placing comes before showing, so the picker does not appear in one spot and jump to
        // another.
        m_picturePicker.PlaceBy(GetDlgItem(IDC_PC_PICTURE));
        m_picturePicker.ShowWindow(SW_SHOW);
    }
    return 0;
}

// The answer to the message the picker sends its parent on a click, with the picture's index in
// wParam. Setting the focus to the input takes it from the picker, which then hides itself.
LRESULT CPrivateChatWindow::OnPictureChosen(UINT, WPARAM wParam, LPARAM, BOOL&) {
    SetDlgItemText(IDC_PC_INPUT, AppendPictureCodeWhole(InputText(), static_cast<int>(wParam)).c_str());
    // Setting an edit's text puts the caret at the start; the End key moves it behind the new code
    // so that typing goes on there.
    HWND input = GetDlgItem(IDC_PC_INPUT);
    ::SetFocus(input);
    ::SendMessageA(input, WM_KEYDOWN, VK_END, 0);
    return 0;
}

LRESULT CPrivateChatWindow::OnClear(WORD, WORD, HWND, BOOL&) {
    if (m_pView) m_pView->Clear();
    return 0;
}

LRESULT CPrivateChatWindow::OnFont(WORD, WORD, HWND, BOOL&) {
    if (!m_pChannel) return 0;
    CLifeToken channel = m_pChannel->LifeToken();
    // The dialog starts from the style in use and keeps its own copy, so cancelling needs no
    // undoing.
    CChatFontDlg font(m_bItalic, m_bUnderline, m_bBold, m_fontSize, m_colour);
    const INT_PTR result = font.DoModal(::GetActiveWindow());
    // The modal loop goes on delivering messages, so the conversation may end while the dialog is
    // open. The choice is stored only if it did not.
    if (!Live(channel)) return 0;
    if (result == 1) {
        m_bBold = font.IsBold();
        m_bItalic = font.IsItalic();
        m_bUnderline = font.IsUnderline();
        m_fontSize = font.GetSize();
        m_colour = font.GetColour();
    }
    FocusInput();
    return 0;
}

LRESULT CPrivateChatWindow::OnColour(WORD, WORD, HWND, BOOL&) {
    if (!m_pChannel) return 0;
    // The popup runs while other messages are handled, so the same check as for the font dialog
    // applies before the colour is stored.
    CLifeToken channel = m_pChannel->LifeToken();
    // The popup starts from the colour in use; a cancelled pick keeps it.
    m_colourPicker.m_clrCurrent = m_colour;
    const BOOL chosen = m_colourPicker.RunPopup();
    if (!Live(channel)) return 0;
    if (chosen) m_colour = m_colourPicker.m_clrCurrent;
    FocusInput();
    return 0;
}

LRESULT CPrivateChatWindow::OnSendKeyMenu(WORD, WORD, HWND, BOOL&) {
    if (!m_pChannel || !m_hSendKeyMenu) return 0;
    CLifeToken channel = m_pChannel->LifeToken();
    RECT button;
    ::GetWindowRect(GetDlgItem(IDC_PC_SENDKEY), &button);
    AfxTrackPopupMenu(m_hSendKeyMenu, TPM_RIGHTBUTTON, button.left, button.bottom, m_hWnd);
    if (Live(channel)) FocusInput();
    return 0;
}

LRESULT CPrivateChatWindow::OnSendKeySetting(WORD, WORD id, HWND, BOOL&) {
    // The two send keys set a value, so choosing the active one again changes nothing, but closing
    // after a send toggles: FALSE becomes TRUE and the next choice turns it back.
    if (id == ID_SEND_ENTER) m_bCtrlEnterSends = FALSE;
    if (id == ID_SEND_CTRL_ENTER) m_bCtrlEnterSends = TRUE;
    if (id == ID_CLOSE_AFTER_SEND) m_bCloseAfterSend = m_bCloseAfterSend ? FALSE : TRUE;
    CheckSendKeyMenu();
    // The input holds the mode it was given, so a change has to be handed over again to take
    // effect.
    if (m_edit.m_hWnd) m_edit.SetSendMode(m_hWnd, m_bCtrlEnterSends, m_bCloseAfterSend);
    WriteChatIni({m_bCtrlEnterSends, m_bCloseAfterSend});
    FocusInput();
    return 0;
}

LRESULT CPrivateChatWindow::OnCtlColorStatic(UINT, WPARAM wParam, LPARAM, BOOL&) {
    ::SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
    // The hollow brush paints nothing, so the window's background bitmap shows through behind the
    // labels. It is a stock object and must not be deleted.
    return reinterpret_cast<LRESULT>(::GetStockObject(HOLLOW_BRUSH));
}
