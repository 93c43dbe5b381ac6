#include "CFormView.h"

#include "CWinApp.h"

IMPLEMENT_DYNAMIC(CFormView, CView)

CFormView::CFormView(UINT templateId) : m_templateId(templateId) {}

BOOL CFormView::PreCreateWindow(CREATESTRUCTA& cs) { return CView::PreCreateWindow(cs); }

INT_PTR CALLBACK CFormView::FormProc(HWND, UINT message, WPARAM, LPARAM) {
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

BOOL CFormView::Create(const char*, const char* windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                       CCreateContext*) {
    CREATESTRUCTA cs = {};
    cs.style = static_cast<LONG>(style | WS_CHILD);
    cs.x = rect.left;
    cs.y = rect.top;
    cs.cx = rect.right - rect.left;
    cs.cy = rect.bottom - rect.top;
    cs.hwndParent = parent ? parent->m_hWnd : nullptr;
    cs.lpszName = windowName;
    if (!PreCreateWindow(cs) || !cs.hwndParent) return FALSE;
    HWND wnd = CreateFromTemplate(m_templateId, cs.hwndParent, &CFormView::FormProc, 0);
    if (!wnd) return FALSE;
    ::SetWindowLongPtrA(wnd, GWLP_ID, static_cast<LONG_PTR>(id));
    // The form's background is drawn around its controls, never over them: a
    // repaint of the form alone (a control moved, a part uncovered) would
    // otherwise leave a control under the background until it paints again.
    ::SetWindowLongPtrA(wnd, GWL_STYLE, ::GetWindowLongPtrA(wnd, GWL_STYLE) | WS_CLIPCHILDREN);
    ::SetWindowPos(wnd, nullptr, cs.x, cs.y, cs.cx, cs.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    if (cs.style & WS_VISIBLE) ::ShowWindow(wnd, SW_SHOWNOACTIVATE);
    return TRUE;
}

void CFormView::OnInitialUpdate() {
    // The controls are filled before the base class runs its own initial update.
    UpdateData(FALSE);
    CView::OnInitialUpdate();
}

BOOL CFormView::PreTranslateMessage(MSG* msg) {
    if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST && m_hWnd &&
        (msg->hwnd == m_hWnd || ::IsChild(m_hWnd, msg->hwnd)))
        return ::IsDialogMessageA(m_hWnd, msg);
    return FALSE;
}
