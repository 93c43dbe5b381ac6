// A view made from a dialog template (a child dialog); its controls come
// from the template, and its own painting is clipped to leave them alone.
#pragma once

#include "CView.h"

class CFormView : public CView {
    DECLARE_DYNAMIC(CFormView)

public:
    explicit CFormView(UINT templateId);

    BOOL Create(const char* className, const char* windowName, DWORD style, const RECT& rect, CWnd* parent,
                UINT id, CCreateContext* context = nullptr) override;
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    // Fills the controls from the members (data exchange).
    void OnInitialUpdate() override;
    // Dialog keys (tab, arrows, default button) between the form's controls.
    BOOL PreTranslateMessage(MSG* msg) override;

    UINT GetTemplateId() const { return m_templateId; }
    // The form's logical size when it is scaled to fit its window. The form
    // never scrolls; its controls keep the places the template or the view
    // gives them.
    void SetScaleToFitSize(SIZE logical) { m_logicalSize = logical; }
    SIZE GetScaleToFitSize() const { return m_logicalSize; }

private:
    static INT_PTR CALLBACK FormProc(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam);
    UINT m_templateId;
    SIZE m_logicalSize = {0, 0};
};
