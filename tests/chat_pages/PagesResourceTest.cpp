// Chat.dll holds the five pages as HTML resources of the Chinese (PRC)
// language under the names the browser's res: addresses ask for, byte for byte
// the files the page tests run.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(PagesResource, EveryPageIsInChatDll) {
    HMODULE chat = LoadLibraryA("Chat.dll");
    ASSERT_NE(chat, nullptr);
    const WORD chinese = MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED);
    ASSERT_EQ(chinese, 2052);
    const char* const pages[] = {"chat.htm", "chatmsg.htm", "systemmsg.htm", "edit.htm", "editmsg.htm"};
    for (const char* page : pages) {
        // Resource names are found whatever their case, as res: addresses are.
        HRSRC found = FindResourceExA(chat, MAKEINTRESOURCEA(23), page, chinese);
        ASSERT_NE(found, nullptr) << page;
        std::string upper(page);
        for (char& c : upper) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(FindResourceExA(chat, MAKEINTRESOURCEA(23), upper.c_str(), chinese), found);
        HGLOBAL data = LoadResource(chat, found);
        ASSERT_NE(data, nullptr);
        std::string bytes(static_cast<const char*>(LockResource(data)), SizeofResource(chat, found));
        std::string file = ReadFile(std::string(CHAT_PAGES_DIR) + "/" + page);
        ASSERT_FALSE(file.empty()) << std::string(CHAT_PAGES_DIR) << "/" << page;
        EXPECT_EQ(bytes, file) << page;
    }
    FreeLibrary(chat);
}

}  // namespace
