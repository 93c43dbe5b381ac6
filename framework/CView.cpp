/*
 * Gives views a default window class and routes painting to the overridable OnDraw.
 */
#include "CView.h"

#include "CWinApp.h"

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

BOOL CView::Create(const char* className, const char* windowName, DWORD style, const RECT& rect, CWnd* parent,
                   UINT id, CCreateContext* context) {
    return CWnd::Create(className ? className : AfxFrameworkClass("BrevantView"), windowName, style, rect, parent,
                        id, context);
}

void CView::OnInitialUpdate() { Invalidate(); }

void CView::OnDraw(CDC*) {}

void CView::OnPaint() {
    // Constructing the paint DC validates the window even if OnDraw draws nothing.
    CPaintDC dc(this);
    OnDraw(&dc);
}

// Nothing may touch the view after this.
void CView::PostNcDestroy() { delete this; }
