/*
 * Steps a cursor through the held lines, with Count() as an extra empty place past the last.
 */
#include "CInputHistory.h"

#include <algorithm>

void CInputHistory::Add(const char* text) {
    if (!text || std::find(m_lines.begin(), m_lines.end(), text) != m_lines.end()) return;
    m_lines.push_back(text);
    m_cursor = Count();
}

std::string CInputHistory::Previous() {
    if (m_lines.empty()) return std::string();
    if (--m_cursor < 0) {
        m_cursor = Count();
        return std::string();
    }
    return m_lines[static_cast<size_t>(m_cursor)];
}

std::string CInputHistory::Next() {
    if (m_lines.empty()) return std::string();
    ++m_cursor;
    // With three lines, Next from cursor 2 gives 3 and the empty text; from 3 it passes 4 and
    // wraps to 0.
    if (m_cursor == Count()) return std::string();
    if (m_cursor > Count()) m_cursor = 0;
    return m_lines[static_cast<size_t>(m_cursor)];
}

void CInputHistory::Remove(const char* text) {
    if (!text) return;
    auto it = std::find(m_lines.begin(), m_lines.end(), text);
    if (it != m_lines.end() && it - m_lines.begin() == m_cursor) m_lines.erase(it);
}
