/*
 * Makes, fills and paints a message window that owns itself. ShowMessageWindow sets the texts
 * before Create, because OnInitDialog copies them into the window while it is being made, and
 * PostNcDestroy frees the object.
 */
#include "MsgPopupDlg.h"

#include "Hollen.h"
#include "resource.h"

BEGIN_MESSAGE_MAP(CMsgPopupDlg, CDialog)
ON_WM_PAINT()
END_MESSAGE_MAP()

CMsgPopupDlg::CMsgPopupDlg(CWnd* parent) : CDialog(IDD_MSGPOPUP, parent) {}

BOOL CMsgPopupDlg::OnInitDialog() {
    if (!m_caption.IsEmpty()) SetWindowText(m_caption);
    SetDlgItemText(IDC_MSG_TEXT, m_text);
    return TRUE;
}

void CMsgPopupDlg::OnPaint() {
    CPaintDC dc(this);
    HWND place = GetDlgItem(IDC_MSG_PICTURE);
    CImage picture;
    if (!place || !picture.LoadBitmapA(IDB_MSGPOPUP, AfxGetResourceHandle())) return;
    RECT r;
    ::GetWindowRect(place, &r);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&r), 2);
    picture.TransDraw(&dc, RGB(255, 255, 255), r.left, r.top, 0, 0, 0, 0);
}

void CMsgPopupDlg::PostNcDestroy() { delete this; }

void ShowMessageWindow(const char* text, const char* caption, CWnd* parent) {
    CMsgPopupDlg* dlg = new CMsgPopupDlg(parent);
    dlg->m_text = text;
    dlg->m_caption = caption;
    // PostNcDestroy can run while Create is still busy. The hold lets ReleaseFinish report that,
    // and dlg must not be touched once it has returned true.
    dlg->HoldFinish();
    BOOL made = dlg->Create(IDD_MSGPOPUP, parent);
    if (dlg->ReleaseFinish()) return;  // its window went during creation and took the object
    // No window was made, so the object is still ours to delete.
    if (!made) {
        delete dlg;
        return;
    }
    dlg->CenterWindow(parent ? parent->m_hWnd : nullptr);
    dlg->ShowWindow(SW_SHOW);
}
