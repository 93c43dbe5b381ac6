// The platform library's CGetEmotion and CImage through our Hollen.dll:
// action lines, local messages and plain text from the phrase file of a game
// folder, and bitmaps drawn with white transparent or tiled, read back from
// a memory DC.
#include "CDC.h"
#include "Hollen.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Draws a small resource bitmap through CImage into a memory DC and checks pixels against a table,
// then runs CGetEmotion over lines of text and checks the converted text, the return value and the
// local-message flag. MemoryDC is the drawing target and reads pixels back, while Convert makes
// one conversion with a fresh CGetEmotion. The emotion tests depend on two things outside the
// objects: the shared folder's path in the registry, which must already be set, and the process's
// current directory, which InFolder switches and restores.
const UINT kPatternBitmap = 300;
const COLORREF kBackground = RGB(10, 20, 30);
// The pattern's pixels, top row first; white is drawn transparent.
const COLORREF kPattern[2][4] = {{RGB(255, 255, 255), RGB(200, 0, 0), RGB(255, 255, 255), RGB(0, 0, 200)},
                                 {RGB(0, 150, 0), RGB(255, 255, 255), RGB(0, 0, 0), RGB(255, 255, 255)}};

// A 32-bit memory DC of 8 x 6 pixels filled with the background colour.
class MemoryDC {
public:
    MemoryDC() {
        BITMAPINFO bi = {};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = kWidth;
        // A negative height makes the bitmap top-down, so row y starts at m_bits[y * kWidth]. Rows
        // need no padding because each pixel is a full DWORD.
        bi.bmiHeader.biHeight = -kHeight;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        m_dc.Attach(CreateCompatibleDC(nullptr));
        m_bitmap = CreateDIBSection(m_dc, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_bits), nullptr, 0);
        m_old = SelectObject(m_dc, m_bitmap);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) SetPixelV(m_dc, x, y, kBackground);
    }
    ~MemoryDC() {
        // The bitmap has to be out of the DC before it can be deleted. Detach then takes the
        // handle from m_dc, so the member no longer holds it when it is destroyed.
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc.Detach());
    }
    CDC* dc() { return &m_dc; }
    COLORREF At(int x, int y) {
        // GDI may still hold batched drawing calls; without the flush, reading the bitmap's memory
        // directly could show old pixels.
        GdiFlush();
        DWORD p = m_bits[y * kWidth + x];
        // The DIB keeps red in the high byte and COLORREF keeps it in the low one: RGB(200, 0, 0)
        // is 0x00C80000 in memory and has to come back as 0x000000C8.
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
    static const int kWidth = 8, kHeight = 6;

private:
    CDC m_dc;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
    DWORD* m_bits = nullptr;
};

TEST(HollenImage, TransDrawLeavesWhiteOut) {
    CImage image;
    ASSERT_EQ(image.LoadBitmapA(kPatternBitmap, GetModuleHandleA(nullptr)), 1);
    MemoryDC mem;
    image.TransDraw(mem.dc(), RGB(255, 255, 255), 2, 1, 0, 0, 0, 0);
    for (int y = 0; y < MemoryDC::kHeight; ++y) {
        for (int x = 0; x < MemoryDC::kWidth; ++x) {
            // The 4 x 2 pattern at (2, 1) covers x 2 to 5 and y 1 to 2, so pixel (3, 1) is
            // kPattern[0][1]. The zero arguments still have to give the whole bitmap.
            bool inside = x >= 2 && x < 6 && y >= 1 && y < 3;
            COLORREF want = inside ? kPattern[y - 1][x - 2] : kBackground;
            if (want == RGB(255, 255, 255)) want = kBackground;
            EXPECT_EQ(mem.At(x, y), want) << x << "," << y;
        }
    }
}

TEST(HollenImage, TitleDrawImageTilesTheRectangle) {
    CImage image;
    ASSERT_EQ(image.LoadBitmapA(kPatternBitmap, GetModuleHandleA(nullptr)), 1);
    MemoryDC mem;
    // 7 x 5 from (1, 0): whole tiles and cut ones at the right and bottom.
    image.TitleDrawImage(mem.dc(), 1, 0, 7, 5);
    for (int y = 0; y < MemoryDC::kHeight; ++y) {
        for (int x = 0; x < MemoryDC::kWidth; ++x) {
            bool inside = x >= 1 && y < 5;
            // Seven columns are one tile and three columns of the next, and five rows are two
            // tiles and one row: (6, 4) is kPattern[0][1]. White is expected as white here, unlike
            // in TransDraw.
            COLORREF want = inside ? kPattern[y % 2][(x - 1) % 4] : kBackground;
            EXPECT_EQ(mem.At(x, y), want) << x << "," << y;
        }
    }
}

TEST(HollenImage, AMissingBitmapDrawsNothing) {
    CImage image;
    EXPECT_EQ(image.LoadBitmapA(999, GetModuleHandleA(nullptr)), 0);
    MemoryDC mem;
    image.TransDraw(mem.dc(), RGB(255, 255, 255), 0, 0, 0, 0, 0, 0);
    image.TitleDrawImage(mem.dc(), 0, 0, 8, 6);
    // A null DC has to be tolerated as well, here on an image whose load failed.
    image.TransDraw(nullptr, RGB(255, 255, 255), 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(mem.At(0, 0), kBackground);
    EXPECT_EQ(mem.At(7, 5), kBackground);
}

std::string SharedFolder() {
    char share[MAX_PATH] = {};
    unsigned long size = sizeof share;
    // A failed read gives an empty string, which the tests take as "not set up".
    return RegReadKeyStr("Share", nullptr, "Path", share, size) ? share : "";
}

struct Line {
    int shown;
    std::string text;
    int local;
};

Line Convert(const char* me, const char* speaker, const char* text) {
    CGetEmotion emotion;
    emotion.SetMyName(me);
    char out[4096];
    // Filled with non-zero bytes so that the terminator has to come from GetEmotion; a zeroed
    // buffer would hide its absence.
    std::memset(out, 'x', sizeof out);
    Line line;
    line.shown = emotion.GetEmotion(speaker, text, out);
    line.text = out;
    line.local = emotion.IsLocalMessage();
    return line;
}

// The current directory for the time of a test, put back afterwards.
class InFolder {
public:
    // The old directory is saved before the change, so the destructor can restore it even when the
    // change fails. Callers check ok() before relying on the folder.
    explicit InFolder(const std::string& folder) {
        GetCurrentDirectoryA(sizeof m_saved, m_saved);
        m_ok = SetCurrentDirectoryA(folder.c_str()) != 0;
    }
    ~InFolder() { SetCurrentDirectoryA(m_saved); }
    bool ok() const { return m_ok; }

private:
    char m_saved[MAX_PATH] = {};
    bool m_ok;
};

const char kUnknownSmile[] = "没有“/smile”这个动作，输入 /help 查看可用的动作。";

TEST(HollenEmotion, ConvertsWithThePhraseFileOfTheGameFolder) {
    std::string share = SharedFolder();
    ASSERT_FALSE(share.empty()) << "the lobby's shared folder is set up by scripts/lobby";
    // The process id keeps runs at the same time out of each other's folder.
    std::string game = share + "\\emotion-test-" + std::to_string(GetCurrentProcessId());
    ASSERT_TRUE(CreateDirectoryA(game.c_str(), nullptr));
    FILE* f = std::fopen((game + "\\actions.txt").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // Fields are separated by tabs. In the cases below %n becomes the speaker, %t the target and
    // %l the list of action names; the first phrase serves "/smile" alone and the second one with
    // a target.
    std::fputs("/smile\taction\t%n微笑着。\t%n对%t微笑。\t%n对着镜子微笑。\r\n/help\tlocal\t可用的动作：%l\r\n", f);
    std::fclose(f);
    {
        // The block ends before the clean-up because a process's current directory cannot be
        // removed.
        InFolder in(game);
        ASSERT_TRUE(in.ok());
        struct Case {
            const char* speaker;
            const char* text;
            Line want;
        } cases[] = {
            {"张三", "/smile", {1, "张三微笑着。", 0}},
            {"张三", "/Smile 王五", {1, "张三对王五微笑。", 0}},
            {"张三", "/smile 李四", {1, "张三对你微笑。", 0}},
            {"李四", "/help", {1, "可用的动作：/smile /help", 1}},
            {"李四", "/nosuch", {1, "没有“/nosuch”这个动作，输入 /help 查看可用的动作。", 1}},
            {"张三", "大家好 /smile", {1, "大家好 /smile", 0}},
            {"张三", "/", {1, "/", 0}},
        };
        // The reader is always 李四, so a target of that name becomes 你. "/Smile" shows that case is
        // ignored, and a slash later in the line or on its own stays plain text.
        for (const Case& c : cases) {
            Line got = Convert("李四", c.speaker, c.text);
            EXPECT_EQ(got.shown, c.want.shown) << c.text;
            EXPECT_EQ(got.text, c.want.text) << c.text;
            EXPECT_EQ(got.local, c.want.local) << c.text;
        }
        // A local message's flag does not stay for the next conversion.
        CGetEmotion emotion;
        char out[4096];
        emotion.GetEmotion("李四", "/help", out);
        EXPECT_EQ(emotion.IsLocalMessage(), 1);
        emotion.GetEmotion("李四", "hello", out);
        EXPECT_EQ(emotion.IsLocalMessage(), 0);
        EXPECT_EQ(emotion.GetEmotion("李四", nullptr, out), 0);
        EXPECT_EQ(emotion.GetEmotion("李四", "/help", nullptr), 0);
    }
    // A folder that is no game folder of the shared folder has no phrases.
    std::string deeper = game + "\\deeper";
    ASSERT_TRUE(CreateDirectoryA(deeper.c_str(), nullptr));
    // The same phrase file is copied here, so only the folder's place can explain why "/smile" is
    // unknown.
    CopyFileA((game + "\\actions.txt").c_str(), (deeper + "\\actions.txt").c_str(), FALSE);
    for (const std::string& elsewhere : {deeper, testing::TempDir()}) {
        InFolder in(elsewhere);
        ASSERT_TRUE(in.ok()) << elsewhere;
        Line got = Convert("李四", "张三", "/smile");
        EXPECT_EQ(got.text, kUnknownSmile) << elsewhere;
        EXPECT_EQ(got.local, 1);
        EXPECT_EQ(Convert("李四", "张三", "你好").text, "你好");
    }
    // Files go before their folder and the inner folder before the outer, since RemoveDirectoryA
    // only removes empty ones.
    DeleteFileA((deeper + "\\actions.txt").c_str());
    RemoveDirectoryA(deeper.c_str());
    DeleteFileA((game + "\\actions.txt").c_str());
    RemoveDirectoryA(game.c_str());
}

TEST(HollenEmotion, TheLobbysGameFolderHasThePhrases) {
    std::string share = SharedFolder();
    ASSERT_FALSE(share.empty());
    InFolder in(share + "\\Brevant");
    ASSERT_TRUE(in.ok()) << "scripts/lobby makes the game folder";
    Line smile = Convert("李四", "张三", "/smile 李四");
    EXPECT_EQ(smile.local, 0);
    // Only parts of the line are checked, so the lobby's phrases may be reworded as long as they
    // name the speaker and address the reader as 你.
    EXPECT_NE(smile.text, kUnknownSmile);
    EXPECT_NE(smile.text.find("张三"), std::string::npos) << smile.text;
    EXPECT_NE(smile.text.find("你"), std::string::npos) << smile.text;
    Line help = Convert("李四", "李四", "/help");
    EXPECT_EQ(help.local, 1);
    EXPECT_NE(help.text.find("/smile"), std::string::npos) << help.text;
}

}  // namespace
