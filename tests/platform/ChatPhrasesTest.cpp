// The chat data the data set writes into the game's folder: the action
// commands the README lists, and ready-made phrases that fit the side
// panel's phrase field.
#include "ChatPhrases.h"
#include "EmotionTable.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

TEST(ChatPhrases, TheActionTableHoldsTheReadmesCommands) {
    std::string text = ActionTableText();
    CEmotionTable table;
    table.Parse(text.data(), text.size());
    EXPECT_EQ(table.CommandList(), "/smile /laugh /wave /bow /clap /cheer /thanks /sorry /hug /cry /bye /help");
    for (const char* c : {"/smile", "/laugh", "/wave", "/bow", "/clap", "/cheer", "/thanks", "/sorry", "/hug",
                          "/cry", "/bye"}) {
        const EmotionEntry* e = table.Find(c, std::string(c).size());
        ASSERT_NE(e, nullptr) << c;
        EXPECT_FALSE(e->local) << c;
        EXPECT_NE(e->alone.find("%n"), std::string::npos) << c;
        EXPECT_NE(e->atOther.find("%t"), std::string::npos) << c;
    }
    EXPECT_TRUE(table.Find("/help", 5)->local);
}

TEST(ChatPhrases, FilesAreGbkAndPhrasesFitTheirField) {
    std::string folder = testing::TempDir();
    ASSERT_TRUE(WriteChatPhrases(folder));
    std::string actions = ReadAll(folder + "/" + kEmotionFileName);
    CEmotionTable table;
    table.Parse(actions.data(), actions.size());
    EXPECT_EQ(table.Count(), 12u);
    // GBK: "微笑" is CE A2 D0 A6.
    EXPECT_NE(actions.find("\xCE\xA2\xD0\xA6"), std::string::npos);
    std::istringstream phrases(ReadAll(folder + "/phrase.txt"));
    std::string line;
    int n = 0;
    while (std::getline(phrases, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        EXPECT_FALSE(line.empty());
        EXPECT_LE(line.size(), 40u) << line;
        ++n;
    }
    EXPECT_EQ(n, 5);
    // The help document the game kind names ("help.htm") declares its code page.
    std::string help = ReadAll(folder + "/help.htm");
    EXPECT_NE(help.find("charset=gb2312"), std::string::npos);
}

}  // namespace
