// An owner-drawn button that shows one of three bitmaps: normal, pressed or
// hovered (also while latched on, for toggles). Missing bitmaps show the
// button face colour.
#pragma once

#include "CWindowImpl.h"

// One image button of a dialog's toolbar: its control, its bitmaps (normal,
// pressed, hover) and its left edge.
struct ToolbarButton {
    int id;
    UINT normal, pressed, hover;
    int x;
};

class CImageButton : public CWindowImpl {
public:
    ~CImageButton() override;
    // Subclasses, makes the button owner-drawn and loads its three bitmaps
    // from the library's module.
    BOOL SubclassImages(HWND wnd, UINT normal, UINT pressed, UINT hover);
    // The same for the dialog's control b.id, which is then put at (b.x, y),
    // 25 x 25.
    BOOL SubclassToolbarButton(HWND dialog, const ToolbarButton& b, int y);

    HBITMAP m_bmpNormal = nullptr;
    HBITMAP m_bmpPressed = nullptr;
    HBITMAP m_bmpHover = nullptr;
    BOOL m_bHover = FALSE;
    BOOL m_bPressed = FALSE;
    BOOL m_bLatched = FALSE;

    BEGIN_MSG_MAP(CImageButton)
        MESSAGE_HANDLER(WM_MOUSEMOVE, OnMouseMove)
        MESSAGE_HANDLER(WM_LBUTTONDOWN, OnLButtonDown)
        MESSAGE_HANDLER(WM_LBUTTONUP, OnLButtonUp)
        MESSAGE_HANDLER(WM_MOUSELEAVE, OnMouseLeave)
        MESSAGE_HANDLER(WM_KILLFOCUS, OnKillFocus)
        MESSAGE_HANDLER(WM_ERASEBKGND, OnEraseBkgnd)
        MESSAGE_HANDLER(OCM_DRAWITEM, OnDrawItem)
    END_MSG_MAP()

private:
    bool CursorOver() const;
    bool ShowsPushed() const { return (SendMessage(BM_GETSTATE) & BST_PUSHED) != 0; }
    LRESULT OnMouseMove(UINT, WPARAM, LPARAM, BOOL& handled);
    LRESULT OnLButtonDown(UINT, WPARAM, LPARAM, BOOL& handled);
    LRESULT OnLButtonUp(UINT, WPARAM, LPARAM, BOOL& handled);
    LRESULT OnMouseLeave(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnKillFocus(UINT, WPARAM, LPARAM, BOOL& handled);
    LRESULT OnEraseBkgnd(UINT, WPARAM, LPARAM, BOOL&) { return 1; }
    LRESULT OnDrawItem(UINT, WPARAM, LPARAM lParam, BOOL&);
};
