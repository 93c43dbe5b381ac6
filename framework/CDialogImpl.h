// A dialog from a template of the resource module, modal or modeless, whose
// messages go to the message map in its class. Controls of the template are
// made objects during WM_INITDIALOG with SubclassWindow(GetDlgItem(id)).
// Modeless dialogs get their dialog keys (Tab, Enter, Esc, mnemonics) from
// the message hook of the module that made them (MessageHook.h), since they
// run in a message loop that may not be the framework's.
#pragma once

#include "CWindowImpl.h"

class CDialogImpl : public CWindowImpl {
public:
    explicit CDialogImpl(UINT templateId) : m_templateId(templateId) {}

    // Runs the dialog; the value given to EndDialog, or -1 when it cannot be made.
    INT_PTR DoModal(HWND owner = ::GetActiveWindow(), LPARAM init = 0);
    // Makes the modeless dialog (hidden unless the template says visible);
    // its window, or null.
    HWND Create(HWND owner, LPARAM init = 0);
    // A modal dialog ends its run with `result`; a modeless one is destroyed.
    BOOL EndDialog(int result);
    bool IsModal() const { return m_bModal; }
    UINT GetTemplateId() const { return m_templateId; }

    BOOL PreTranslateMessage(MSG* msg) override;

private:
    static INT_PTR CALLBACK DialogProc(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam);
    UINT m_templateId;
    bool m_bModal = false;
};
