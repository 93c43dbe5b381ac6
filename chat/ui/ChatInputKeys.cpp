#include "ChatInputKeys.h"

namespace {

const UINT kReturn = 0x0D, kEscape = 0x1B, kControl = 0x11, kKeyS = 0x53;

}  // namespace

void CChatInputKeys::SetSendMode(bool ownerSet, BOOL ctrlEnterSends, BOOL closeAfterSend) {
    m_ownerSet = ownerSet;
    m_bCtrlEnterSends = ctrlEnterSends ? TRUE : FALSE;
    m_bCloseAfterSend = closeAfterSend ? TRUE : FALSE;
}

ChatKeyAction CChatInputKeys::OnKeyDown(UINT vk) {
    if (!m_ownerSet) return CHAT_KEY_DEFAULT;
    switch (vk) {
        case kReturn:
            if (m_bCtrlDown == m_bCtrlEnterSends) {
                m_swallowChar = true;
                return CHAT_KEY_SEND;
            }
            return CHAT_KEY_DEFAULT;  // a new line
        case kEscape:
            m_swallowChar = true;
            return CHAT_KEY_CLOSE;
        case kControl:
            m_bCtrlDown = TRUE;
            return CHAT_KEY_DEFAULT_TOO;
        default:
            m_swallowChar = false;
            return CHAT_KEY_DEFAULT;
    }
}

ChatKeyAction CChatInputKeys::OnKeyUp(UINT vk) {
    if (vk == kControl) m_bCtrlDown = FALSE;
    return CHAT_KEY_DEFAULT;
}

ChatKeyAction CChatInputKeys::OnSysKeyDown(UINT vk) {
    // Every system key stops here: no menu, no mnemonic, no beep.
    if (vk == kKeyS && m_ownerSet) return CHAT_KEY_ALT_SEND;
    return CHAT_KEY_CONSUMED;
}

// The character of an Alt key would go on to the window's system menu and
// beep there: the input keeps it too.
ChatKeyAction CChatInputKeys::OnSysChar(UINT) { return m_ownerSet ? CHAT_KEY_CONSUMED : CHAT_KEY_DEFAULT; }

ChatKeyAction CChatInputKeys::OnChar(UINT ch) {
    // Enter types CR, Ctrl+Enter LF, Esc its own code.
    if (m_swallowChar && (ch == '\r' || ch == '\n' || ch == kEscape)) {
        m_swallowChar = false;
        return CHAT_KEY_CONSUMED;
    }
    m_swallowChar = false;
    return CHAT_KEY_DEFAULT;
}

bool CChatInputKeys::WantsKey(UINT vk) const { return m_ownerSet && (vk == kReturn || vk == kEscape); }
