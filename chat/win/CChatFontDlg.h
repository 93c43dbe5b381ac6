// The small "字体" dialog (template 317): bold and italic through a style
// list, underline, and a colour through an embedded colour picker. Face,
// size and character set are shown but fixed; the size is always 2.
#pragma once

#include "CColorPicker.h"
#include "CDialogImpl.h"

class CChatFontDlg : public CDialogImpl {
public:
    CChatFontDlg();
    CChatFontDlg(BOOL italic, BOOL underline, BOOL bold, int size, COLORREF colour);

    BOOL IsBold() const { return m_bBold; }
    BOOL IsUnderline() const { return m_bUnderline; }
    BOOL IsItalic() const { return m_bItalic; }
    int GetSize() const { return m_nSize; }
    COLORREF GetColour() const { return m_clrText; }

    BOOL m_bUnderline = FALSE;
    BOOL m_bBold = FALSE;
    BOOL m_bItalic = FALSE;
    int m_nSize = 2;
    COLORREF m_clrText = 0;
    CColorPicker m_colorPicker;
    HWND m_hSize = nullptr, m_hStyle = nullptr, m_hFace = nullptr, m_hCharset = nullptr;

    BEGIN_MSG_MAP(CChatFontDlg)
        MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        COMMAND_ID_HANDLER(IDOK, OnOk)
        COMMAND_ID_HANDLER(IDCANCEL, OnCancel)
    END_MSG_MAP()

private:
    LRESULT OnInitDialog(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnOk(WORD, WORD, HWND, BOOL&);
    LRESULT OnCancel(WORD, WORD, HWND, BOOL&);
};
