/*
 * Checks where LogPrintf sends a formatted line and how over-long text is cut: one trace to the
 * sink in g_log, or the debugger output when g_log is null. CChatTestEnv records both, so each
 * LogPrintf test builds one first.
 */
#include "ChatFakes.h"
#include "ChatGlobals.h"

#include <gtest/gtest.h>

#include <string>

TEST(LogPrintf, GoesToTheSinkAsABlueNinePointTrace) {
    CChatTestEnv env;
    LogPrintf("CleanIpRecord Warning -- not enough records,nRecordCount = %d", 12);
    ASSERT_EQ(env.log.traces.size(), 1u);
    EXPECT_EQ(env.log.traces[0].text, "CleanIpRecord Warning -- not enough records,nRecordCount = 12");
    EXPECT_EQ(env.log.traces[0].colour, 0xFF0000u);
    EXPECT_EQ(env.log.traces[0].pointSize, 9);
    EXPECT_EQ(env.log.traces[0].reserved, 0);
    EXPECT_TRUE(env.debug.writes.empty());
}

TEST(LogPrintf, LongLinesAreCutTo2047) {
    CChatTestEnv env;
    std::string text(3000, 'x');
    LogPrintf("%s", text.c_str());
    ASSERT_EQ(env.log.traces.size(), 1u);
    EXPECT_EQ(env.log.traces[0].text, std::string(2047, 'x'));
}

TEST(LogPrintf, WithoutSinkWritesTheDebuggerOutputWithALineEnd) {
    CChatTestEnv env;
    g_log = nullptr;
    LogPrintf("n=%d", 3);
    EXPECT_EQ(env.debug.writes, (std::vector<std::string>{"n=3", "\r\n"}));
}

TEST(ChatDataDir, CutTo259) {
    std::string dir(300, 'd');
    SetChatDataDir(dir.c_str());
    EXPECT_EQ(std::string(g_dataDir), std::string(259, 'd'));
    // g_dataDir is global, so the 259-character path would otherwise outlast this test.
    SetChatDataDir("");
}
