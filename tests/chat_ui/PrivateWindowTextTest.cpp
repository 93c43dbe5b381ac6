// Texts of the private chat window: the line a send hands the channel, the
// participants, the history file and the font dialog's style list.
#include "PrivateChatLines.h"

#include <gtest/gtest.h>

namespace {

TEST(PrivateWindow, TheSentLineCarriesStylesBreaksAndCodes) {
    const struct {
        const char* typed;
        BOOL bold, underline, italic;
        const char* line;
    } cases[] = {
        {"hi", FALSE, FALSE, FALSE, "hi"},  // no style: the text itself
        {"hi", TRUE, FALSE, TRUE, "&ctstb&cted&ctsti&ctedhi&ctst/i&cted&ctst/b&cted"},  // closed in reverse order
        {"hi", TRUE, TRUE, TRUE, "&ctstb&cted&ctstu&cted&ctsti&ctedhi&ctst/i&cted&ctst/u&cted&ctst/b&cted"},
        {"a\r\nb", FALSE, FALSE, FALSE, "a&ctstbr&cted&ctst/br&ctedb"},  // two lines: a [br][/br] pair
        {"[b]w[/b]", FALSE, FALSE, FALSE, "&ctstb&ctedw&ctst/b&cted"},   // typed brackets act as codes
        {"[img]1.gif[/img]", FALSE, FALSE, FALSE, "&ctstimg&cted1.gif&ctst/img&cted"},
        // A character whose trail byte is a bracket stays whole.
        {"\x81[\x81]", FALSE, FALSE, FALSE, "\x81[\x81]"},
        {"\x81\x81[b]", FALSE, FALSE, FALSE, "\x81\x81&ctstb&cted"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PrivateSendLine(c.typed, c.bold, c.underline, c.italic), c.line) << c.typed;
}

TEST(PrivateWindow, ParticipantsAndHistory) {
    EXPECT_EQ(ParticipantsLine({}), "参与者:");
    EXPECT_EQ(ParticipantsLine({"tom", "ann"}), "参与者:tom, ann");
    std::vector<std::string> many(200, "abcdefgh");
    EXPECT_LE(ParticipantsLine(many).size(), 1023u);
    EXPECT_EQ(HistoryPath("C:\\Hollen\\chat", 7), "C:\\Hollen\\chat\\chathistory\\7.htm");
}

TEST(FontDialog, StyleListIndexIsBoldTimesTwoPlusItalic) {
    const struct {
        BOOL bold, italic;
        int index;
    } cases[] = {{FALSE, FALSE, 0}, {FALSE, TRUE, 1}, {TRUE, FALSE, 2}, {TRUE, TRUE, 3}};
    for (const auto& c : cases) {
        EXPECT_EQ(FontStyleIndex(c.bold, c.italic), c.index);
        BOOL bold = -1, italic = -1;
        FontStyleFromIndex(c.index, &bold, &italic);
        EXPECT_EQ(bold, c.bold);
        EXPECT_EQ(italic, c.italic);
    }
    BOOL bold = -1, italic = -1;
    FontStyleFromIndex(-1, &bold, &italic);  // nothing selected: regular
    EXPECT_FALSE(bold);
    EXPECT_FALSE(italic);
}

}  // namespace
