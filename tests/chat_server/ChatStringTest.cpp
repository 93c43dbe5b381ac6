#include "ChatString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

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
