// The multi-line chat input. With an owner set it sends on Enter or
// Ctrl+Enter (the send mode), closes on Esc and sends on Alt+S; it asks for
// Enter and Esc itself so that a dialog's default button does not take
// them. A thin blue frame is drawn around it.
#pragma once

#include "CWindowImpl.h"
#include "ChatInputKeys.h"

class CChatInputEdit : public CWindowImpl {
public:
    CChatInputEdit();
    ~CChatInputEdit() override;

    void SetSendMode(HWND owner, BOOL ctrlEnterSends, BOOL closeAfterSend);

    HWND m_hOwner = nullptr;

    BEGIN_MSG_MAP(CChatInputEdit)
        MESSAGE_HANDLER(WM_KEYDOWN, OnKeyDown)
        MESSAGE_HANDLER(WM_KEYUP, OnKeyUp)
        MESSAGE_HANDLER(WM_CHAR, OnChar)
        MESSAGE_HANDLER(WM_KILLFOCUS, OnKillFocus)
        MESSAGE_HANDLER(WM_SYSKEYDOWN, OnSysKeyDown)
        MESSAGE_HANDLER(WM_SYSCHAR, OnSysChar)
        MESSAGE_HANDLER(WM_GETDLGCODE, OnGetDlgCode)
        MESSAGE_HANDLER(WM_NCPAINT, OnNcPaint)
    END_MSG_MAP()

private:
    LRESULT Act(ChatKeyAction action, BOOL& handled);
    LRESULT OnKeyDown(UINT, WPARAM wParam, LPARAM, BOOL& handled);
    LRESULT OnKeyUp(UINT, WPARAM wParam, LPARAM, BOOL& handled);
    LRESULT OnChar(UINT, WPARAM wParam, LPARAM, BOOL& handled);
    LRESULT OnKillFocus(UINT, WPARAM, LPARAM, BOOL& handled);
    LRESULT OnSysKeyDown(UINT, WPARAM wParam, LPARAM, BOOL& handled);
    LRESULT OnSysChar(UINT, WPARAM wParam, LPARAM, BOOL& handled);
    LRESULT OnGetDlgCode(UINT, WPARAM, LPARAM lParam, BOOL&);
    LRESULT OnNcPaint(UINT, WPARAM, LPARAM, BOOL&);

    CChatInputKeys m_keys;
    HPEN m_penFrame;
};
