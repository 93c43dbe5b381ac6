// A child window that shows part of the program, created by a splitter.
#pragma once

#include "CWnd.h"
#include "CreateContext.h"

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)

public:
    BOOL Create(const char* className, const char* windowName, DWORD style, const RECT& rect, CWnd* parent,
                UINT id, CCreateContext* context = nullptr) override;
    // Runs once after creation, before the frame is shown.
    virtual void OnInitialUpdate();

protected:
    virtual void OnDraw(CDC* dc);
    DECLARE_MESSAGE_MAP()
    void OnPaint();
    void PostNcDestroy() override;  // views are made with new and go with their window
};
