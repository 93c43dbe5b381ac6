#include "CFrameWnd.h"

#include "CWinApp.h"
#include "ModalLoop.h"

IMPLEMENT_DYNAMIC(CFrameWnd, CWnd)

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_CLOSE()
END_MESSAGE_MAP()

BOOL CFrameWnd::Create(const char* className, const char* title, DWORD style, const RECT& rect, CWnd* parent,
                       const char* menuName, DWORD exStyle, CCreateContext* context) {
    HMENU menu = menuName ? ::LoadMenuA(AfxGetResourceHandle(), menuName) : nullptr;
    // The default marker is kept as it is, because subtracting it from 0 would overflow an int.
    int width = rect.left == CW_USEDEFAULT ? CW_USEDEFAULT : rect.right - rect.left;
    int height = rect.left == CW_USEDEFAULT ? CW_USEDEFAULT : rect.bottom - rect.top;
    BOOL ok = CreateEx(exStyle, className, title, style, rect.left, rect.top, width, height,
                       parent ? parent->m_hWnd : nullptr, menu, context);
    // A window destroys its own menu, but without one the loaded menu must be freed here.
    if (!ok && menu) ::DestroyMenu(menu);
    return ok;
}

int CFrameWnd::OnCreate(LPCREATESTRUCTA cs) {
    if (Default() == -1) return -1;
    if (!OnCreateClient(cs, static_cast<CCreateContext*>(cs->lpCreateParams))) return -1;
    RecalcLayout();
    return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCTA, CCreateContext*) { return TRUE; }

void CFrameWnd::RecalcLayout() {
    HWND client = ::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST);
    if (!client) return;
    CRect r;
    GetClientRect(&r);
    ::MoveWindow(client, 0, 0, r.Width(), r.Height(), TRUE);
}

void CFrameWnd::OnSize(UINT type, int, int) {
    Default();
    // A minimised frame has no useful client area, so the child keeps its last size.
    if (type != SIZE_MINIMIZED) RecalcLayout();
}

LRESULT CFrameWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) {
        // A close posted again after a loop, whose first post came through.
        if (!CModalLoop::Take(m_hWnd, WM_CLOSE, wParam)) return 0;
        if (CModalLoop::Running()) {
            CModalLoop::PostWhenNoneRuns(m_hWnd, WM_CLOSE);
            return 0;
        }
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void CFrameWnd::OnClose() { DestroyWindow(); }

void CFrameWnd::PostNcDestroy() {
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this) {
        app->m_pMainWnd = nullptr;
        ::PostQuitMessage(0);
    }
    // The frame must therefore come from new, and nothing may touch it after this.
    delete this;
}
