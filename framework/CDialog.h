// A dialog from a template, modal (DoModal) or modeless (Create), with data
// exchange on start and on OK. A modeless dialog ends with its window: OK and
// Cancel destroy it, and one made with new deletes itself when it overrides
// PostNcDestroy to do so.
#pragma once

#include "CWnd.h"

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)

public:
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);

    // Runs the dialog; the id of the button that ended it, or -1.
    virtual INT_PTR DoModal();
    // Makes the modeless dialog, owned by `parent` (by default the one given
    // at construction, else the main window); shown when the template says
    // so. TRUE when its window exists.
    BOOL Create(UINT templateId = 0, CWnd* parent = nullptr);
    bool IsModeless() const { return m_modeless; }
    // Dialog keys (Tab, Enter, Escape, mnemonics) of a modeless dialog.
    BOOL PreTranslateMessage(MSG* msg) override;
    // Fills the controls (data exchange); TRUE gives the focus to the first control.
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    // Ends a modal run with `result`; destroys a modeless dialog.
    void EndDialog(int result);

private:
    static INT_PTR CALLBACK DialogProc(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam);
    static INT_PTR HandleDialogMessage(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam);
    UINT m_templateId;
    CWnd* m_pParentWnd;
    bool m_modeless = false;
};
