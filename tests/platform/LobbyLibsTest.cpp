// Loads the stand-in game-kind library and the platform library's registry
// functions as the program does, and checks what they answer.
#include "Hollen.h"
#include "IGameKindInfoHelper.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Checks the game-kind library through its exported factory function, and the registry helpers by
// writing values and reading them back. CreateGameKind fills a Holder with the helper that the
// later calls go through; the helper must be released before the library is unloaded. The registry
// test works in a section of its own under the current user and deletes it at the end. Output
// buffers are often filled with junk first, so that results and terminators must come from the
// call under test.
struct Holder {
    IGameKindInfoHelper* helper = nullptr;
    HMODULE module = nullptr;
};

bool IsGbkText(const char* s) {
    // Non-empty, with at least one double-byte character, and valid as code page 936.
    int n = MultiByteToWideChar(936, MB_ERR_INVALID_CHARS, s, -1, nullptr, 0);
    bool wide = false;
    for (const char* p = s; *p; ++p)
        if (static_cast<unsigned char>(*p) >= 0x81) wide = true;
    // The count includes the terminator, so an empty string gives 1 and invalid text gives 0.
    // "abc" gives 4 but fails for want of a double-byte character.
    return n > 1 && wide;
}

TEST(Lobby, AnsiCodePageIsGbk) { EXPECT_EQ(GetACP(), 936u); }

TEST(Lobby, GameKindLibraryAnswersForKind40) {
    HMODULE lib = LoadLibraryA("Pravik.dll");
    ASSERT_NE(lib, nullptr);
    auto create = reinterpret_cast<CreateGameKindFn>(reinterpret_cast<void*>(GetProcAddress(lib, "CreateGameKind")));
    ASSERT_NE(create, nullptr);

    Holder refused;
    // Version 2 has to be refused, with the holder left without a helper.
    EXPECT_EQ(create(2, &refused), 0);
    EXPECT_EQ(refused.helper, nullptr);

    Holder holder;
    ASSERT_NE(create(kGameKindLibVersion, &holder), 0);
    IGameKindInfoHelper* h = holder.helper;
    ASSERT_NE(h, nullptr);

    GameKindRecord rec;
    std::memset(&rec, 0xCC, sizeof rec);
    EXPECT_NE(h->GetKindInfo(kGameKindPool, &rec, sizeof rec), 0);
    // The terminators are asserted first because the string checks below would otherwise run past
    // the fields.
    ASSERT_NE(std::memchr(rec.title, 0, sizeof rec.title), nullptr);
    ASSERT_NE(std::memchr(rec.folder, 0, sizeof rec.folder), nullptr);
    EXPECT_TRUE(IsGbkText(rec.title)) << rec.title;
    EXPECT_STREQ(rec.folder, "Brevant");
    const char* raw = reinterpret_cast<const char*>(&rec);
    // Pins the record's binary layout: the title starts at byte 12 and the folder at byte 60.
    EXPECT_STREQ(raw + 12, rec.title);
    EXPECT_STREQ(raw + 60, rec.folder);

    EXPECT_EQ(h->GetKindInt(kGameKindPool, 2), 1);

    char text[kGameKindStringSize];
    for (int n = 1; n <= 3; ++n) {
        std::memset(text, 'x', sizeof text);
        EXPECT_NE(h->GetKindString(kGameKindPool, n, text), 0) << n;
        ASSERT_NE(std::memchr(text, 0, sizeof text), nullptr);
        EXPECT_GT(std::strlen(text), 0u) << n;
    }
    EXPECT_TRUE(IsGbkText([&] {
        // Static because the lambda returns a pointer to it, which must outlive the call.
        static char about[kGameKindStringSize];
        h->GetKindString(kGameKindPool, 2, about);
        return about;
    }()));

    struct LevelCase {
        int32_t score;
        const char* level;
    } levels[] = {{-50, "新手"}, {0, "新手"}, {199, "新手"}, {200, "初级"},
                  {800, "中级"}, {2000, "高手"}, {5000, "大师"}, {1 << 30, "大师"}};
    // The score goes into the first four bytes of the statistics. The cases sit on the edges: 199
    // is still 新手 and 200 is already 初级, while a negative score stays in the lowest level.
    for (const LevelCase& c : levels) {
        BYTE stats[20] = {};
        std::memcpy(stats, &c.score, sizeof c.score);
        char out[kLevelNameSize];
        EXPECT_NE(h->GetLevelName(kGameKindPool, stats, out, 0), 0);
        EXPECT_STREQ(out, c.level) << c.score;
    }

    // The helper's code lives in the library, so it is released while the library is still loaded.
    h->Release();
    FreeLibrary(lib);
}

TEST(Lobby, RegistryValuesThroughThePlatformLibrary) {
    const char* section = "BrevantTest";
    ASSERT_TRUE(RegWriteKeyInt(section, nullptr, "Number", 1234));
    // A value other than the one written, so a read that stores nothing cannot pass.
    unsigned long got = 7;
    ASSERT_TRUE(RegReadKeyInt(section, nullptr, "Number", got));
    EXPECT_EQ(got, 1234u);
    // Section names compare case-insensitively.
    got = 7;
    ASSERT_TRUE(RegReadKeyInt("brevanttest", nullptr, "Number", got));
    EXPECT_EQ(got, 1234u);
    // A failed read leaves the caller's value.
    got = 7;
    EXPECT_FALSE(RegReadKeyInt(section, nullptr, "Missing", got));
    EXPECT_EQ(got, 7u);
    EXPECT_FALSE(RegReadKeyInt("NoSuchSection", nullptr, "Number", got));
    EXPECT_EQ(got, 7u);

    HKEY key;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Hollen\\BrevantTest", 0, nullptr, 0,
                              KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // sizeof counts the terminator, so this value is stored complete, unlike "Raw" below with its
    // three bare bytes.
    const char path[] = "C:\\Hollen\\共享";
    RegSetValueExA(key, "Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(path), sizeof path);
    // Stored without a terminating NUL: the read must still end the text.
    const char raw[] = {'a', 'b', 'c'};
    RegSetValueExA(key, "Raw", 0, REG_SZ, reinterpret_cast<const BYTE*>(raw), sizeof raw);
    RegCloseKey(key);

    char buf[260];
    unsigned long size = sizeof buf;
    ASSERT_TRUE(RegReadKeyStr("BREVANTTEST", nullptr, "Path", buf, size));
    EXPECT_STREQ(buf, path);

    std::memset(buf, 'x', sizeof buf);
    size = sizeof buf;
    ASSERT_TRUE(RegReadKeyStr(section, nullptr, "Raw", buf, size));
    EXPECT_STREQ(buf, "abc");

    // Too small a buffer: failure and an empty, terminated string.
    char small[4];
    // Four bytes cannot hold the path, whose "C:\Hollen\" part alone takes ten. The capacity is
    // set anew before each read.
    size = sizeof small;
    EXPECT_FALSE(RegReadKeyStr(section, nullptr, "Path", small, size));
    EXPECT_STREQ(small, "");
    size = sizeof buf;
    // A missing text empties the buffer, whereas a missing number above leaves the caller's
    // variable alone.
    EXPECT_FALSE(RegReadKeyStr(section, nullptr, "Missing", buf, size));
    EXPECT_STREQ(buf, "");

    RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Hollen\\BrevantTest");
}

}  // namespace
