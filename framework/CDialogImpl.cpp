#include "CDialogImpl.h"

#include "ModalLoop.h"
#include "Module.h"

// Messages reach the object through its window procedure before the dialog
// manager; what the map leaves gets the dialog's default processing.
INT_PTR CALLBACK CDialogImpl::DialogProc(HWND wnd, UINT message, WPARAM, LPARAM) {
    if (message != WM_INITDIALOG) return FALSE;
    // A modal dialog whose object could not be attached has nobody to end it.
    if (!CWnd::FromHandle(wnd)) ::EndDialog(wnd, -1);
    return TRUE;
}

INT_PTR CDialogImpl::DoModal(HWND owner, LPARAM init) {
    if (m_hWnd) return -1;
    m_bModal = true;
    CModalLoop loop;
    BeginCreate(this);
    INT_PTR result = ::DialogBoxParamA(AfxGetResourceHandle(), MAKEINTRESOURCEA(m_templateId), owner,
                                       &CDialogImpl::DialogProc, init);
    EndCreate(this);
    m_bModal = false;
    return result;
}

HWND CDialogImpl::Create(HWND owner, LPARAM init) {
    if (m_hWnd) return nullptr;
    m_bModal = false;
    return CreateFromTemplate(m_templateId, owner, &CDialogImpl::DialogProc, init) ? m_hWnd : nullptr;
}

BOOL CDialogImpl::EndDialog(int result) {
    if (!m_hWnd) return FALSE;
    // This only marks the modal loop to end; DialogBoxParamA destroys the window before DoModal
    // returns.
    if (m_bModal) return ::EndDialog(m_hWnd, result);
    return ::DestroyWindow(m_hWnd);
}

BOOL CDialogImpl::PreTranslateMessage(MSG* msg) {
    if (m_bModal || !m_hWnd || msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST) return FALSE;
    return ::IsDialogMessageA(m_hWnd, msg);
}
