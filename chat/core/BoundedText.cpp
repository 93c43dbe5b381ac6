/*
 * Builds text piece by piece in a caller's buffer. Every kind of append ends in the Append that
 * takes a length, which writes its piece whole or sets m_overflow, and from then on ignores all
 * that follows. A value written in several pieces can therefore stop midway, so callers must end
 * with Finish and use the buffer only if it returns true.
 */
#include "BoundedText.h"

#include "ChatString.h"

#include <cstdio>
#include <cstring>

CBoundedText::CBoundedText(char* out, size_t capacity) : m_out(out), m_capacity(capacity) {
    if (m_capacity == 0)
        m_overflow = true;
    else
        m_out[0] = '\0';
}

void CBoundedText::Append(const char* text) { Append(text, text ? std::strlen(text) : 0); }

void CBoundedText::Append(const char* text, size_t len) {
    if (m_overflow) return;
    // m_len stays below m_capacity, so the subtraction cannot wrap. Equality is refused to keep
    // room for the terminator: with capacity 8 and 3 bytes written, 4 more fit and 5 do not.
    if (len >= m_capacity - m_len) {
        m_overflow = true;
        return;
    }
    if (len) std::memcpy(m_out + m_len, text, len);
    m_len += len;
    m_out[m_len] = '\0';
}

void CBoundedText::AppendChar(char c) { Append(&c, 1); }

void CBoundedText::AppendText(const char* text) { AppendText(text, text ? std::strlen(text) : 0); }

void CBoundedText::AppendText(const char* text, size_t len) { Append(text, WholeLength(text, len)); }

void CBoundedText::AppendAttrValue(const char* text, size_t len) {
    len = WholeLength(text, len);
    size_t run = 0;  // bytes copied as they stand, written in one piece
    for (size_t i = 0; i < len; ++i) {
        const char* ref = nullptr;
        switch (text[i]) {
            case '\'': ref = "&#39;"; break;
            case '"': ref = "&quot;"; break;
            case '<': ref = "&lt;"; break;
            case '>': ref = "&gt;"; break;
            default: break;
        }
        if (!ref) continue;
        Append(text + run, i - run);
        Append(ref);
        run = i + 1;
    }
    Append(text + run, len - run);
}

void CBoundedText::AppendInt(long value) {
    char digits[24];
    int n = std::snprintf(digits, sizeof digits, "%ld", value);
    Append(digits, static_cast<size_t>(n));
}

void CBoundedText::AppendColour(unsigned long colour) {
    char hex[8];
    // Red is the low byte, so 0x000080FF gives "#ff8000".
    std::snprintf(hex, sizeof hex, "#%02x%02x%02x", static_cast<unsigned>(colour & 0xFF),
                  static_cast<unsigned>((colour >> 8) & 0xFF), static_cast<unsigned>((colour >> 16) & 0xFF));
    Append(hex, 7);
}
