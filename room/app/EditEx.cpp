/*
 * An edit control with its own colours and a history of entered lines. The parent's colour request
 * is reflected to CtlColor, which makes the brush when first needed. PreTranslateMessage sees keys
 * before the edit does and steps through, adds to or removes from m_history.
 */
#include "EditEx.h"

#include <vector>

IMPLEMENT_DYNCREATE(CEditEx, CWnd)

BEGIN_MESSAGE_MAP(CEditEx, CEdit)
ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

CEditEx::CEditEx() : m_bkColour(::GetSysColor(COLOR_WINDOW)), m_textColour(::GetSysColor(COLOR_WINDOWTEXT)) {}

CEditEx::~CEditEx() {
    if (m_brush) ::DeleteObject(m_brush);
}

void CEditEx::SetBkColor(COLORREF colour) {
    m_bkColour = colour;
    // Dropping the brush is enough: the next CtlColor call makes one in the new colour.
    if (m_brush) ::DeleteObject(m_brush);
    m_brush = nullptr;
    if (m_hWnd) Invalidate();
}

void CEditEx::SetTextColor(COLORREF colour) {
    m_textColour = colour;
    if (m_hWnd) Invalidate();
}

HBRUSH CEditEx::CtlColor(HDC dc, UINT ctlColor) {
    // A read-only or disabled edit asks with CTLCOLOR_STATIC; null leaves its colours to the
    // parent.
    if (ctlColor != CTLCOLOR_EDIT) return nullptr;
    if (!m_brush) m_brush = ::CreateSolidBrush(m_bkColour);
    ::SetTextColor(dc, m_textColour);
    ::SetBkColor(dc, m_bkColour);
    // The brush stays ours, so it must live on after the return for Windows to paint with.
    return m_brush;
}

std::string CEditEx::Text() const {
    int n = ::GetWindowTextLengthA(m_hWnd);
    std::vector<char> text(static_cast<size_t>(n > 0 ? n : 0) + 1, '\0');
    ::GetWindowTextA(m_hWnd, text.data(), static_cast<int>(text.size()));
    return text.data();
}

void CEditEx::ShowText(const std::string& text) {
    SetWindowText(text.c_str());
    int end = static_cast<int>(text.size());
    SetSel(end, end);
}

BOOL CEditEx::PreTranslateMessage(MSG* msg) {
    if (msg->message != WM_KEYDOWN || msg->hwnd != m_hWnd) return CEdit::PreTranslateMessage(msg);
    switch (msg->wParam) {
    case VK_DOWN:
        ShowText(m_history.Next());
        // TRUE swallows the key, so the edit does not also move its caret.
        return TRUE;
    case VK_UP:
        ShowText(m_history.Previous());
        return TRUE;
    case VK_RETURN:
        // Stored before the key is passed on, while the edit still holds the line.
        m_history.Add(Text().c_str());
        break;
    case VK_DELETE: {
        int start = 0, end = 0;
        GetSel(start, end);
        std::string text = Text();
        // Delete with the whole text selected, such as 0 to 5 of "hello", also forgets that line;
        // the key then goes on and clears the edit.
        if (start == 0 && end > 0 && end == static_cast<int>(text.size())) m_history.Remove(text.c_str());
        break;
    }
    default:
        break;
    }
    return CEdit::PreTranslateMessage(msg);
}
