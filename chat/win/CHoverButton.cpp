/*
 * Draws a subclassed dialog button and follows the mouse over it. Mouse messages only set the
 * hover and tracking flags and invalidate; the painting happens in the handler of OCM_DRAWITEM, so
 * the parent has to reflect WM_DRAWITEM back to the button. That handler reads the hover flag,
 * takes focus and emphasis from the item state, and composes everything in a memory bitmap before
 * one copy to the screen. The pens live as long as the object, while brushes and bitmaps are made
 * anew for each draw.
 */
#include "CHoverButton.h"

#include "HoverButtonLook.h"

#include <commctrl.h>

#include <initializer_list>

namespace {

// PS_INSIDEFRAME keeps a wide pen within the bounding box of shapes such as RoundRect; lines drawn
// with LineTo are still centred on their coordinates.
HPEN Pen(int width, COLORREF colour) { return ::CreatePen(PS_INSIDEFRAME, width, colour); }

}  // namespace

CHoverButton::CHoverButton()
    : m_penOutline(Pen(1, RGB(0, 0, 0))),
      m_penHotLeft(Pen(3, RGB(250, 196, 88))),
      m_penHotRight(Pen(3, RGB(251, 202, 106))),
      m_penHotTop(Pen(2, RGB(252, 210, 121))),
      m_penHotBottom(Pen(2, RGB(229, 151, 0))),
      m_penFocusLeft(Pen(3, RGB(153, 198, 252))),
      m_penFocusRight(Pen(3, RGB(162, 189, 252))),
      m_penFocusTop(Pen(2, RGB(162, 201, 255))),
      m_penFocusBottom(Pen(2, RGB(162, 201, 255))) {}

CHoverButton::~CHoverButton() {
    for (HPEN pen : {m_penOutline, m_penHotLeft, m_penHotRight, m_penHotTop, m_penHotBottom, m_penFocusLeft,
                     m_penFocusRight, m_penFocusTop, m_penFocusBottom})
        ::DeleteObject(pen);
}

BOOL CHoverButton::SubclassOwnerDraw(HWND wnd) {
    if (!SubclassWindow(wnd)) return FALSE;
    // BS_OWNERDRAW is 0xB and the bits are only added, which works for push buttons: the plain
    // type 0 and the default type 1 both become 0xB.
    ModifyStyle(0, BS_OWNERDRAW);
    Invalidate();
    return TRUE;
}

LRESULT CHoverButton::OnMouseMove(UINT, WPARAM, LPARAM, BOOL& handled) {
    // One request covers the whole visit of the mouse. The flag keeps later moves from asking
    // again, which would restart the hover timer.
    if (!m_bTracking) {
        // The last value is the hover time in milliseconds, so the hover look starts almost as
        // soon as the mouse rests.
        TRACKMOUSEEVENT tme = {sizeof tme, TME_HOVER | TME_LEAVE, m_hWnd, 1};
        m_bTracking = ::_TrackMouseEvent(&tme);
    }
    // The message goes on to the button's own procedure, which needs mouse moves while it is being
    // pressed.
    handled = FALSE;
    return 0;
}

LRESULT CHoverButton::OnMouseHover(UINT, WPARAM, LPARAM, BOOL&) {
    m_bHover = TRUE;
    Invalidate(TRUE);
    return 0;
}

LRESULT CHoverButton::OnMouseLeave(UINT, WPARAM, LPARAM, BOOL&) {
    m_bHover = FALSE;
    // Windows ends the tracking when it reports the leave, so the flag has to be cleared or the
    // next visit would get no hover look.
    m_bTracking = FALSE;
    Invalidate(FALSE);
    return 0;
}

LRESULT CHoverButton::OnDrawItem(UINT, WPARAM, LPARAM lParam, BOOL&) {
    const DRAWITEMSTRUCT* d = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    HDC dc = d->hDC;
    RECT clip;
    ::GetClipBox(dc, &clip);
    // The clip box is in logical units but a bitmap is sized in device pixels, so both corners are
    // converted before they are subtracted.
    POINT size[2] = {{clip.left, clip.top}, {clip.right, clip.bottom}};
    ::LPtoDP(dc, size, 2);
    const int width = size[1].x - size[0].x, height = size[1].y - size[0].y;

    // Off screen, then one copy: the gradient's rows do not flicker.
    HDC mem = ::CreateCompatibleDC(dc);
    // An empty clip box still gets a bitmap of 1 x 1. The window origin set below lets the same
    // coordinates serve both contexts: for a clip box from (10, 5) to (60, 25) the point (10, 5)
    // falls on the bitmap's first pixel.
    HBITMAP bitmap = ::CreateCompatibleBitmap(dc, width > 0 ? width : 1, height > 0 ? height : 1);
    HGDIOBJ oldBitmap = ::SelectObject(mem, bitmap);
    ::SetMapMode(mem, ::GetMapMode(dc));
    ::SetWindowOrgEx(mem, clip.left, clip.top, nullptr);
    HBRUSH back = ::CreateSolidBrush(::GetBkColor(dc));
    ::FillRect(mem, &clip, back);
    ::DeleteObject(back);

    const RECT item = d->rcItem;
    // Only this first selection is saved. The edge pens replace one another later, and restoring
    // this one frees them all from the context.
    HGDIOBJ oldPen = ::SelectObject(mem, m_penOutline);
    ::RoundRect(mem, item.left, item.top, item.right, item.bottom, 5, 5);
    m_bFocus = (d->itemState & ODS_FOCUS) ? TRUE : FALSE;
    m_bEmphasis = (d->itemState & (ODS_FOCUS | ODS_SELECTED | ODS_DEFAULT)) ? TRUE : FALSE;

    // The gradient and edge lines stay one system edge inside the outline: with an edge of 2, an
    // item from 0 to 75 gives L = 2 and R = 73.
    const int L = item.left + ::GetSystemMetrics(SM_CXEDGE), R = item.right - ::GetSystemMetrics(SM_CXEDGE);
    const int T = item.top + ::GetSystemMetrics(SM_CYEDGE), B = item.bottom - ::GetSystemMetrics(SM_CYEDGE);
    // One brush per gradient step, looked up by row.step, so several rows can share a colour
    // without creating a brush for each.
    HBRUSH brushes[HOVER_GRADIENT_STEPS];
    for (int i = 0; i < HOVER_GRADIENT_STEPS; ++i)
        brushes[i] = ::CreateSolidBrush(HoverGradientColour(i, m_bHover != FALSE, m_bEmphasis != FALSE));
    for (const HoverGradientRow& row : HoverGradientRows({L, T, R, B})) {
        RECT r = {row.rect.left, row.rect.top, row.rect.right, row.rect.bottom};
        ::FillRect(mem, &r, brushes[row.step]);
    }
    for (HBRUSH b : brushes) ::DeleteObject(b);

    if (m_bHover || m_bFocus) {
        // Hovering wins over focus: a focused button under the mouse shows the hot pens.
        const bool hot = m_bHover != FALSE;
        POINT at;
        ::MoveToEx(mem, L, B - 1, &at);
        ::SelectObject(mem, hot ? m_penHotLeft : m_penFocusLeft);
        ::LineTo(mem, L, T + 1);
        ::SelectObject(mem, hot ? m_penHotRight : m_penFocusRight);
        ::MoveToEx(mem, R - 1, B - 1, nullptr);
        ::LineTo(mem, R - 1, T);
        ::SelectObject(mem, hot ? m_penHotTop : m_penFocusTop);
        ::MoveToEx(mem, L - 1, T, nullptr);
        ::LineTo(mem, R - 1, T);
        ::SelectObject(mem, hot ? m_penHotBottom : m_penFocusBottom);
        ::MoveToEx(mem, L, B, nullptr);
        ::LineTo(mem, R - 1, B);
        ::MoveToEx(mem, at.x, at.y, nullptr);
    }
    ::SelectObject(mem, oldPen);

    char caption[260] = "";
    ::GetWindowTextA(m_hWnd, caption, sizeof caption);
    HGDIOBJ oldFont = ::SelectObject(mem, ::GetStockObject(DEFAULT_GUI_FONT));
    SIZE extent = {};
    ::GetTextExtentPoint32A(mem, caption, lstrlenA(caption), &extent);
    int x = 0, y = 0;
    HoverCaptionPosition({L, T, R, B}, extent.cx, extent.cy, (d->itemState & ODS_SELECTED) != 0, &x, &y);
    int oldMode = ::SetBkMode(mem, TRANSPARENT);
    ::DrawStateA(mem, nullptr, nullptr, reinterpret_cast<LPARAM>(caption), 0, x, y, extent.cx, extent.cy,
                 DST_PREFIXTEXT | ((d->itemState & ODS_DISABLED) ? DSS_DISABLED : 0));
    ::SetBkMode(mem, oldMode);
    ::SelectObject(mem, oldFont);

    ::BitBlt(dc, clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top, mem, clip.left, clip.top, SRCCOPY);
    ::SelectObject(mem, oldBitmap);
    ::DeleteObject(bitmap);
    ::DeleteDC(mem);
    return 1;
}
