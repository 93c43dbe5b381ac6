// The phrase dialogs' rules: validation of a typed phrase and the list rows
// of the store.
#include "MemoryFiles.h"
#include "PhraseEditRules.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

PhraseInput Input(const char* command, const char* others = "%1 waves at %2", const char* self = "%1 waves",
                  const char* toSelf = "%1 waves at himself") {
    return {command, others, self, toSelf};
}

TEST(PhraseEdit, ChecksInOrderWithTheirMessages) {
    const struct {
        PhraseInput input;
        PhraseCheck check;
    } cases[] = {
        {Input("wave"), PHRASE_OK},
        {Input("a b"), PHRASE_COMMAND_BLANK},
        {Input("  wave  "), PHRASE_OK},  // blanks around are trimmed
        {Input("a\tb"), PHRASE_COMMAND_BLANK},
        {Input(""), PHRASE_INCOMPLETE},
        {Input("wave", "   "), PHRASE_INCOMPLETE},  // blanks only count as empty
        {Input("wave", "x", "", "y"), PHRASE_INCOMPLETE},
        {Input("wave", "x", "y", "z %2"), PHRASE_PERCENT2_MISPLACED},
        {Input("wave", "x", "%2 y", "z"), PHRASE_PERCENT2_MISPLACED},
        {Input("w%2", "x", "y", "z"), PHRASE_PERCENT2_MISPLACED},
        {Input("wave", "%1 and %2", "%1", "%1"), PHRASE_OK},  // %2 belongs to what is said to others
        {Input("a b", "", "", ""), PHRASE_COMMAND_BLANK},     // the first failure is the one shown
        {Input("\xce\xc7\xba\xc3"), PHRASE_COMMAND_CHARS},     // a new command is printable ASCII
        {Input("w\x01"), PHRASE_COMMAND_CHARS},
    };
    for (const auto& c : cases) {
        PhraseRecord out{};
        EXPECT_EQ(ValidatePhrase(c.input, nullptr, &out), c.check) << c.input.command << "|" << c.input.toSelf;
    }
    EXPECT_STREQ(PhraseCheckMessage(PHRASE_COMMAND_BLANK), "命令不能包含空格!");
    EXPECT_STREQ(PhraseCheckMessage(PHRASE_INCOMPLETE), "信息不完整!");
    EXPECT_STREQ(PhraseCheckMessage(PHRASE_PERCENT2_MISPLACED), "%2只能出现在对别人说中!");
}

TEST(PhraseEdit, AcceptedTextsAreTrimmedLowerCasedAndOnOneLine) {
    PhraseRecord out{};
    ASSERT_EQ(ValidatePhrase({" Wave ", " %1 waves\r\nat %2 ", "%1\nwaves", "x"}, nullptr, &out), PHRASE_OK);
    EXPECT_STREQ(out.command, "wave");
    EXPECT_STREQ(out.toOthers, "%1 waves at %2");
    EXPECT_STREQ(out.selfTalk, "%1 waves");
    EXPECT_STREQ(out.toSelf, "x");
}

TEST(PhraseEdit, AnEditedPhraseKeepsItsCommand) {
    PhraseRecord stored{};
    std::strcpy(stored.command, "Hug\xd6\xd0");  // loaded from the file: not lower-case, not ASCII
    PhraseRecord out{};
    ASSERT_EQ(ValidatePhrase({"other", "a %2", "b", "c"}, &stored, &out), PHRASE_OK);
    EXPECT_STREQ(out.command, "Hug\xd6\xd0");
    EXPECT_STREQ(out.toOthers, "a %2");
}

TEST(PhraseEdit, FieldsAreCutAndTrimmedOnCharacterBoundaries) {
    std::string s = std::string(254, 'a') + "\xd6\xd0";  // a double-byte character across byte 255
    EXPECT_EQ(CutField(s, 255), std::string(254, 'a'));
    PhraseRecord out{};
    ASSERT_EQ(ValidatePhrase({"w", s, "b", "c"}, nullptr, &out), PHRASE_OK);
    EXPECT_EQ(std::strlen(out.toOthers), 254u);
    // A trail byte that looks like a blank is part of its character.
    EXPECT_EQ(TrimPhraseText(" \xa1\x20 "), "\xa1\x20");
    EXPECT_EQ(TrimPhraseText("   "), "");
}

TEST(PhraseList, ThreeRowsPerPhraseAndTheirFirstRow) {
    CMemoryFilesScope files;  // the store saves after each change
    PhraseStore store;
    PhraseRecord a{}, b{};
    std::strcpy(a.command, "a");
    std::strcpy(a.toOthers, "a1");
    std::strcpy(a.selfTalk, "a2");
    std::strcpy(a.toSelf, "a3");
    std::strcpy(b.command, "b");
    std::strcpy(b.toOthers, "b1");
    std::strcpy(b.selfTalk, "b2");
    std::strcpy(b.toSelf, "b3");
    ASSERT_TRUE(store.AddPhrase(&a));
    ASSERT_TRUE(store.AddPhrase(&b));
    std::vector<PhraseListRow> rows = PhraseListRows(store);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0].command, "b");  // most recently added first
    EXPECT_EQ(rows[0].content, "b1");
    EXPECT_EQ(rows[1].command, "");
    EXPECT_EQ(rows[1].content, "b2");
    EXPECT_EQ(rows[2].content, "b3");
    EXPECT_EQ(rows[3].command, "a");
    const struct {
        int selected, first;
    } cases[] = {{0, 0}, {1, 0}, {2, 0}, {3, 3}, {5, 3}, {-1, 0}};
    for (const auto& c : cases) EXPECT_EQ(PhraseFirstRow(c.selected), c.first) << c.selected;
}

}  // namespace
