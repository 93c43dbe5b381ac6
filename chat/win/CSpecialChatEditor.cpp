#include "CSpecialChatEditor.h"

#include "CChatFontDlg.h"
#include "ChatGlobals.h"
#include "ChatIds.h"
#include "ChildChatView.h"
#include "DrawBitmap.h"
#include "ModalLoop.h"
#include "Module.h"
#include "SkinPanelLook.h"

#include <iterator>
#include <vector>

namespace {

const char kCaption[] = "特色聊天编辑器";
const char kTooLong[] = "内容太长，请删减后再发送";

// Rows are paired by index with the images array in OnInitDialog, so adding, removing or moving a
// row needs the same change there. The last column steps by 30; the colour row's 200 is written
// out again where the set-up moves the colour picker.
const ToolbarButton kToolbar[] = {
    {1014, IDB_CLEAR, IDB_CLEAR_PRESSED, IDB_CLEAR_HOVER, 20},
    {1013, IDB_PICTURE, IDB_PICTURE_PRESSED, IDB_PICTURE_HOVER, 50},
    {1046, IDB_FONT, IDB_FONT_PRESSED, IDB_FONT_HOVER, 80},
    {1054, IDB_BOLD, IDB_BOLD_PRESSED, IDB_BOLD_HOVER, 110},
    {1055, IDB_ITALIC, IDB_ITALIC_PRESSED, IDB_ITALIC_HOVER, 140},
    {1056, IDB_UNDERLINE, IDB_UNDERLINE_PRESSED, IDB_UNDERLINE_HOVER, 170},
    {1052, IDB_COLOUR, IDB_COLOUR_PRESSED, IDB_COLOUR_HOVER, 200},
    {1020, IDB_UNDO, IDB_UNDO_PRESSED, IDB_UNDO_HOVER, 230},
    {1012, IDB_NEWLINE, IDB_NEWLINE_PRESSED, IDB_NEWLINE_HOVER, 260},
    {IDCANCEL, IDB_EXIT, IDB_EXIT_PRESSED, IDB_EXIT_HOVER, 290},
};
const int kToolbarY = 300;

const ControlTip kTips[] = {
    {IDCANCEL, 1, "关闭窗口"}, {1055, 2, "斜体"},  {1054, 3, "粗体"},  {1056, 4, "下划线"},
    {1046, 5, "选择字体"},     {1052, 6, "选择颜色"}, {1004, 7, "发送"},  {1005, 8, "加入到演示(按ENTER加入)"},
    {1014, 9, "清屏"},         {1020, 10, "撤销"},  {1012, 11, "换行"}, {1013, 12, "贴图"},
};

}  // namespace

CSpecialChatEditor::CSpecialChatEditor(CEffectRegistry* registry, const ChatRights* rights)
    : CDialogImpl(IDD_SPECIAL_EDITOR), m_pRegistry(registry), m_core(registry, rights) {}

// The preview was made with this editor as its sink, so it is destroyed while the editor still
// exists.
CSpecialChatEditor::~CSpecialChatEditor() {
    if (m_pView) m_pView->Destroy();
    if (m_brushBack) ::DeleteObject(m_brushBack);
}

LRESULT CSpecialChatEditor::OnInitDialog(UINT, WPARAM, LPARAM, BOOL&) {
    LoadPatternBrush(m_brushBack, IDB_BACKGROUND);
    SetIcon(::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDI_CHAT)), TRUE);
    RECT client;
    GetClientRect(&client);
    const int w = client.right, h = client.bottom;
    // The measured client size, with 20 added to the height, becomes the outer size, centred in
    // the space of a maximized window. With a client of 514 by 400 and a maximized size of 1928 by
    // 1048, the window is 514 by 420 at (707, 314).
    MoveWindow((::GetSystemMetrics(SM_CXMAXIMIZED) - w) / 2, (::GetSystemMetrics(SM_CYMAXIMIZED) - (h + 20)) / 2, w,
               h + 20, TRUE);
    const COLORREF white = 0xFFFFFF;
    m_pView = MakeChildChatView(GetDlgItem(IDC_SE_PREVIEW), this, TRUE, &white);
    // The picker is made once and kept hidden; OnPictures only places and shows it. If creation
    // fails, the picture button does nothing.
    if (m_picturePicker.Create(m_hWnd)) m_picturePicker.ShowWindow(SW_HIDE);

    m_hEffectCombo = GetDlgItem(IDC_SE_EFFECT);
    // Rising insert positions keep the combo in the order of EffectNames. Entry 0 is the starting
    // choice, and Apply returns to it after each added piece.
    int at = 0;
    for (const std::string& name : m_core.EffectNames())
        ::SendMessageA(m_hEffectCombo, CB_INSERTSTRING, static_cast<WPARAM>(at++), reinterpret_cast<LPARAM>(name.c_str()));
    ::SendMessageA(m_hEffectCombo, CB_SETCURSEL, 0, 0);

    m_edit.SubclassWindow(GetDlgItem(IDC_SE_INPUT));
    m_edit.SetFocus();
    m_btnApply.SubclassOwnerDraw(GetDlgItem(IDC_SE_APPLY));
    m_btnSend.SubclassOwnerDraw(GetDlgItem(IDC_SE_SEND));
    ::EnableWindow(GetDlgItem(IDC_SE_SEND), FALSE);

    CImageButton* images[] = {&m_btnClear,     &m_btnPicture, &m_btnFont, &m_btnBold,    &m_btnItalic,
                              &m_btnUnderline, &m_btnColour,  &m_btnUndo, &m_btnNewLine, &m_btnClose};
    for (size_t i = 0; i < std::size(kToolbar); ++i) images[i]->SubclassToolbarButton(m_hWnd, kToolbar[i], kToolbarY);
    ::MoveWindow(GetDlgItem(IDC_SE_COLOUR_PICKER), 200, kToolbarY, 25, 25, TRUE);

    if (m_toolTip.Create(m_hWnd, 0, AfxGetResourceHandle())) {
        m_toolTip.AddControlTips(m_hWnd, kTips, std::size(kTips));
        m_toolTip.Activate(TRUE);
    }
    m_colourPicker.SubclassWindow(GetDlgItem(IDC_SE_COLOUR_PICKER));
    ::EnableWindow(GetDlgItem(IDC_SE_UNDO), FALSE);
    m_panelTop.SubclassWindow(GetDlgItem(IDC_SE_PANEL_TOP));
    m_panelBottom.SubclassWindow(GetDlgItem(IDC_SE_PANEL_BOTTOM));
    for (CSkinPanel* panel : {&m_panelTop, &m_panelBottom})
        panel->RenderSkinPanel(SKIN_RADIUS, SKIN_SHADOW_DEPTH, kSkinLit, kSkinShade, kSkinFill, IDB_BACKGROUND);
    // For WM_INITDIALOG, zero tells Windows to leave the focus where it was put above, on the
    // input, and not move it to the first control.
    return 0;
}

void CSpecialChatEditor::FocusInput() {
    if (m_hWnd) ::SetFocus(GetDlgItem(IDC_SE_INPUT));
}

void CSpecialChatEditor::AfterStep() {
    ::EnableWindow(GetDlgItem(IDC_SE_UNDO), m_core.CanUndo());
    ::EnableWindow(GetDlgItem(IDC_SE_SEND), m_core.CanSend());
}

// AddChat appends, so the old content has to be cleared first. When undo has emptied the message,
// the preview simply stays blank.
void CSpecialChatEditor::ShowAll() {
    if (!m_pView) return;
    m_pView->Clear();
    if (m_core.Html()[0]) m_pView->AddChat(m_core.Html(), FALSE, 0);
}

EditorAdd CSpecialChatEditor::Apply() {
    std::vector<char> typed(EDITOR_TEXT_SIZE, '\0');
    ::GetDlgItemTextA(m_hWnd, IDC_SE_INPUT, typed.data(), static_cast<int>(typed.size()));
    char effect[64] = "";
    const LRESULT selected = ::SendMessageA(m_hEffectCombo, CB_GETCURSEL, 0, 0);
    if (selected != CB_ERR && ::SendMessageA(m_hEffectCombo, CB_GETLBTEXTLEN, static_cast<WPARAM>(selected), 0) <
                                  static_cast<LRESULT>(sizeof effect))
        ::SendMessageA(m_hEffectCombo, CB_GETLBTEXT, static_cast<WPARAM>(selected), reinterpret_cast<LPARAM>(effect));
    std::string html;
    const EditorAdd added = m_core.ApplyText(typed.data(), effect, &html);
    if (added == EDITOR_TOO_LONG) {
        // The typed text stays in the input for the user to shorten.
        CLifeToken alive = m_life.Token();
        AfxModalMessageBox(m_hWnd, kTooLong, kCaption, MB_OK | MB_ICONEXCLAMATION);
        if (!alive) return added;
    }
    if (added != EDITOR_ADDED) {
        FocusInput();
        return added;
    }
    if (m_pView) m_pView->AddChat(html.c_str(), FALSE, 0);
    SetDlgItemText(IDC_SE_INPUT, "");
    ::SendMessageA(m_hEffectCombo, CB_SETCURSEL, 0, 0);
    FocusInput();
    AfterStep();
    return added;
}

// The picker window is taken down before the dialog ends. The result is what the modal call
// returns to its caller.
void CSpecialChatEditor::End(int result) {
    m_picturePicker.DestroyPickerWindow();
    EndDialog(result);
}

LRESULT CSpecialChatEditor::OnMove(UINT, WPARAM, LPARAM, BOOL& handled) {
    m_picturePicker.PlaceBy(GetDlgItem(IDC_SE_PICTURE));
    handled = FALSE;
    return 0;
}

LRESULT CSpecialChatEditor::OnPaint(UINT, WPARAM, LPARAM, BOOL&) {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    DrawResourceBitmap(dc, 20, kToolbarY, 494, 28, IDB_TOOLBAR_BACK, 0, 0, 19, 28);
    ::EndPaint(m_hWnd, &ps);
    return 0;
}

LRESULT CSpecialChatEditor::OnClose(UINT, WPARAM, LPARAM, BOOL&) {
    End(0);
    return 0;
}

LRESULT CSpecialChatEditor::OnCancel(WORD, WORD, HWND, BOOL&) {
    End(0);
    return 0;
}

// Takes the colour as soon as the picker reports a change. OnColour writes the same field again
// when the popup ends with a choice.
LRESULT CSpecialChatEditor::OnColourChanged(int, NMHDR*, BOOL&) {
    m_core.m_colour = m_colourPicker.m_clrCurrent;
    FocusInput();
    return 0;
}

LRESULT CSpecialChatEditor::OnSend(WORD, WORD, HWND, BOOL&) {
    // A piece refused as too long is not sent without it: the editor stays.
    CLifeToken alive = m_life.Token();
    if (Apply() == EDITOR_TOO_LONG || !alive || !m_hWnd) return 0;
    End(1);
    return 0;
}

LRESULT CSpecialChatEditor::OnApply(WORD, WORD, HWND, BOOL&) {
    Apply();
    return 0;
}

LRESULT CSpecialChatEditor::OnEffectChanged(WORD, WORD, HWND, BOOL&) {
    FocusInput();
    return 0;
}

LRESULT CSpecialChatEditor::OnNewLine(WORD, WORD, HWND, BOOL&) {
    std::string html;
    // The preview gets the break only if the core accepted it, which keeps the two in step.
    // OnPictureChosen follows the same rule.
    if (m_core.NewLine(&html) == EDITOR_ADDED && m_pView) m_pView->AddChat(html.c_str(), FALSE, 0);
    AfterStep();
    FocusInput();
    return 0;
}

LRESULT CSpecialChatEditor::OnPictures(WORD, WORD, HWND, BOOL&) {
    if (m_picturePicker.m_hWnd) {
        m_picturePicker.PlaceBy(GetDlgItem(IDC_SE_PICTURE));
        m_picturePicker.ShowWindow(SW_SHOW);
    }
    return 0;
}

LRESULT CSpecialChatEditor::OnPictureChosen(UINT, WPARAM wParam, LPARAM, BOOL&) {
    std::string html;
    if (m_core.AddPicture(static_cast<int>(wParam), g_dataDir, &html) == EDITOR_ADDED && m_pView)
        m_pView->AddChat(html.c_str(), FALSE, 0);
    AfterStep();
    FocusInput();
    return 0;
}

// Empties the message and its preview, but text typed and not yet applied stays in the input.
LRESULT CSpecialChatEditor::OnClear(WORD, WORD, HWND, BOOL&) {
    m_core.Clear();
    if (m_pView) m_pView->Clear();
    FocusInput();
    AfterStep();
    return 0;
}

LRESULT CSpecialChatEditor::OnUndo(WORD, WORD, HWND, BOOL&) {
    // The preview is rebuilt only if something was undone, so an undo with nothing to take back
    // leaves it untouched.
    if (m_core.Undo()) ShowAll();
    AfterStep();
    FocusInput();
    return 0;
}

// The flag is stored even when the button has no window yet; only the repaint needs one.
void CSpecialChatEditor::SetLatched(CImageButton& button, BOOL on) {
    button.m_bLatched = on;
    if (button.m_hWnd) button.Invalidate(TRUE);
}

LRESULT CSpecialChatEditor::OnStyle(WORD, WORD id, HWND, BOOL&) {
    // The message map sends just 1054 to 1056 here, so the last branch means 1056, underline.
    // Pressing 1055 once turns italic on and latches its button; pressing it again undoes both.
    BOOL* style = id == 1054 ? &m_core.m_bBold : id == 1055 ? &m_core.m_bItalic : &m_core.m_bUnderline;
    *style = *style ? FALSE : TRUE;
    SetLatched(id == 1054 ? m_btnBold : id == 1055 ? m_btnItalic : m_btnUnderline, *style);
    FocusInput();
    return 0;
}

LRESULT CSpecialChatEditor::OnFont(WORD, WORD, HWND, BOOL&) {
    CLifeToken alive = m_life.Token();
    CChatFontDlg font(m_core.m_bItalic, m_core.m_bUnderline, m_core.m_bBold, m_core.m_fontSize, m_core.m_colour);
    const INT_PTR result = font.DoModal(::GetActiveWindow());
    // The dialog runs its own message loop, during which this editor may be destroyed. The local
    // token is tested first, so m_hWnd is not read from an object that is gone.
    if (!alive || !m_hWnd) return 0;
    if (result == 1) {
        m_core.m_bBold = font.IsBold();
        m_core.m_bItalic = font.IsItalic();
        m_core.m_bUnderline = font.IsUnderline();
        m_core.m_fontSize = font.GetSize();
        m_core.m_colour = font.GetColour();
        // The font dialog and the three style buttons change the same flags, so the buttons have
        // to be latched again to match.
        SetLatched(m_btnBold, m_core.m_bBold);
        SetLatched(m_btnItalic, m_core.m_bItalic);
        SetLatched(m_btnUnderline, m_core.m_bUnderline);
    }
    FocusInput();
    return 0;
}

LRESULT CSpecialChatEditor::OnColour(WORD, WORD, HWND, BOOL&) {
    CLifeToken alive = m_life.Token();
    // Starts the popup from the message's current colour. The token is needed as in OnFont,
    // because the popup may outlast the editor.
    m_colourPicker.m_clrCurrent = m_core.m_colour;
    const BOOL chosen = m_colourPicker.RunPopup();
    if (!alive || !m_hWnd) return 0;
    if (chosen) m_core.m_colour = m_colourPicker.m_clrCurrent;
    FocusInput();
    return 0;
}

LRESULT CSpecialChatEditor::OnCtlColorStatic(UINT, WPARAM wParam, LPARAM, BOOL&) {
    ::SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
    // A hollow brush together with transparent text lets the dialog's background show through the
    // labels.
    return reinterpret_cast<LRESULT>(::GetStockObject(HOLLOW_BRUSH));
}
