/*
 * Moves values between dialog controls and variables in the direction the exchange object gives; a
 * missing control leaves the variable unchanged.
 */
#include "DataExchange.h"

#include "CWnd.h"

#include <vector>

void DDX_Text(CDataExchange* dx, int id, CString& value) {
    HWND control = dx->m_pDlgWnd->GetDlgItem(id);
    if (!control) return;
    if (!dx->m_bSaveAndValidate) {
        ::SetWindowTextA(control, value);
        return;
    }
    int n = ::GetWindowTextLengthA(control);
    // One more than the length for the terminator: five characters need six bytes, and an empty
    // text still gets one.
    std::vector<char> text(static_cast<size_t>(n > 0 ? n : 0) + 1, '\0');
    ::GetWindowTextA(control, text.data(), static_cast<int>(text.size()));
    value = text.data();
}

void DDX_Check(CDataExchange* dx, int id, int& value) {
    HWND control = dx->m_pDlgWnd->GetDlgItem(id);
    if (!control) return;
    if (!dx->m_bSaveAndValidate) {
        ::SendMessageA(control, BM_SETCHECK, value ? BST_CHECKED : BST_UNCHECKED, 0);
        return;
    }
    // The third state of a three-state box is stored as 0 too.
    value = ::SendMessageA(control, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
    if (control.m_hWnd) return;
    control.SubclassDlgItem(static_cast<UINT>(id), dx->m_pDlgWnd);
}
