// String helpers of the whole library.  Text is GBK: a lead byte 0x81-0xFE
// and its trail byte are one character.
#pragma once

#include "WinTypes.h"

#include <cstddef>
#include <memory>
#include <string>

// Replaces every occurrence of find in buffer, left to right, never
// overlapping, when the result fits in capacity bytes with its terminator.
// Returns the number replaced; 0 leaves the buffer unchanged.  An empty find
// changes nothing.  Memory short is answered like a result that would not
// fit: 0, nothing thrown.
int ReplaceAll(char* buffer, const char* find, const char* replacement, int capacity);

// As ReplaceAll, but an occurrence counts only where it starts and ends on a
// character boundary of the GBK text.
int ReplaceAllWhole(char* buffer, const char* find, const char* replacement, int capacity);

// Removes trailing single-byte white space; a double-byte character is never
// white space.
void TrimRight(char* text);

// Equality of string keys: byte for byte.
BOOL StrEqual(const std::string& a, const std::string& b);

// Copies in to out with "<" as "&lt;" and ">" as "&gt;", stopping before the
// first character whose escaped form would not fit in outSize bytes with the
// terminator.  A lead byte that ends the text is dropped, so that what is
// written never ends inside a character.  Returns the length written.
size_t EscapeAngles(const char* in, char* out, size_t outSize);
// The same for in of len bytes (terminated there).
size_t EscapeAngles(const char* in, size_t len, char* out, size_t outSize);

// As EscapeAngles, but also "&", the double and the single quote, for text
// put into HTML elements and quoted attributes.
size_t EscapeHtml(const char* in, char* out, size_t outSize);

// Length of s[0, len) without a lead byte that ends it alone: the longest
// prefix made of whole characters.
size_t WholeLength(const char* s, size_t len);

// Offset of the next byte c (below 0x81) in s[from, len) that is a character
// of its own, not the trail byte of a double-byte one, or CTextFinder::npos;
// from must start a character.
size_t FindSingleByte(const char* s, size_t len, size_t from, char c);

// The start of the character that holds byte pos of s (pos itself when it
// starts one).
size_t CharStartAtOrBefore(const char* s, size_t pos);

// Substring search in linear time: candidates are found where the pattern's
// rarest byte stands (memchr) and compared; when comparing costs more than a
// few steps per byte of text, Knuth-Morris-Pratt takes over, so hostile text
// and patterns cost at most a few steps per byte.
class CTextFinder {
public:
    CTextFinder(const char* pattern, size_t len);
    CTextFinder(const CTextFinder&) = delete;
    CTextFinder& operator=(const CTextFinder&) = delete;

    static constexpr size_t npos = static_cast<size_t>(-1);

    // False when memory was short for a long pattern's table: such a finder
    // finds nothing.
    bool Ready() const { return m_fail != nullptr; }

    // Offset of the first occurrence in text[from, len), or npos.  An empty
    // pattern is found at from.
    size_t Find(const char* text, size_t len, size_t from = 0) const;
    size_t Length() const { return m_len; }

    // Calls f(offset) for every occurrence in text[0, len), overlapping ones
    // included, in order, in one pass.  A non-empty pattern only.
    template <typename F>
    void ForEach(const char* text, size_t len, F f) const {
        if (!m_fail || m_len == 0) return;
        MakeTable();
        const char* p = m_pattern;
        const unsigned* fail = m_fail;
        const size_t m = m_len;
        size_t k = 0;
        for (size_t i = 0; i < len; ++i) {
            const char c = text[i];
            while (k > 0 && c != p[k]) k = fail[k - 1];
            if (c == p[k]) ++k;
            if (k == m) {
                f(i + 1 - m);
                k = fail[k - 1];
            }
        }
    }

private:
    size_t KmpFind(const char* text, size_t len, size_t from) const;
    // The automaton's table, made when first needed.
    void MakeTable() const;

    enum { kInline = 512 };
    const char* m_pattern;
    size_t m_len;
    size_t m_anchor = 0;  // offset of the pattern's rarest byte
    // fail[i]: length of the longest proper border of pattern[0..i].
    unsigned* m_fail;
    mutable bool m_tableMade = false;
    mutable unsigned m_inline[kInline];
    std::unique_ptr<unsigned[]> m_heap;
};

// Offset of pattern in text, or CTextFinder::npos.
size_t FindText(const char* text, size_t len, const char* pattern, size_t patternLen);
