#include "ChatString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A small generator of the test's own.
struct Xorshift {
    unsigned x = 2463534242u;
    unsigned Next() {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        return x;
    }
};

// The escapes as documented, one character at a time: a lead byte and a
// byte 0x40-0xFE (not 0x7F) after it are one character; every other byte is
// its own; a reference replaces its byte; stop before the first character
// that does not fit; a lead byte that then ends the text is dropped.
std::string PlainEscape(const std::string& in, size_t outSize, bool html) {
    std::string out;
    for (size_t i = 0; i < in.size();) {
        unsigned char c = static_cast<unsigned char>(in[i]);
        unsigned char t = i + 1 < in.size() ? static_cast<unsigned char>(in[i + 1]) : 0;
        std::string piece;
        if (c >= 0x81 && c <= 0xFE && i + 1 < in.size() && t >= 0x40 && t <= 0xFE && t != 0x7F) {
            piece = in.substr(i, 2);
        } else if (c == '<') {
            piece = "&lt;";
        } else if (c == '>') {
            piece = "&gt;";
        } else if (html && c == '&') {
            piece = "&amp;";
        } else if (html && c == '"') {
            piece = "&quot;";
        } else if (html && c == '\'') {
            piece = "&#39;";
        } else {
            piece = in.substr(i, 1);
        }
        if (out.size() + piece.size() > outSize - 1) break;
        out += piece;
        i += piece.size() == 2 && c >= 0x81 ? 2 : 1;
    }
    // The character starts of what was written, lead and any byte paired.
    size_t last = 0;
    bool lone = false;
    for (size_t i = 0; i < out.size();) {
        unsigned char c = static_cast<unsigned char>(out[i]);
        last = i;
        lone = c >= 0x81 && c <= 0xFE && i + 1 == out.size();
        i += c >= 0x81 && c <= 0xFE && i + 1 < out.size() ? 2 : 1;
    }
    if (lone) out.resize(last);
    return out;
}

struct ReplaceCase {
    const char* text;
    const char* find;
    const char* rep;
    int capacity;
    int result;
    const char* after;
};

}  // namespace

TEST(ReplaceAll, Table) {
    const ReplaceCase cases[] = {
        {"a<b<c", "<", "&lt;", 1064, 2, "a&lt;b&lt;c"},
        {"a<b<c", "<", "&lt;", 11, 0, "a<b<c"},  // 11 bytes would need 12
        {"a<b<c", "<", "&lt;", 12, 2, "a&lt;b&lt;c"},
        {"ababab", "ab", "", 100, 3, ""},
        {"aaa", "aa", "b", 100, 1, "ba"},      // never overlapping
        {"aXa", "a", "aa", 100, 2, "aaXaa"},   // replacement not searched again
        {"abab", "ab", "ba", 100, 2, "baba"},
        {"xyz", "q", "r", 100, 0, "xyz"},
        {"xyz", "", "r", 100, 0, "xyz"},       // empty find changes nothing
        {"xyz", "y", "y", 100, 0, "xyz"},
        {"aaaa", "a", "", 0, 0, "aaaa"},       // capacity 0: nothing fits
        {"a[b]c", "[", "&sfst;", 100, 1, "a&sfst;b]c"},
    };
    for (const ReplaceCase& c : cases) {
        char buf[128];
        std::strcpy(buf, c.text);
        EXPECT_EQ(ReplaceAll(buf, c.find, c.rep, c.capacity), c.result) << c.text << " / " << c.find;
        EXPECT_STREQ(buf, c.after) << c.text << " / " << c.find;
    }
    char buf[8] = "abc";
    EXPECT_EQ(ReplaceAll(nullptr, "a", "b", 8), 0);
    EXPECT_EQ(ReplaceAll(buf, nullptr, "b", 8), 0);
    EXPECT_EQ(ReplaceAll(buf, "a", nullptr, 8), 0);
}

TEST(ReplaceAllWhole, OnlyOnCharacterBoundaries) {
    // "\xB0\x41" is one character whose trail byte is 'A'; "\x41\xB0" must
    // not match across it.
    const ReplaceCase cases[] = {
        {"\xB0\x41\xB0\x41", "\x41\xB0", "", 100, 0, "\xB0\x41\xB0\x41"},
        {"\xB0\x41" "A", "A", "", 100, 1, "\xB0\x41"},
        {"\xB0\xA1\xB0\xA1", "\xB0\xA1", "", 100, 2, ""},
        {"x\xB0\xA1", "\xB0", "", 100, 0, "x\xB0\xA1"},  // half a character
    };
    for (const ReplaceCase& c : cases) {
        char buf[64];
        std::strcpy(buf, c.text);
        EXPECT_EQ(ReplaceAllWhole(buf, c.find, c.rep, c.capacity), c.result);
        EXPECT_STREQ(buf, c.after);
    }
}

TEST(TrimRight, Table) {
    struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"abc \t ", "abc"},
        {"   ", ""},
        {"", ""},
        {"a b", "a b"},
        {"\xB0\xA1", "\xB0\xA1"},
        {"ab\xB0\x20", "ab\xB0\x20"},  // 0x20 as a trail byte is not a blank
        {"ab\r\n\v\f", "ab"},
    };
    for (auto& c : cases) {
        char buf[32];
        std::strcpy(buf, c.in);
        TrimRight(buf);
        EXPECT_STREQ(buf, c.out) << c.in;
    }
}

TEST(TextFinder, FindsLikeANaiveSearch) {
    const char* texts[] = {"", "a", "aaaaaaaaab", "abcabcabd", "abababab", "xyzxyzxy", "\xB0\xA1\xB0\xA1"};
    const char* patterns[] = {"a", "ab", "aab", "abd", "abab", "aaaab", "zxy", "\xA1\xB0", "q"};
    for (const char* t : texts) {
        for (const char* p : patterns) {
            std::string s(t);
            size_t expect = s.find(p);
            size_t got = FindText(t, s.size(), p, std::strlen(p));
            EXPECT_EQ(got, expect == std::string::npos ? CTextFinder::npos : expect) << t << " / " << p;
        }
    }
    std::string longPattern(300, 'a');
    std::string text(1000, 'a');
    text[999] = 'b';
    longPattern.back() = 'b';
    EXPECT_EQ(FindText(text.data(), text.size(), longPattern.data(), longPattern.size()), 700u);
}

TEST(Escape, AnglesAndHtmlCutOnCharacters) {
    char out[16];
    EXPECT_EQ(EscapeAngles("a<b>", out, sizeof out), 10u);
    EXPECT_STREQ(out, "a&lt;b&gt;");
    // Room for 6 bytes: "a&lt;" fits, the next "&gt;" does not.
    char small[7];
    EscapeAngles("a<>", small, sizeof small);
    EXPECT_STREQ(small, "a&lt;");
    // A double-byte character is never split.
    char two[3];
    EscapeAngles("a\xB0\xA1", two, sizeof two);
    EXPECT_STREQ(two, "a");
    EscapeHtml("'\"&<", out, sizeof out);
    EXPECT_STREQ(out, "&#39;&quot;");  // "&amp;" would need 16 + 1
    // What is written never ends in a lead byte: one that ends the text, or
    // one whose next byte is escaped and cut away, is dropped.
    EscapeAngles("ab\xB0", out, sizeof out);
    EXPECT_STREQ(out, "ab");
    char five[6];
    EscapeAngles("x\xB0<", five, sizeof five);
    EXPECT_STREQ(five, "x");
    EscapeAngles("x\xB0<", out, sizeof out);
    EXPECT_STREQ(out, "x\xB0&lt;");
}

// Long texts of the bytes that matter, against the plain escape.
TEST(Escape, AgreesWithAPlainEscapeOnLongTexts) {
    const char bytes[] = {'a', 'b', '<', '>', '&', '"', '\'', '\x7F', '\x40', '\x81', '\xB0', '\xA1', '\xFE', '\xFF', '\x80', ' '};
    Xorshift r;
    for (int n = 0; n < 3000; ++n) {
        std::string in;
        size_t len = r.Next() % 70;
        for (size_t i = 0; i < len; ++i) in += r.Next() % 3 ? 'x' : bytes[r.Next() % sizeof bytes];
        size_t outSize = 1 + r.Next() % 90;
        std::vector<char> out(outSize);
        for (bool html : {false, true}) {
            size_t w = html ? EscapeHtml(in.c_str(), out.data(), outSize) : EscapeAngles(in.c_str(), out.data(), outSize);
            std::string want = PlainEscape(in, outSize, html);
            ASSERT_EQ(std::string(out.data(), w), want) << (html ? "html " : "angles ") << in << " / " << outSize;
            ASSERT_EQ(out[w], '\0');
        }
    }
}

// Texts and patterns over two letters, where nearly every place is a
// candidate: the search must still find exactly the first occurrence.
TEST(TextFinder, AgreesWithANaiveSearchOnTwoLetterTexts) {
    Xorshift r;
    for (int n = 0; n < 400; ++n) {
        std::string text;
        size_t len = 1 + r.Next() % 1100;
        unsigned density = 1 + r.Next() % 60;  // one b in about density bytes
        for (size_t i = 0; i < len; ++i) text += r.Next() % density ? 'a' : 'b';
        for (int k = 0; k < 8; ++k) {
            std::string pattern;
            if (k % 2 == 0 && len > 2) {
                size_t at = r.Next() % len, plen = 2 + r.Next() % 400;
                pattern = text.substr(at, plen);
                if (k % 4 == 0 && !pattern.empty()) pattern.back() ^= 3;  // a near miss
            } else {
                size_t plen = 2 + r.Next() % 400;
                for (size_t i = 0; i < plen; ++i) pattern += r.Next() % density ? 'a' : 'b';
            }
            CTextFinder finder(pattern.data(), pattern.size());
            size_t from = r.Next() % (len + 1);
            size_t want = text.find(pattern, from);
            ASSERT_EQ(finder.Find(text.data(), text.size(), from), want == std::string::npos ? CTextFinder::npos : want)
                << pattern.size() << " in " << len << " from " << from;
        }
    }
    // Patterns whose rarest byte is everywhere in the text and that match it
    // far before failing: the comparing gives up and the automaton goes on.
    const std::string half = std::string(200, 'a') + std::string(200, 'b');
    const struct {
        std::string text, pattern;
    } hard[] = {
        {std::string(1063, 'a'), half},
        {std::string(1063, 'a') + half, half},
        {std::string(900, 'a') + half + "x" + half, half + "x"},
        {std::string(3000, 'a') + "b", std::string(300, 'a') + "b"},
    };
    for (const auto& h : hard) {
        CTextFinder finder(h.pattern.data(), h.pattern.size());
        size_t want = h.text.find(h.pattern);
        EXPECT_EQ(finder.Find(h.text.data(), h.text.size()), want == std::string::npos ? CTextFinder::npos : want);
    }
}

TEST(WholeCharacters, LengthsFindsAndStarts) {
    EXPECT_EQ(WholeLength("ab\xB0", 3), 2u);
    EXPECT_EQ(WholeLength("ab\xB0\xB0", 4), 4u);
    EXPECT_EQ(WholeLength("\xB0\xB0\xB0", 3), 2u);
    EXPECT_EQ(WholeLength("\xB0]", 2), 2u);
    // Brackets that are trail bytes are not found; lead-range bytes pair up
    // from the start given.
    struct {
        const char* text;
        size_t from;
        size_t found;
    } finds[] = {
        {"a]", 0, 1},
        {"\xB0]]", 0, 2},
        {"\xB0\xB0]", 0, 2},
        {"\xB0\xB0\xB0]x]", 0, 5},
        {"x\xB0]\xB0\xB0]", 0, 5},
        {"\xB0]\xB0]", 2, CTextFinder::npos},  // byte 2 starts a character: its pair holds byte 3
        {"\xB0\xB0", 0, CTextFinder::npos},
    };
    for (const auto& f : finds)
        EXPECT_EQ(FindSingleByte(f.text, std::strlen(f.text), f.from, ']'), f.found) << f.text;
    EXPECT_EQ(CharStartAtOrBefore("ab\xB0\xA1", 3), 2u);
    EXPECT_EQ(CharStartAtOrBefore("ab\xB0\xA1", 2), 2u);
    EXPECT_EQ(CharStartAtOrBefore("\xB0\xB0\xB0\xB0", 3), 2u);
    EXPECT_EQ(CharStartAtOrBefore("\xB0]x", 1), 0u);
}
