// The shared folder as the program reads it, under a registry of the test's
// own: the current user's registry is redirected to a scratch key for this
// process, so the prefix's lobby set-up (which other tests read) is untouched.
#include "SharedFolder.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

class ScratchUserRegistry : public ::testing::Test {
protected:
    void SetUp() override {
        scratch_ = "Software\\BrevantTest\\SharedFolder" + std::to_string(GetCurrentProcessId());
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, scratch_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                  &root_, nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegOverridePredefKey(HKEY_CURRENT_USER, root_), ERROR_SUCCESS);
    }
    void TearDown() override {
        RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
        RegCloseKey(root_);
        RegDeleteTreeA(HKEY_CURRENT_USER, scratch_.c_str());
        RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\BrevantTest");  // only when no other test's key is left
    }
    // Writes the lobby's value "Path" (through the redirected current user).
    static void SetPath(const void* data, DWORD bytes, DWORD type = REG_SZ) {
        HKEY key;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Hollen\\Share", 0, nullptr, 0, KEY_ALL_ACCESS,
                                  nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        EXPECT_EQ(RegSetValueExA(key, "Path", 0, type, static_cast<const BYTE*>(data), bytes), ERROR_SUCCESS);
        RegCloseKey(key);
    }
    static void SetPath(const std::string& path) { SetPath(path.c_str(), static_cast<DWORD>(path.size() + 1)); }
    static void DeletePath() { RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Hollen"); }

    std::string scratch_;
    HKEY root_ = nullptr;
};

TEST_F(ScratchUserRegistry, ReadTakesWhatFitsTheBufferAndRefusesTheRest) {
    // 260 bytes of buffer: 259 characters and the terminator.
    const std::string longest = "C:\\" + std::string(256, 'a');
    char folder[kSharedFolderSize];

    SetPath(longest);
    ASSERT_TRUE(ReadSharedFolder(folder));
    EXPECT_EQ(std::string(folder), longest);

    SetPath(longest + "b");
    EXPECT_FALSE(ReadSharedFolder(folder));
    EXPECT_STREQ(folder, "");

    const DWORD number = 7;
    SetPath(&number, sizeof number, REG_DWORD);
    EXPECT_FALSE(ReadSharedFolder(folder));
    EXPECT_STREQ(folder, "");

    DeletePath();
    EXPECT_FALSE(ReadSharedFolder(folder));
    EXPECT_STREQ(folder, "");
}

TEST_F(ScratchUserRegistry, FolderIsReadOnceAndKept) {
    SetPath("C:\\Lobby");
    const char* first = SharedFolder();
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first, "C:\\Lobby");

    // Later changes, even removing the value, do not reach the running program.
    SetPath("D:\\Elsewhere");
    EXPECT_EQ(SharedFolder(), first);
    EXPECT_STREQ(SharedFolder(), "C:\\Lobby");
    DeletePath();
    EXPECT_STREQ(SharedFolder(), "C:\\Lobby");
}

}  // namespace
