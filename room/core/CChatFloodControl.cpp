/*
 * Judges a line by time first, then against the last text; a refused repeat restarts the
 * one-second wait, a refused hurry does not.
 */
#include "CChatFloodControl.h"

ChatFloodVerdict CChatFloodControl::Check(const std::string& text, DWORD now) {
    if (static_cast<DWORD>(now - m_lastSend) < kChatLineInterval) {
        // A refused hurry also ends the run of repeats.
        m_lastText.clear();
        return kChatLineTooSoon;
    }
    m_lastSend = now;
    if (text == m_lastText) {
        if (++m_repeats > 1) return kChatLineRepeated;
        return kChatLineAllowed;
    }
    m_lastText = text;
    m_repeats = 0;
    return kChatLineAllowed;
}
