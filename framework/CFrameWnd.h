// A top-level frame whose client area is filled by one child window (the
// child with id AFX_IDW_PANE_FIRST).
#pragma once

#include "CWnd.h"
#include "CreateContext.h"

class CFrameWnd : public CWnd {
    DECLARE_DYNAMIC(CFrameWnd)

public:
    static const CRect rectDefault;  // lets Windows choose position and size

    BOOL Create(const char* className, const char* title, DWORD style = WS_OVERLAPPEDWINDOW,
                const RECT& rect = rectDefault, CWnd* parent = nullptr, const char* menuName = nullptr,
                DWORD exStyle = 0, CCreateContext* context = nullptr);

    // Called during WM_CREATE; FALSE makes the creation fail.
    virtual BOOL OnCreateClient(LPCREATESTRUCTA cs, CCreateContext* context);
    // Sizes the client window to the client area.
    virtual void RecalcLayout();
    // A close (WM_CLOSE, sent or posted) that comes while one of our modal
    // loops runs waits until the outermost has returned (ModalLoop.h); a
    // copy of a held close that came through already changes nothing.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    DECLARE_MESSAGE_MAP()
    int OnCreate(LPCREATESTRUCTA cs);
    void OnSize(UINT type, int cx, int cy);
    void OnClose();
    void PostNcDestroy() override;
};
