// Appends text to a caller's fixed buffer and remembers whether everything
// fitted.  Markup is built with it so that HTML is either whole or absent:
// a piece that does not fit is never written in part.
#pragma once

#include <cstddef>

class CBoundedText {
public:
    // capacity counts the terminator; the buffer always holds a terminated text.
    CBoundedText(char* out, size_t capacity);

    void Append(const char* text);
    void Append(const char* text, size_t len);
    void AppendChar(char c);
    // Text taken from a line: whole characters only.  A lead byte that ends
    // it is dropped, since a browser would pair it with the template's next
    // byte (a closing quote or the "<" of a tag).
    void AppendText(const char* text);
    void AppendText(const char* text, size_t len);
    // A value from a line inside a quoted attribute: whole characters, with
    // quotes and angle brackets as character references wherever they stand,
    // so the value cannot leave its attribute.
    void AppendAttrValue(const char* text, size_t len);
    // A decimal number.
    void AppendInt(long value);
    // "#rrggbb" from a 0x00BBGGRR colour.
    void AppendColour(unsigned long colour);

    bool Overflowed() const { return m_overflow; }
    // True when everything fitted; otherwise the buffer is emptied, so that
    // nothing partial is left behind.
    bool Finish() {
        if (m_overflow && m_capacity) m_out[0] = '\0';
        return !m_overflow;
    }
    size_t Length() const { return m_len; }

private:
    char* m_out;
    size_t m_capacity;
    size_t m_len = 0;
    bool m_overflow = false;
};
