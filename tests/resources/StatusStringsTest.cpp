// The program's string table holds the status texts of the game's judgements
// (59153 + code) exactly as the game core shows them.
#include "GameStateRecord.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

const UINT kStatusTextBase = 59153;

TEST(StatusStrings, ProgramStringTableMatchesTheCore) {
    HMODULE program = LoadLibraryExA("Brevant.exe", nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(program, nullptr);
    int found = 0;
    for (int code = -1; code <= 21; ++code) {
        char text[256] = {};
        int n = code < 0 ? 0 : LoadStringA(program, kStatusTextBase + code, text, sizeof text);
        const char* core = GameStatusText(code);
        if (!core) {
            EXPECT_EQ(n, 0) << "code " << code;
            continue;
        }
        ++found;
        EXPECT_EQ(std::string(text, n), core) << "code " << code;
    }
    EXPECT_EQ(found, 18);
    FreeLibrary(program);
}

}  // namespace
