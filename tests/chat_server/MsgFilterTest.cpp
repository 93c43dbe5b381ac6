/*
 * Pins down the word filter first by a table of single cases, then by editing the word list, by
 * over-long words and by random comparison with filterref::Filter. Filter() edits its buffer in
 * place, so each check looks at both the returned action and the text left behind. FILTER_REMOVE
 * is also the answer when no word matched, which is why the remaining text is needed to tell the
 * two apart.
 */
#include "CMsgFilter.h"
#include "FilterReference.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

struct Word {
    const char* word;
    int action;
};

// result is the expected return value and after the expected buffer. capacity is what Filter() is
// told, not the size of the buffer used.
struct FilterCase {
    const char* what;
    std::vector<Word> words;
    const char* text;
    int capacity;
    int result;
    const char* after;
};

}  // namespace

TEST(MsgFilter, Table) {
    // In the double-byte cases a match must start and end between characters. "\xB1\xB0\xA1\xA1"
    // is the pair B1 B0 and the pair A1 A1, so the bytes B0 A1 in its middle are no match. The
    // literal before "b" is split because a hex escape would otherwise take in the b as another
    // digit.
    const FilterCase cases[] = {
        {"no words", {}, "hello", 100, FILTER_REMOVE, "hello"},
        {"ban word", {{"bad", FILTER_BAN}}, "so bad", 100, FILTER_BAN, "so bad"},
        {"case counts", {{"bad", FILTER_BAN}}, "so BAD", 100, FILTER_REMOVE, "so BAD"},
        {"empty word bans every line", {{"", FILTER_BAN}}, "hi", 100, FILTER_BAN, "hi"},
        {"empty word warns every line", {{"", FILTER_WARN}}, "", 100, FILTER_WARN, ""},
        {"empty word removes nothing", {{"", FILTER_REMOVE}}, "hi", 100, FILTER_REMOVE, "hi"},
        {"removal before a warning word", {{"A", FILTER_REMOVE}, {"B", FILTER_WARN}}, "xAyB", 100, FILTER_WARN,
         "xyB"},
        {"removal joins a punishing word", {{"X", FILTER_REMOVE}, {"foo", FILTER_BAN}}, "foXo", 100, FILTER_BAN,
         "foo"},
        {"removal takes a punishing word away", {{"X", FILTER_REMOVE}, {"fXo", FILTER_BAN}}, "fXo", 100,
         FILTER_REMOVE, "fo"},
        {"removal after the punishing word is not applied", {{"bad", FILTER_WARN}, {"x", FILTER_REMOVE}}, "x bad",
         100, FILTER_WARN, "x bad"},
        {"list order decides, not text order", {{"b", FILTER_KICK}, {"a", FILTER_BAN}}, "a b", 100, FILTER_KICK,
         "a b"},
        {"every occurrence removed", {{"ab", FILTER_REMOVE}}, "abxabyab", 100, FILTER_REMOVE, "xy"},
        {"capacity 0 keeps the word", {{"ab", FILTER_REMOVE}}, "abx", 0, FILTER_REMOVE, "abx"},
        {"unknown action never acts", {{"hi", 7}}, "hi", 100, FILTER_REMOVE, "hi"},
        // "\xB0\x41" is one character whose trail byte is 'A'.
        {"trail byte is no match", {{"A", FILTER_BAN}}, "\xB0\x41", 100, FILTER_REMOVE, "\xB0\x41"},
        {"no match across a boundary", {{"\x41\xB0", FILTER_BAN}}, "\xB0\x41\xB0\x41", 100, FILTER_REMOVE,
         "\xB0\x41\xB0\x41"},
        {"no deletion across a boundary", {{"\xB0\xA1", FILTER_REMOVE}}, "\xB1\xB0\xA1\xA1", 100, FILTER_REMOVE,
         "\xB1\xB0\xA1\xA1"},
        {"double-byte word removed whole", {{"\xB0\xA1", FILTER_REMOVE}}, "a\xB0\xA1" "b", 100, FILTER_REMOVE,
         "ab"},
        {"same word at a boundary after a false one", {{"\xB0\xA1", FILTER_WARN}}, "\xB1\xB0\xA1\xA1\xB0\xA1", 100,
         FILTER_WARN, "\xB1\xB0\xA1\xA1\xB0\xA1"},
        {"suffix words found inside longer ones", {{"abcd", FILTER_REMOVE}, {"bc", FILTER_KICK}}, "xbcx", 100,
         FILTER_KICK, "xbcx"},
    };
    for (const FilterCase& c : cases) {
        CMsgFilter f;
        // A refused word would make the result meaningless, so the test stops here instead of
        // going on.
        for (const Word& w : c.words) ASSERT_EQ(f.AddWord(w.word, w.action), 1);
        // Texts in the table must stay under 128 bytes, since strcpy does not check the size.
        char buf[128];
        std::strcpy(buf, c.text);
        EXPECT_EQ(f.Filter(buf, c.capacity), c.result) << c.what;
        EXPECT_STREQ(buf, c.after) << c.what;
    }
    CMsgFilter f;
    EXPECT_EQ(f.Filter(nullptr, 10), FILTER_REMOVE);
}

TEST(MsgFilter, ListEditing) {
    CMsgFilter f;
    EXPECT_EQ(f.AddWord(nullptr, FILTER_BAN), 0);
    f.AddWord("one", FILTER_BAN);
    f.AddWord("two", FILTER_KICK);
    f.AddWord("three", FILTER_WARN);
    EXPECT_EQ(f.RemoveWord("One"), 0);
    EXPECT_EQ(f.RemoveWord("one"), 1);
    // Two entries remain of three, so neither the null word nor the failed removal of "One"
    // changed the list.
    EXPECT_EQ(f.GetCount(), 2);
    // The former third word now comes first.
    char text[] = "two three";
    // Had the order of the list been kept, "two" would come first and the answer would be
    // FILTER_KICK. The last entry fills the gap instead, so callers cannot rely on order after a
    // removal.
    EXPECT_EQ(f.Filter(text, sizeof text), FILTER_WARN);

    f.Clear();
    EXPECT_EQ(f.GetCount(), 0);
    char hi[] = "two";
    EXPECT_EQ(f.Filter(hi, sizeof hi), FILTER_REMOVE);
    // Duplicates are stored as separate entries, and the limit of 100 counts entries, not distinct
    // words.
    for (int i = 0; i < 100; ++i) EXPECT_EQ(f.AddWord("w", FILTER_REMOVE), 1);
    EXPECT_EQ(f.AddWord("w", FILTER_REMOVE), 0);
    EXPECT_EQ(f.GetCount(), 100);
}

TEST(MsgFilter, LongWordsAreCutTo1023Bytes) {
    CMsgFilter f;
    f.AddWord(std::string(2000, 'a').c_str(), FILTER_BAN);
    std::string exact(1023, 'a'), shorter(1022, 'a');
    // The stored word is 1023 bytes long: a text of that length contains it, and one a byte
    // shorter cannot.
    EXPECT_EQ(f.Filter(&exact[0], 2000), FILTER_BAN);
    EXPECT_EQ(f.Filter(&shorter[0], 2000), FILTER_REMOVE);
    // A cut never leaves half a character: 1022 bytes of "\xB0\xA1" pairs.
    CMsgFilter g;
    std::string wide;
    for (int i = 0; i < 1000; ++i) wide += "\xB0\xA1";
    // The word is 2000 bytes. Cutting at 1023 would split the 512th pair, so 511 whole pairs, 1022
    // bytes, are kept and the text below matches them.
    g.AddWord(wide.c_str(), FILTER_BAN);
    std::string text = wide.substr(0, 1022);
    EXPECT_EQ(g.Filter(&text[0], 4000), FILTER_BAN);
}

// The filter against a plain model on many small random cases over an
// alphabet that mixes lead bytes, trail bytes and letters, so that words
// overlap, nest and straddle character boundaries.
TEST(MsgFilter, AgreesWithAPlainModel) {
    const char alphabet[] = {'a', 'b', 'A', '\xB0', '\xA1'};
    // The fixed seed repeats the same cases on every run, so a reported round can be reproduced.
    // It must not be zero, or the shifts and xors below would yield zero for ever. Adding or
    // reordering calls to next() changes every later case.
    unsigned x = 12345;
    auto next = [&](unsigned n) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        return x % n;
    };
    for (int round = 0; round < 20000; ++round) {
        std::vector<std::pair<std::string, int>> words;
        CMsgFilter f;
        int count = 1 + static_cast<int>(next(6));
        for (int w = 0; w < count; ++w) {
            std::string word;
            // Lengths run from 0 to 3, so empty words, which match every text, come up too.
            for (unsigned k = next(4); k > 0; --k) word += alphabet[next(5)];
            // Action 3 comes up in 80% of draws: three quarters directly, plus a fifth of the
            // rest. Punishing words end the scan, so rarer ones let more removals build on each
            // other. Action 4 covers values that never act.
            int action = next(4) == 0 ? static_cast<int>(next(5)) : 3;
            words.emplace_back(word, action);
            f.AddWord(word.c_str(), action);
        }
        std::string text;
        for (unsigned k = next(24); k > 0; --k) text += alphabet[next(5)];
        // Texts have 0 to 23 bytes and capacities run from 0 to 29, which covers zero, too small
        // and ample.
        int capacity = static_cast<int>(next(30));
        std::string expect = text;
        int want = filterref::Filter(words, expect, capacity);
        std::vector<char> buf(text.begin(), text.end());
        buf.push_back('\0');
        int got = f.Filter(buf.data(), capacity);
        ASSERT_EQ(got, want) << "round " << round;
        ASSERT_EQ(std::string(buf.data()), expect) << "round " << round;
    }
}
