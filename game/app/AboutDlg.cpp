/*
 * Fills the About box's texts before the base initialisation, so that they are ready for the data
 * exchange.
 */
#include "AboutDlg.h"

#include "AboutTexts.h"
#include "GameApp.h"
#include "resource.h"

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX) {}

void CAboutDlg::DoDataExchange(CDataExchange* dx) {
    DDX_Text(dx, IDC_ABOUT_VERSION, m_version);
    DDX_Text(dx, IDC_ABOUT_TEXT, m_text);
    // The date is optional: a dialog template without this control simply shows none.
    if (GetDlgItem(IDC_ABOUT_DATE)) DDX_Text(dx, IDC_ABOUT_DATE, m_date);
}

BOOL CAboutDlg::OnInitDialog() {
    m_version = AboutVersionText().c_str();
    m_text = g_aboutText;
    m_date = AboutDateText(__DATE__).c_str();
    CDialog::OnInitDialog();
    SetWindowText(g_gameKindRecord.title);
    return TRUE;
}
