/*
 * Shows a button as a stretched bitmap and keeps its pushed look in step with the cursor. The
 * original button procedure still handles presses, because the mouse and focus handlers pass their
 * messages on. They maintain the pressed and hover flags from which the draw handler, reached
 * through the parent's reflected WM_DRAWITEM, picks the bitmap. Hover and press exclude each
 * other: a press cancels the leave tracking, and hover starts again only with a move after it.
 */
#include "CImageButton.h"

#include "Module.h"

#include <commctrl.h>

#include <initializer_list>

namespace {

// Id 0 stands for "no bitmap" and gives null, which the draw handler accepts.
HBITMAP LoadBitmapResource(UINT id) {
    return id ? static_cast<HBITMAP>(::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, 0))
              : nullptr;
}

}  // namespace

CImageButton::~CImageButton() {
    for (HBITMAP b : {m_bmpNormal, m_bmpPressed, m_bmpHover})
        if (b) ::DeleteObject(b);
}

BOOL CImageButton::SubclassImages(HWND wnd, UINT normal, UINT pressed, UINT hover) {
    if (!SubclassWindow(wnd)) return FALSE;
    ModifyStyle(0, BS_OWNERDRAW);
    m_bmpNormal = LoadBitmapResource(normal);
    m_bmpPressed = LoadBitmapResource(pressed);
    m_bmpHover = LoadBitmapResource(hover);
    return TRUE;
}

BOOL CImageButton::SubclassToolbarButton(HWND dialog, const ToolbarButton& b, int y) {
    HWND wnd = ::GetDlgItem(dialog, b.id);
    // The control is moved even when subclassing fails, so the toolbar's layout does not depend on
    // it.
    const BOOL subclassed = SubclassImages(wnd, b.normal, b.pressed, b.hover);
    ::MoveWindow(wnd, b.x, y, 25, 25, TRUE);
    return subclassed;
}

bool CImageButton::CursorOver() const {
    POINT p;
    ::GetCursorPos(&p);
    // WindowFromPoint takes screen coordinates, as GetCursorPos gives them. A window lying on top
    // of the button makes this false even inside its rectangle.
    return ::WindowFromPoint(p) == m_hWnd;
}

LRESULT CImageButton::OnMouseMove(UINT, WPARAM, LPARAM, BOOL& handled) {
    // While the button holds the capture it gets moves from outside too, so the pushed state is
    // set or cleared as the cursor crosses its edge.
    if (m_bPressed && ::GetCapture() == m_hWnd) {
        bool over = CursorOver();
        if (over != ShowsPushed()) {
            SendMessage(BM_SETSTATE, over ? TRUE : FALSE);
            Invalidate(TRUE);
        }
    } else if (!m_bHover) {
        TRACKMOUSEEVENT tme = {sizeof tme, TME_LEAVE, m_hWnd, 0};
        // Hover is set only when the tracking was accepted. Without a WM_MOUSELEAVE to come, the
        // button would stay lit.
        if (::_TrackMouseEvent(&tme)) {
            m_bHover = TRUE;
            Invalidate(TRUE);
        }
    }
    handled = FALSE;
    return 0;
}

LRESULT CImageButton::OnLButtonDown(UINT, WPARAM, LPARAM, BOOL& handled) {
    if (m_bHover) {
        TRACKMOUSEEVENT tme = {sizeof tme, TME_CANCEL | TME_LEAVE, m_hWnd, 0};
        if (::_TrackMouseEvent(&tme)) m_bHover = FALSE;
    }
    m_bPressed = TRUE;
    handled = FALSE;
    return 0;
}

LRESULT CImageButton::OnLButtonUp(UINT, WPARAM, LPARAM, BOOL& handled) {
    m_bPressed = FALSE;
    handled = FALSE;
    return 0;
}

LRESULT CImageButton::OnMouseLeave(UINT, WPARAM, LPARAM, BOOL&) {
    m_bHover = FALSE;
    Invalidate(TRUE);
    return 0;
}

LRESULT CImageButton::OnKillFocus(UINT, WPARAM, LPARAM, BOOL& handled) {
    // Losing the focus in the middle of a press ends it: the capture is released and the flag
    // cleared, so later moves count as hovering again.
    if (::GetCapture() == m_hWnd) {
        ::ReleaseCapture();
        m_bPressed = FALSE;
    }
    handled = FALSE;
    return 0;
}

LRESULT CImageButton::OnDrawItem(UINT, WPARAM, LPARAM lParam, BOOL&) {
    const DRAWITEMSTRUCT* d = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    if (m_bPressed && ::GetCapture() == m_hWnd) {
        // The pushed look follows the cursor; the state change redraws.
        bool over = CursorOver(), pushed = ShowsPushed();
        // BM_SETSTATE brings a new draw request with the corrected state. In that nested call over
        // and pushed agree, so it goes on to draw and this outer one can stop.
        if (over && !pushed) {
            SendMessage(BM_SETSTATE, TRUE);
            return -1;
        }
        if (!over && pushed) {
            SendMessage(BM_SETSTATE, FALSE);
            return -1;
        }
    }
    // A pressed button without a pressed bitmap shows the face colour, not the normal bitmap.
    // Without a normal bitmap the hover one is not used either; with a normal but no hover bitmap,
    // hovering changes nothing.
    HBITMAP bitmap;
    if (d->itemState & ODS_SELECTED)
        bitmap = m_bmpPressed;
    else if (!m_bmpNormal)
        bitmap = nullptr;
    else
        bitmap = ((m_bHover || m_bLatched) && m_bmpHover) ? m_bmpHover : m_bmpNormal;
    if (!bitmap) {
        ::FillRect(d->hDC, &d->rcItem, ::GetSysColorBrush(COLOR_BTNFACE));
        return 0;
    }
    BITMAP info = {};
    ::GetObjectA(bitmap, sizeof info, &info);
    HDC mem = ::CreateCompatibleDC(d->hDC);
    HGDIOBJ old = ::SelectObject(mem, bitmap);
    ::StretchBlt(d->hDC, d->rcItem.left, d->rcItem.top, d->rcItem.right - d->rcItem.left,
                 d->rcItem.bottom - d->rcItem.top, mem, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
    ::SelectObject(mem, old);
    ::DeleteDC(mem);
    return 0;
}
