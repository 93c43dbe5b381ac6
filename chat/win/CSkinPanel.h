// A STATIC control of a dialog shown as a light, rounded panel: rendered
// once per size into a picture, painted with one copy.
#pragma once

#include "CDib24.h"
#include "CWindowImpl.h"

class CSkinPanel : public CWindowImpl {
public:
    BOOL SubclassWindow(HWND wnd);
    // Renders the picture for the current size and puts the panel at the
    // bottom of the controls; the owner invalidates where it needs to.
    void RenderSkinPanel(int radius, int depth, COLORREF lit, COLORREF shade, COLORREF fill, UINT tileId);

    CDib24 m_picture;

    BEGIN_MSG_MAP(CSkinPanel)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
        MESSAGE_HANDLER(WM_ERASEBKGND, OnEraseBkgnd)
        MESSAGE_HANDLER(WM_PAINT, OnPaint)
        MESSAGE_HANDLER(WM_PRINTCLIENT, OnPaint)
    END_MSG_MAP()

private:
    void ApplyStyle();
    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL& handled);
    LRESULT OnEraseBkgnd(UINT, WPARAM, LPARAM, BOOL&) { return 1; }
    LRESULT OnPaint(UINT, WPARAM wParam, LPARAM, BOOL&);
    void Paint(HDC dc);
};
