#include "Gbk.h"
#include "WinTypes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// "中文" in GBK: D6 D0 CE C4; a trail byte may be ASCII-range (0x41-0x5A here).
const std::string kZhong = "\xD6\xD0";
const std::string kTrailA = "\x81\x41";  // a character whose trail byte looks like 'A'

TEST(Gbk, CutLengthStopsOnCharacterBoundaries) {
    struct Case {
        std::string text;
        size_t max;
        size_t want;
    } cases[] = {
        {"abc", 2, 2},
        {"abc", 10, 3},
        {kZhong + kZhong, 3, 2},          // would split the second character
        {kZhong + kZhong, 1, 0},          // would split the first
        {"a" + kZhong, 2, 1},
        {kTrailA + "B", 2, 2},
        {kTrailA + "B", 1, 0},
        {std::string("a\xD6"), 5, 2},     // a lone lead byte at the end stands alone
        {"", 4, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gbk::CutLength(c.text.data(), c.text.size(), c.max), c.want) << c.text << " max " << c.max;
}

TEST(Gbk, CopyBoundedTerminatesAndNeverSplits) {
    char buf[4];
    EXPECT_EQ(gbk::CopyBounded(buf, sizeof buf, (kZhong + kZhong).c_str()), 2u);
    EXPECT_EQ(std::string(buf), kZhong);
    EXPECT_EQ(gbk::CopyBounded(buf, sizeof buf, "abcdef"), 3u);
    EXPECT_STREQ(buf, "abc");
    EXPECT_EQ(gbk::CopyBounded(buf, 1, "abc"), 0u);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(gbk::CopyBounded(buf, sizeof buf, nullptr), 0u);
    EXPECT_STREQ(buf, "");
}

TEST(Gbk, LowerAsciiLeavesTrailBytes) {
    std::string s = "AbC" + kTrailA + "Z";
    gbk::LowerAscii(&s[0], s.size());
    EXPECT_EQ(s, "abc" + kTrailA + "z");
}

TEST(Gbk, IsCharStart) {
    std::string s = "a" + kTrailA + "b";
    EXPECT_TRUE(gbk::IsCharStart(s.data(), s.size(), 0));
    EXPECT_TRUE(gbk::IsCharStart(s.data(), s.size(), 1));
    EXPECT_FALSE(gbk::IsCharStart(s.data(), s.size(), 2));  // the 'A'-looking trail byte
    EXPECT_TRUE(gbk::IsCharStart(s.data(), s.size(), 3));
    EXPECT_TRUE(gbk::IsCharStart(s.data(), s.size(), 4));   // the end
    EXPECT_FALSE(gbk::IsCharStart(s.data(), s.size(), 5));
}

TEST(WinTypes, ColourAndResultMacros) {
    EXPECT_EQ(RGB(0x11, 0x22, 0x33), 0x00332211u);
    EXPECT_EQ(GetRValue(0x00332211u), 0x11);
    EXPECT_EQ(GetGValue(0x00332211u), 0x22);
    EXPECT_EQ(GetBValue(0x00332211u), 0x33);
    EXPECT_TRUE(FAILED(E_FAIL));
    EXPECT_TRUE(SUCCEEDED(S_FALSE));
    EXPECT_EQ(static_cast<uint32_t>(E_INVALIDARG), 0x80070057u);
}

}  // namespace
