// Data exchange between a dialog's controls and its members.
#pragma once

#include "CString.h"

class CWnd;

class CDataExchange {
public:
    CDataExchange(CWnd* dlg, BOOL saveAndValidate) : m_pDlgWnd(dlg), m_bSaveAndValidate(saveAndValidate) {}
    CWnd* m_pDlgWnd;
    BOOL m_bSaveAndValidate;  // TRUE: controls to members
};

// A control's text (a static text, an edit) and a string member.
void DDX_Text(CDataExchange* dx, int id, CString& value);
// A check box and an int member (0 or 1).
void DDX_Check(CDataExchange* dx, int id, int& value);
// Makes the dialog's control `id` the window object `control` (once: a
// control object already attached stays as it is).
void DDX_Control(CDataExchange* dx, int id, CWnd& control);
