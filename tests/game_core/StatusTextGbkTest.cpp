// In the Windows build the status texts are GBK bytes.
#include "GameStateRecord.h"

#include <gtest/gtest.h>

namespace {

TEST(StatusTextGbk, TextsAreCodePage936) {
    EXPECT_STREQ(GameStatusText(2), "\xBB\xBB\xB6\xD4\xCA\xD6\xBB\xF7\xC7\xF2");   // 换对手击球
    EXPECT_STREQ(GameStatusText(17), "\xBC\xCC\xD0\xF8\xBB\xF7\xC7\xF2");           // 继续击球
}

}  // namespace
