// The keys of the chat input: once an owner is set, Enter or Ctrl+Enter
// (the send mode) sends, Esc closes and Alt+S sends; the character the
// sending key would type after the send is swallowed. The edit window feeds
// its keyboard messages here and does what the answer says.
#pragma once

#include "WinTypes.h"

enum {
    CHAT_CMD_SEND = 1004,
    CHAT_CMD_SEND_AND_CLOSE = 1005,
    CHAT_CMD_CLOSE = 2,  // IDCANCEL
};

enum ChatKeyAction {
    CHAT_KEY_DEFAULT,      // the edit's own processing
    CHAT_KEY_DEFAULT_TOO,  // noted here, then the edit's own processing
    CHAT_KEY_SEND,         // SendCommand() to the owner, then empty the text; consumed (result 1)
    CHAT_KEY_ALT_SEND,     // 1004 to the owner; consumed (result 0)
    CHAT_KEY_CLOSE,        // IDCANCEL to the owner; consumed (result 0)
    CHAT_KEY_CONSUMED,     // nothing else; consumed (result 0)
};

class CChatInputKeys {
public:
    void SetSendMode(bool ownerSet, BOOL ctrlEnterSends, BOOL closeAfterSend);

    ChatKeyAction OnKeyDown(UINT vk);
    ChatKeyAction OnKeyUp(UINT vk);
    ChatKeyAction OnSysKeyDown(UINT vk);
    ChatKeyAction OnSysChar(UINT ch);
    ChatKeyAction OnChar(UINT ch);
    void OnKillFocus() { m_bCtrlDown = FALSE; }
    // The command a send gives the owner: 1004, or 1005 while close-after-send is on.
    int SendCommand() const { return m_bCloseAfterSend ? CHAT_CMD_SEND_AND_CLOSE : CHAT_CMD_SEND; }
    // True when the edit must ask for this key itself, so that a dialog's
    // Enter (the default button) and Esc do not take it first.
    bool WantsKey(UINT vk) const;

    BOOL CtrlDown() const { return m_bCtrlDown; }

private:
    bool m_ownerSet = false;
    BOOL m_bCtrlDown = FALSE;
    BOOL m_bCtrlEnterSends = FALSE;
    BOOL m_bCloseAfterSend = FALSE;
    bool m_swallowChar = false;  // a send just took Enter: its character must not follow
};
