// The room client's message window: a modeless dialog (template 138) with a
// picture and a text that deletes itself when it is closed.
#pragma once

#include "Framework.h"

class CMsgPopupDlg : public CDialog {
public:
    explicit CMsgPopupDlg(CWnd* parent = nullptr);

    CString m_caption;  // replaces the template's caption when not empty
    CString m_text;

    BOOL OnInitDialog() override;

protected:
    DECLARE_MESSAGE_MAP()
    void OnPaint();
    void PostNcDestroy() override;
};

// Shows a message window over `parent` and forgets it; several may be open.
// caption NULL or empty keeps the template's caption.
void ShowMessageWindow(const char* text, const char* caption, CWnd* parent);
