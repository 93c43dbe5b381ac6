/*
 * Runs a font dialog that carries style, underline and colour between its controls and its
 * members. OnInitDialog copies the members into the controls, and OnOk reads the controls back
 * before ending the dialog with 1. Cancel ends it with 0 and leaves the members as they were.
 */
#include "CChatFontDlg.h"

#include "ChatIds.h"
#include "PrivateChatLines.h"

#include <initializer_list>

namespace {

void AddString(HWND list, const char* text) { ::SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)); }

}  // namespace

CChatFontDlg::CChatFontDlg() : CDialogImpl(IDD_CHAT_FONT) {}

CChatFontDlg::CChatFontDlg(BOOL italic, BOOL underline, BOOL bold, int size, COLORREF colour)
    : CDialogImpl(IDD_CHAT_FONT), m_bUnderline(underline), m_bBold(bold), m_bItalic(italic), m_nSize(size),
      m_clrText(colour) {}

LRESULT CChatFontDlg::OnInitDialog(UINT, WPARAM, LPARAM, BOOL&) {
    m_colorPicker.SubclassWindow(GetDlgItem(IDC_FD_COLOUR));
    m_colorPicker.m_clrDefault = RGB(0, 0, 0);
    m_hFace = GetDlgItem(IDC_FD_FACE);
    m_hStyle = GetDlgItem(IDC_FD_STYLE);
    m_hSize = GetDlgItem(IDC_FD_SIZE);
    m_hCharset = GetDlgItem(IDC_FD_CHARSET);
    AddString(m_hFace, "宋体");
    AddString(m_hCharset, "西方");
    AddString(m_hSize, "2");
    // The order must match the indexes of FontStyleIndex and FontStyleFromIndex, which select and
    // read back the entry.
    for (const char* style : {"常规", "斜体", "粗体", "粗斜体"}) AddString(m_hStyle, style);
    ::SendMessageA(m_hFace, CB_SETCURSEL, 0, 0);
    ::SendMessageA(m_hSize, CB_SETCURSEL, 0, 0);
    ::SendMessageA(m_hCharset, CB_SETCURSEL, 0, 0);
    ::SendMessageA(m_hStyle, CB_SETCURSEL, static_cast<WPARAM>(FontStyleIndex(m_bBold, m_bItalic)), 0);
    m_colorPicker.m_clrCurrent = m_clrText;
    // The control may already have been drawn in another colour, so it is asked to repaint.
    if (m_colorPicker.m_hWnd) m_colorPicker.Invalidate();
    if (m_bUnderline) CheckDlgButton(IDC_FD_UNDERLINE, BST_CHECKED);
    return 0;
}

LRESULT CChatFontDlg::OnOk(WORD, WORD, HWND, BOOL&) {
    FontStyleFromIndex(static_cast<int>(::SendMessageA(m_hStyle, CB_GETCURSEL, 0, 0)), &m_bBold, &m_bItalic);
    m_bUnderline = IsDlgButtonChecked(IDC_FD_UNDERLINE);
    // The list offers only "2", so this replaces whatever size the constructor was given.
    m_nSize = 2;
    m_clrText = m_colorPicker.m_clrCurrent;
    EndDialog(1);
    return 0;
}

LRESULT CChatFontDlg::OnCancel(WORD, WORD, HWND, BOOL&) {
    EndDialog(0);
    return 0;
}
