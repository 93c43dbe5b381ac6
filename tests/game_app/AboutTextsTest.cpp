/*
 * Checks the texts shown for the about dialog and its menu item, and which command id opens the
 * dialog.
 */
#include "AboutTexts.h"

#include <gtest/gtest.h>

namespace {

TEST(AboutTexts, Texts) {
    EXPECT_EQ(AboutVersionText(), "1.0");
    EXPECT_EQ(AboutDateText("Dec 19 2026"), "发布日期 Dec 19 2026");
    EXPECT_EQ(AboutMenuItemText("三维台球"), "关于：三维台球");
    // An empty title still gives an item: the fixed part alone.
    EXPECT_EQ(AboutMenuItemText(""), "关于：");
    EXPECT_EQ(AboutMenuItemText(nullptr), "关于：");
    std::string longTitle(300, 'x');
    EXPECT_EQ(AboutMenuItemText(longTitle.c_str()), "关于：" + longTitle);
}

TEST(AboutTexts, OnlyTheBareCommandOpensTheDialog) {
    EXPECT_TRUE(IsAboutCommand(106));
    // Ids are compared whole: 106 with an extra high bit set is a different command, not 106 with
    // flags.
    for (unsigned id : {107u, 106u | 0x1000u, 106u | 0x80000000u, 0xF060u, 0u}) EXPECT_FALSE(IsAboutCommand(id)) << id;
}

}  // namespace
