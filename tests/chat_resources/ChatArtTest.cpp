// Chat.dll's bitmaps and icon in res/chat/art are the generator's output,
// and they are what the windows expect of them.
#include "ChatArt.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>

namespace {

std::vector<unsigned char> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ChatArt, TheCommittedFilesAreTheGeneratorsOutput) {
    for (const ChatArtFile& f : DrawChatArt())
        EXPECT_TRUE(ReadFile(std::string(CHAT_ART_DIR) + "/" + f.name) == f.bytes)
            << f.name << " differs: run build/native/tools/brevant-chat-art res/chat/art";
}

TEST(ChatArt, EveryBitmapTheWindowsLoadIsThere) {
    std::set<std::string> names;
    for (const ChatArtFile& f : DrawChatArt()) names.insert(f.name);
    for (int id : {289, 292, 316})
        EXPECT_TRUE(names.count(std::to_string(id) + ".bmp")) << id;
    for (int id = 319; id <= 355; ++id) {
        if (id == 352) continue;  // no window uses 352
        EXPECT_TRUE(names.count(std::to_string(id) + ".bmp")) << id;
    }
    EXPECT_TRUE(names.count("chat.ico"));
}

TEST(ChatArt, TheBackgroundTileIsTwelveSquareOfOneColour) {
    for (const ChatArtFile& f : DrawChatArt()) {
        if (f.name != "289.bmp") continue;
        ASSERT_EQ(f.bytes.size(), 54u + 12 * 36);  // 12 rows of 36 bytes, no padding
        EXPECT_EQ(f.bytes[18], 12);
        EXPECT_EQ(f.bytes[22], 12);
        EXPECT_EQ(f.bytes[28], 24);
        for (size_t i = 54; i < f.bytes.size(); i += 3) {
            ASSERT_EQ(f.bytes[i], 239);  // blue, green, red of RGB(223, 224, 239)
            ASSERT_EQ(f.bytes[i + 1], 224);
            ASSERT_EQ(f.bytes[i + 2], 223);
        }
    }
}

}  // namespace
