/*
 * Holds the window calls that take more than one system call: broadcasting to descendants,
 * changing style bits and centring. The two style functions share one helper, and centring
 * collects rectangles here and leaves the arithmetic to CenteredPosition.
 */
#include "CWindow.h"

#include "Centering.h"

namespace {

struct Broadcast {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

BOOL CALLBACK SendToChild(HWND child, LPARAM data) {
    const Broadcast* b = reinterpret_cast<const Broadcast*>(data);
    ::SendMessageA(child, b->message, b->wParam, b->lParam);
    // TRUE keeps the enumeration going.
    return TRUE;
}

// Bits are removed before others are added, so a bit in both masks ends up set. FALSE means the
// style already matched and nothing was written.
BOOL ModifyLong(HWND wnd, int index, DWORD remove, DWORD add, UINT swpFlags) {
    DWORD old = static_cast<DWORD>(::GetWindowLongA(wnd, index));
    DWORD style = (old & ~remove) | add;
    if (style == old) return FALSE;
    ::SetWindowLongA(wnd, index, static_cast<LONG>(style));
    // Flags such as SWP_FRAMECHANGED make the window apply the new style to its frame.
    if (swpFlags)
        ::SetWindowPos(wnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | swpFlags);
    return TRUE;
}

CenterBox Box(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

}  // namespace

void CWindow::SendMessageToDescendants(UINT m, WPARAM wp, LPARAM lp) const {
    // A local is enough, since SendMessage returns only after each child has handled the message.
    Broadcast b = {m, wp, lp};
    ::EnumChildWindows(m_hWnd, &SendToChild, reinterpret_cast<LPARAM>(&b));
}

BOOL CWindow::ModifyStyle(DWORD remove, DWORD add, UINT swpFlags) {
    return ModifyLong(m_hWnd, GWL_STYLE, remove, add, swpFlags);
}

BOOL CWindow::ModifyStyleEx(DWORD remove, DWORD add, UINT swpFlags) {
    return ModifyLong(m_hWnd, GWL_EXSTYLE, remove, add, swpFlags);
}

BOOL CWindow::CenterWindow(HWND centre) {
    bool child = (GetStyle() & WS_CHILD) != 0;
    HWND parent = child ? ::GetParent(m_hWnd) : nullptr;
    if (!centre) centre = child ? parent : ::GetWindow(m_hWnd, GW_OWNER);

    // All rectangles must share one coordinate system: the parent's client area for a child, the
    // screen otherwise.
    RECT self, area, over;
    ::GetWindowRect(m_hWnd, &self);
    bool useCentre = false;
    if (child) {
        // A child moves in its parent's client coordinates.
        ::GetClientRect(parent, &area);
        if (centre) {
            ::GetWindowRect(centre, &over);
            ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&over), 2);
            useCentre = true;
        }
    } else {
        ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
        if (centre && ::IsWindowVisible(centre) && !::IsIconic(centre)) {
            ::GetWindowRect(centre, &over);
            useCentre = true;
        }
    }
    CenterBox overBox = Box(over);
    int x = 0, y = 0;
    // A null centre rectangle leaves the area itself as the thing to centre on.
    CenteredPosition(self.right - self.left, self.bottom - self.top, useCentre ? &overBox : nullptr, Box(area), &x, &y);
    return ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
