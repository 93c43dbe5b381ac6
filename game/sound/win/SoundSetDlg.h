// The sound settings dialog: one check box that switches the sound effects,
// kept in the platform's registry area.
#pragma once

#include "Framework.h"

class CSoundSetDlg : public CDialog {
public:
    explicit CSoundSetDlg(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;

    int m_isSound;

protected:
    void DoDataExchange(CDataExchange* dx) override;
};
