#include "CDialog.h"

#include "CWinApp.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

CDialog::CDialog(UINT templateId, CWnd* parent) : m_templateId(templateId), m_pParentWnd(parent) {}

INT_PTR CALLBACK CDialog::DialogProc(HWND wnd, UINT message, WPARAM wParam, LPARAM) {
    CDialog* dlg = static_cast<CDialog*>(CWnd::FromHandle(wnd));
    if (!dlg) return FALSE;
    switch (message) {
        case WM_INITDIALOG:
            return dlg->OnInitDialog();
        case WM_COMMAND:
            if (HIWORD(wParam) == BN_CLICKED || HIWORD(wParam) == 0) {
                if (LOWORD(wParam) == IDOK) {
                    dlg->OnOK();
                    return TRUE;
                }
                if (LOWORD(wParam) == IDCANCEL) {
                    dlg->OnCancel();
                    return TRUE;
                }
            }
            return FALSE;
        default:
            return FALSE;
    }
}

INT_PTR CDialog::DoModal() {
    CWnd* parent = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
    BeginCreate(this);
    INT_PTR result = ::DialogBoxParamA(AfxGetResourceHandle(), MAKEINTRESOURCEA(m_templateId),
                                       parent ? parent->m_hWnd : nullptr, &CDialog::DialogProc, 0);
    EndCreate(this);
    return result;
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    UpdateData(TRUE);
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }
