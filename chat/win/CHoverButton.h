// A push button drawn by itself: a vertical gradient, a rounded outline and
// coloured edge lines while the mouse is over it or it has the focus. The
// owner subclasses a dialog button and adds BS_OWNERDRAW.
#pragma once

#include "CWindowImpl.h"

class CHoverButton : public CWindowImpl {
public:
    CHoverButton();
    ~CHoverButton() override;
    // Subclasses and makes the button owner-drawn.
    BOOL SubclassOwnerDraw(HWND wnd);

    BOOL m_bHover = FALSE;
    BOOL m_bTracking = FALSE;
    BOOL m_bFocus = FALSE;
    BOOL m_bEmphasis = FALSE;

    BEGIN_MSG_MAP(CHoverButton)
        MESSAGE_HANDLER(WM_MOUSEMOVE, OnMouseMove)
        MESSAGE_HANDLER(WM_MOUSEHOVER, OnMouseHover)
        MESSAGE_HANDLER(WM_MOUSELEAVE, OnMouseLeave)
        MESSAGE_HANDLER(OCM_DRAWITEM, OnDrawItem)
    END_MSG_MAP()

private:
    LRESULT OnMouseMove(UINT, WPARAM, LPARAM, BOOL& handled);
    LRESULT OnMouseHover(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnMouseLeave(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnDrawItem(UINT, WPARAM, LPARAM lParam, BOOL&);

    HPEN m_penOutline, m_penHotLeft, m_penHotRight, m_penHotTop, m_penHotBottom;
    HPEN m_penFocusLeft, m_penFocusRight, m_penFocusTop, m_penFocusBottom;
};
