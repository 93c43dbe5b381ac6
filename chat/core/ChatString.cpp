#include "ChatString.h"

#include "ByteWords.h"
#include "Gbk.h"

#include <cstdint>
#include <cstring>
#include <new>

CTextFinder::CTextFinder(const char* pattern, size_t len) : m_pattern(pattern), m_len(len), m_fail(m_inline) {
    if (len > kInline) {
        m_heap.reset(new (std::nothrow) unsigned[len]);
        m_fail = m_heap.get();
        if (!m_fail) return;
    }
    if (len < 2) return;
    // The rarest byte of the pattern anchors the candidates.  Most patterns
    // hold a byte only once: the first such one will do.
    uint64_t seen[4] = {0, 0, 0, 0}, twice[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < len; ++i) {
        const unsigned char c = static_cast<unsigned char>(pattern[i]);
        const uint64_t bit = uint64_t(1) << (c & 63);
        twice[c >> 6] |= seen[c >> 6] & bit;
        seen[c >> 6] |= bit;
    }
    for (size_t i = 0; i < len; ++i) {
        const unsigned char c = static_cast<unsigned char>(pattern[i]);
        if (!(twice[c >> 6] >> (c & 63) & 1)) {
            m_anchor = i;
            return;
        }
    }
    unsigned char count[256] = {};
    for (size_t i = 0; i < len; ++i) {
        unsigned char& n = count[static_cast<unsigned char>(pattern[i])];
        if (n < 0xFF) ++n;
    }
    for (size_t i = 1; i < len; ++i)
        if (count[static_cast<unsigned char>(pattern[i])] < count[static_cast<unsigned char>(pattern[m_anchor])])
            m_anchor = i;
}

void CTextFinder::MakeTable() const {
    if (m_tableMade || !m_fail || m_len == 0) return;
    m_tableMade = true;
    unsigned* fail = m_fail;
    fail[0] = 0;
    size_t k = 0;
    for (size_t i = 1; i < m_len; ++i) {
        while (k > 0 && m_pattern[i] != m_pattern[k]) k = fail[k - 1];
        if (m_pattern[i] == m_pattern[k]) ++k;
        fail[i] = static_cast<unsigned>(k);
    }
}

namespace {

// Number of leading bytes a and b share, of n.
size_t CommonPrefix(const char* a, const char* b, size_t n) {
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t x, y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        if (x != y) break;
    }
    while (i < n && a[i] == b[i]) ++i;
    return i;
}

}  // namespace

size_t CTextFinder::Find(const char* text, size_t len, size_t from) const {
    if (from > len || !m_fail) return npos;
    if (m_len == 0) return from;
    if (m_len > len - from) return npos;
    if (m_len == 1) {
        const void* p = std::memchr(text + from, m_pattern[0], len - from);
        return p ? static_cast<size_t>(static_cast<const char*>(p) - text) : npos;
    }
    const size_t m = m_len, k = m_anchor;
    const char anchor = m_pattern[k];
    // Bytes compared at candidates before the automaton takes over.
    size_t budget = 4 * (len - from) + 2 * m;
    for (size_t at = from + k, last = len - m + k; at <= last;) {
        const void* hit = std::memchr(text + at, anchor, last + 1 - at);
        if (!hit) return npos;
        at = static_cast<size_t>(static_cast<const char*>(hit) - text);
        const size_t start = at - k;
        const size_t same = CommonPrefix(text + start, m_pattern, m);
        if (same == m) return start;
        if (same + 1 > budget) return KmpFind(text, len, start + 1);
        budget -= same + 1;
        ++at;
    }
    return npos;
}

size_t CTextFinder::KmpFind(const char* text, size_t len, size_t from) const {
    MakeTable();
    const char* p = m_pattern;
    const unsigned* fail = m_fail;
    const size_t m = m_len;
    size_t k = 0;
    for (size_t i = from; i < len; ++i) {
        const char c = text[i];
        while (k > 0 && c != p[k]) k = fail[k - 1];
        if (c == p[k]) ++k;
        if (k == m) return i + 1 - m;
    }
    return npos;
}

size_t FindText(const char* text, size_t len, const char* pattern, size_t patternLen) {
    CTextFinder finder(pattern, patternLen);
    return finder.Find(text, len);
}

namespace {

// Answers whether positions that only grow start a character, walking the
// text once.
class CBoundaryCursor {
public:
    CBoundaryCursor(const char* text, size_t len) : m_text(text), m_len(len) {}
    bool IsStart(size_t pos) {
        while (m_at < pos) m_at += gbk::CharLen(m_text, m_len, m_at);
        return m_at == pos;
    }

private:
    const char* m_text;
    size_t m_len;
    size_t m_at = 0;
};

int ReplaceImpl(char* buffer, const char* find, const char* replacement, int capacity, bool whole) {
    if (!buffer || !find || !replacement) return 0;
    if (find == replacement || std::strcmp(find, replacement) == 0) return 0;
    size_t flen = std::strlen(find);
    if (flen == 0) return 0;
    size_t len = std::strlen(buffer);
    size_t rlen = std::strlen(replacement);

    CTextFinder finder(find, flen);
    if (!finder.Ready()) return 0;

    // The starts of the occurrences replaced, one bit per byte: left to
    // right, never overlapping, and with whole set only those that start and
    // end on character boundaries.
    unsigned char inlineBits[1024];
    std::unique_ptr<unsigned char[]> heapBits;
    unsigned char* bits = inlineBits;
    size_t bitBytes = len / 8 + 1;
    if (bitBytes > sizeof inlineBits) {
        heapBits.reset(new (std::nothrow) unsigned char[bitBytes]);
        if (!heapBits) return 0;
        bits = heapBits.get();
    }
    std::memset(bits, 0, bitBytes);
    size_t count = 0, next = 0;
    CBoundaryCursor starts(buffer, len), ends(buffer, len);
    finder.ForEach(buffer, len, [&](size_t at) {
        if (at < next) return;
        if (whole && !(starts.IsStart(at) && ends.IsStart(at + flen))) return;
        bits[at / 8] |= static_cast<unsigned char>(1u << (at % 8));
        ++count;
        next = at + flen;
    });
    if (count == 0) return 0;

    size_t newLen = rlen >= flen ? len + (rlen - flen) * count : len - (flen - rlen) * count;
    if (capacity <= 0 || newLen >= static_cast<size_t>(capacity)) return 0;
    auto marked = [bits](size_t i) { return (bits[i / 8] >> (i % 8)) & 1; };

    if (rlen <= flen) {
        // Shrinking: the write position never passes the read position.
        size_t w = 0, r = 0;
        for (size_t p = 0; p + flen <= len; ++p) {
            if (!marked(p)) continue;
            std::memmove(buffer + w, buffer + r, p - r);
            w += p - r;
            std::memcpy(buffer + w, replacement, rlen);
            w += rlen;
            r = p + flen;
        }
        std::memmove(buffer + w, buffer + r, len - r);
        w += len - r;
        buffer[w] = '\0';
    } else {
        // Growing: fill from the end so that unread text is never overwritten.
        size_t r = len, w = newLen;
        buffer[w] = '\0';
        for (size_t p = len - flen + 1; p-- > 0;) {
            if (!marked(p)) continue;
            size_t tail = r - (p + flen);
            w -= tail;
            std::memmove(buffer + w, buffer + p + flen, tail);
            w -= rlen;
            std::memcpy(buffer + w, replacement, rlen);
            r = p;
        }
    }
    return static_cast<int>(count);
}

bool IsSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// A lead byte pairs only with a byte a browser takes as its trail; a stray
// lead byte must not hide a following "<" from the escape.
size_t PairLen(const char* s, size_t len, size_t i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (!gbk::IsLead(c) || i + 1 >= len) return 1;
    unsigned char t = static_cast<unsigned char>(s[i + 1]);
    return t >= 0x40 && t <= 0xFE && t != 0x7F ? 2 : 1;
}

using bytewords::HasByte;
using bytewords::HasHigh;
using bytewords::Load8;

// Bytes an escape must look at: those it writes as references, and lead
// bytes, whose pair decides.  One table per escape.
template <typename Map>
const unsigned char* SpecialBytes(Map map) {
    static const struct Table {
        unsigned char special[256];
        explicit Table(Map m) {
            for (int c = 0; c < 256; ++c)
                special[c] = gbk::IsLead(static_cast<unsigned char>(c)) || m(static_cast<char>(c)) ? 1 : 0;
        }
    } table(map);
    return table.special;
}

// mayHold(word) is nonzero when a word of eight bytes may hold a special
// byte; it never misses one.
template <typename Map, typename Word>
size_t EscapeWith(const char* in, size_t len, char* out, size_t outSize, Map map, Word mayHold) {
    if (!out || outSize == 0) return 0;
    const unsigned char* special = SpecialBytes(map);
    const size_t room = outSize - 1;
    size_t w = 0;
    if (in) {
        for (size_t i = 0; i < len;) {
            // Bytes written as they stand, in one piece; a single-byte
            // character may be cut anywhere.
            size_t j = i;
            while (j + 8 <= len && !mayHold(Load8(in + j))) j += 8;
            while (j < len && !special[static_cast<unsigned char>(in[j])]) ++j;
            if (j > i) {
                const size_t n = j - i < room - w ? j - i : room - w;
                std::memcpy(out + w, in + i, n);
                w += n;
                if (n < j - i) break;
                i = j;
                continue;
            }
            size_t n = PairLen(in, len, i);
            const char* rep = n == 1 ? map(in[i]) : nullptr;
            size_t need = rep ? std::strlen(rep) : n;
            if (w + need > room) break;
            if (rep)
                std::memcpy(out + w, rep, need);
            else
                std::memcpy(out + w, in + i, n);
            w += need;
            i += n;
        }
    }
    // A lead byte that ends what was written would pair with whatever is
    // written next.
    w = WholeLength(out, w);
    out[w] = '\0';
    return w;
}

}  // namespace

int ReplaceAll(char* buffer, const char* find, const char* replacement, int capacity) {
    return ReplaceImpl(buffer, find, replacement, capacity, false);
}

int ReplaceAllWhole(char* buffer, const char* find, const char* replacement, int capacity) {
    return ReplaceImpl(buffer, find, replacement, capacity, true);
}

void TrimRight(char* text) {
    if (!text) return;
    size_t len = std::strlen(text);
    size_t runStart = len;  // start of the trailing white run, len when none
    for (size_t i = 0; i < len;) {
        size_t n = gbk::CharLen(text, len, i);
        if (n == 1 && IsSpace(static_cast<unsigned char>(text[i]))) {
            if (runStart == len) runStart = i;
        } else {
            runStart = len;
        }
        i += n;
    }
    text[runStart] = '\0';
}

namespace {

// The start of the character that holds byte pos, when from starts one.
// Bytes 0x81-0xFE can be lead or trail bytes; any other byte ends a
// character, so the byte behind it starts one. The lead-range bytes before
// pos pair up from their start: an odd run leaves the last of them a lead
// byte whose trail pos is.
size_t StartAtOrBefore(const char* s, size_t from, size_t pos) {
    size_t run = pos;
    while (run > from && gbk::IsLead(static_cast<unsigned char>(s[run - 1]))) --run;
    return (pos - run) % 2 == 0 ? pos : pos - 1;
}

}  // namespace

size_t WholeLength(const char* s, size_t len) { return StartAtOrBefore(s, 0, len); }

size_t FindSingleByte(const char* s, size_t len, size_t from, char c) {
    while (from < len) {
        const void* hit = std::memchr(s + from, c, len - from);
        if (!hit) return CTextFinder::npos;
        size_t at = static_cast<size_t>(static_cast<const char*>(hit) - s);
        if (StartAtOrBefore(s, from, at) == at) return at;
        from = at + 1;
    }
    return CTextFinder::npos;
}

size_t CharStartAtOrBefore(const char* s, size_t pos) { return StartAtOrBefore(s, 0, pos); }

BOOL StrEqual(const std::string& a, const std::string& b) { return a == b ? 1 : 0; }

size_t EscapeAngles(const char* in, char* out, size_t outSize) {
    return EscapeAngles(in, in ? std::strlen(in) : 0, out, outSize);
}

size_t EscapeAngles(const char* in, size_t len, char* out, size_t outSize) {
    return EscapeWith(
        in, len, out, outSize,
        [](char c) -> const char* {
            if (c == '<') return "&lt;";
            if (c == '>') return "&gt;";
            return nullptr;
        },
        [](uint64_t v) { return HasHigh(v) | HasByte(v, '<') | HasByte(v, '>'); });
}

size_t EscapeHtml(const char* in, char* out, size_t outSize) {
    return EscapeWith(
        in, in ? std::strlen(in) : 0, out, outSize,
        [](char c) -> const char* {
            switch (c) {
            case '<': return "&lt;";
            case '>': return "&gt;";
            case '&': return "&amp;";
            case '"': return "&quot;";
            case '\'': return "&#39;";
            default: return nullptr;
            }
        },
        [](uint64_t v) {
            return HasHigh(v) | HasByte(v, '<') | HasByte(v, '>') | HasByte(v, '&') | HasByte(v, '"') |
                   HasByte(v, '\'');
        });
}
