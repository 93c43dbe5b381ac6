#include "CDialog.h"

#include "CWinApp.h"
#include "CallbackGuard.h"
#include "ModalLoop.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

CDialog::CDialog(UINT templateId, CWnd* parent) : m_templateId(templateId), m_pParentWnd(parent) {}

INT_PTR CALLBACK CDialog::DialogProc(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return CallGuarded("CDialog::DialogProc", message, static_cast<INT_PTR>(FALSE),
                       [&] { return HandleDialogMessage(wnd, message, wParam, lParam); });
}

INT_PTR CDialog::HandleDialogMessage(HWND wnd, UINT message, WPARAM wParam, LPARAM) {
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
    CModalLoop loop;
    BeginCreate(this);
    INT_PTR result = ::DialogBoxParamA(AfxGetResourceHandle(), MAKEINTRESOURCEA(m_templateId),
                                       parent ? parent->m_hWnd : nullptr, &CDialog::DialogProc, 0);
    EndCreate(this);
    return result;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
    if (m_hWnd) return FALSE;
    if (templateId) m_templateId = templateId;
    if (!parent) parent = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
    // Set before the window exists, so that EndDialog called from OnInitDialog already takes the
    // DestroyWindow path.
    m_modeless = true;
    return CreateFromTemplate(m_templateId, parent ? parent->m_hWnd : nullptr, &CDialog::DialogProc, 0) != nullptr;
}

BOOL CDialog::PreTranslateMessage(MSG* msg) {
    // A modal run handles dialog keys in its own system loop, so only modeless dialogs need this.
    if (!m_modeless || !m_hWnd || msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST) return FALSE;
    if (msg->hwnd != m_hWnd && !::IsChild(m_hWnd, msg->hwnd)) return FALSE;
    return ::IsDialogMessageA(m_hWnd, msg);
}

void CDialog::EndDialog(int result) {
    // The system's EndDialog only suits modal dialogs; a modeless one must be destroyed, which may
    // also delete this object.
    if (m_modeless) DestroyWindow();
    else ::EndDialog(m_hWnd, result);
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
