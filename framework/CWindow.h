// A window handle with thin calls on it. It does not own the window: copies
// share it and nothing is destroyed with the object. CWnd and the window
// implementations derive from it, so every window object has these calls.
#pragma once

#include <windows.h>

class CWindow {
public:
    HWND m_hWnd = nullptr;

    CWindow(HWND wnd = nullptr) : m_hWnd(wnd) {}
    CWindow& operator=(HWND wnd) {
        m_hWnd = wnd;
        return *this;
    }
    operator HWND() const { return m_hWnd; }
    void Attach(HWND wnd) { m_hWnd = wnd; }
    HWND Detach() {
        HWND wnd = m_hWnd;
        m_hWnd = nullptr;
        return wnd;
    }

    BOOL IsWindow() const { return ::IsWindow(m_hWnd); }
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    BOOL IsIconic() const { return ::IsIconic(m_hWnd); }
    BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
    BOOL EnableWindow(BOOL enable = TRUE) { return ::EnableWindow(m_hWnd, enable); }

    LRESULT SendMessage(UINT m, WPARAM wp = 0, LPARAM lp = 0) const { return ::SendMessageA(m_hWnd, m, wp, lp); }
    BOOL PostMessage(UINT m, WPARAM wp = 0, LPARAM lp = 0) const { return ::PostMessageA(m_hWnd, m, wp, lp); }
    void SendMessageToDescendants(UINT m, WPARAM wp = 0, LPARAM lp = 0) const;

    DWORD GetStyle() const { return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE)); }
    DWORD GetExStyle() const { return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_EXSTYLE)); }
    // Removes, then adds style bits; writes the style only when it changes.
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT swpFlags = 0);
    BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT swpFlags = 0);

    void GetClientRect(LPRECT r) const { ::GetClientRect(m_hWnd, r); }
    void GetWindowRect(LPRECT r) const { ::GetWindowRect(m_hWnd, r); }
    BOOL ScreenToClient(LPPOINT p) const { return ::ScreenToClient(m_hWnd, p); }
    BOOL ClientToScreen(LPPOINT p) const { return ::ClientToScreen(m_hWnd, p); }
    BOOL MoveWindow(int x, int y, int w, int h, BOOL repaint = TRUE) { return ::MoveWindow(m_hWnd, x, y, w, h, repaint); }
    BOOL SetWindowPos(HWND after, int x, int y, int w, int h, UINT flags) {
        return ::SetWindowPos(m_hWnd, after, x, y, w, h, flags);
    }
    BOOL ShowWindow(int show) { return ::ShowWindow(m_hWnd, show); }
    void UpdateWindow() { ::UpdateWindow(m_hWnd); }
    void Invalidate(BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, erase); }
    void InvalidateRect(const RECT* r, BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, r, erase); }
    // Centres the window over `centre` (by default its owner, or its parent
    // for a child), or over the work area when that window is hidden or
    // minimised; the window stays inside the work area (a child: inside its
    // parent's client area).
    BOOL CenterWindow(HWND centre = nullptr);

    void SetWindowText(const char* text) { ::SetWindowTextA(m_hWnd, text); }
    int GetWindowText(char* text, int size) const { return ::GetWindowTextA(m_hWnd, text, size); }
    int GetWindowTextLength() const { return ::GetWindowTextLengthA(m_hWnd); }
    HWND SetFocus() { return ::SetFocus(m_hWnd); }

    HWND GetDlgItem(int id) const { return ::GetDlgItem(m_hWnd, id); }
    void SetDlgItemText(int id, const char* text) { ::SetDlgItemTextA(m_hWnd, id, text); }
    UINT GetDlgItemText(int id, char* text, int size) const { return ::GetDlgItemTextA(m_hWnd, id, text, size); }
    LRESULT SendDlgItemMessage(int id, UINT m, WPARAM wp = 0, LPARAM lp = 0) const {
        return ::SendDlgItemMessageA(m_hWnd, id, m, wp, lp);
    }
    BOOL CheckDlgButton(int id, UINT check) { return ::CheckDlgButton(m_hWnd, id, check); }
    UINT IsDlgButtonChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id); }
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }

    HICON SetIcon(HICON icon, BOOL big) {
        return reinterpret_cast<HICON>(SendMessage(WM_SETICON, big ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
    }
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse) { return ::SetTimer(m_hWnd, id, elapse, nullptr); }
    BOOL KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }
};
