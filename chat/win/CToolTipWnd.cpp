/*
 * Wraps the common tooltip control: Create must succeed first, since AddTool and Activate quietly
 * do nothing without a window, and the owner stored there is used for each tool added later.
 */
#include "CToolTipWnd.h"

#include <commctrl.h>

BOOL CToolTipWnd::Create(HWND parent, DWORD style, HINSTANCE instance) {
    m_hInst = instance ? instance : ::GetModuleHandleA(nullptr);
    m_hOwner = parent;
    m_hWnd = ::CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, style | WS_POPUP, CW_USEDEFAULT, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, parent, nullptr, m_hInst, nullptr);
    if (!m_hWnd) return FALSE;
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
    return TRUE;
}

void CToolTipWnd::Activate(BOOL on) {
    if (m_hWnd) ::SendMessageA(m_hWnd, TTM_ACTIVATE, on, 0);
}

void CToolTipWnd::AddTool(HWND tool, UINT id, const char* text, const RECT* rect) {
    if (!m_hWnd) return;
    TOOLINFOA ti = {};
    ti.cbSize = 44;  // the record without its last field, as every comctl32 version reads it
    // The tooltip subclasses the tool's window to see its mouse messages, so the dialog need not
    // relay them.
    ti.uFlags = TTF_SUBCLASS;
    ti.hwnd = m_hOwner;
    ti.hinst = m_hInst;
    ti.lpszText = const_cast<char*>(text);
    // With a rectangle, the tool is an area of the owner known by its number. Without one, the
    // control's handle identifies it and the number is not used.
    if (rect) {
        ti.uId = id;
        ti.rect = *rect;
    } else {
        ti.uFlags |= TTF_IDISHWND;
        ti.uId = reinterpret_cast<UINT_PTR>(tool);
    }
    ::SendMessageA(m_hWnd, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
}

void CToolTipWnd::AddControlTips(HWND dialog, const ControlTip* tips, size_t count) {
    for (size_t i = 0; i < count; ++i) AddTool(::GetDlgItem(dialog, tips[i].id), tips[i].tool, tips[i].text);
}
