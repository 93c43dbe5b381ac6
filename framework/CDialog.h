// A modal dialog from a template, with data exchange on start and on OK.
#pragma once

#include "CWnd.h"

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)

public:
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);

    // Runs the dialog; the id of the button that ended it, or -1.
    virtual INT_PTR DoModal();
    // Fills the controls (data exchange); TRUE gives the focus to the first control.
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    void EndDialog(int result) { ::EndDialog(m_hWnd, result); }

private:
    static INT_PTR CALLBACK DialogProc(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam);
    UINT m_templateId;
    CWnd* m_pParentWnd;
};
