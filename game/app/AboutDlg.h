// The About dialog: version, the game kind's About text and the build date.
#pragma once

#include "Framework.h"

class CAboutDlg : public CDialog {
public:
    CAboutDlg();
    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;

private:
    CString m_version, m_text, m_date;
};
