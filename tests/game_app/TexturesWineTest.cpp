// Textures uploaded into a real OpenGL context under Wine.
#include "Textures.h"

#include "BmpFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Gives each test its own small window with a current OpenGL context, so that textures go through
// the real driver and can be read back. SetUp builds window, device context, pixel format and
// rendering context in that order, and TearDown undoes them. The tests upload through the
// functions of Textures.h and compare the pixels that Level0 returns. Level0 reads whatever
// texture is bound, so a test must bind the one it means first.
class GlContext : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSA wc = {};
        // A private device context for the window's lifetime, so the pixel format and the
        // rendering context stay tied to the same one.
        wc.style = CS_OWNDC;
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "TexturesWineTest";
        // The class outlives the test that registers it; in later tests of the same process this
        // call fails and CreateWindowExA finds the existing class.
        RegisterClassA(&wc);
        wnd_ = CreateWindowExA(WS_EX_TOOLWINDOW, "TexturesWineTest", "", WS_POPUP, 0, 0, 64, 64, nullptr, nullptr,
                               wc.hInstance, nullptr);
        ASSERT_NE(wnd_, nullptr);
        dc_ = GetDC(wnd_);
        PIXELFORMATDESCRIPTOR pfd = {};
        pfd.nSize = sizeof pfd;
        pfd.nVersion = 1;
        pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
        pfd.iPixelType = PFD_TYPE_RGBA;
        pfd.cColorBits = 24;
        int format = ChoosePixelFormat(dc_, &pfd);
        ASSERT_NE(format, 0);
        // Must come before wglCreateContext, which needs a device context whose pixel format is
        // already set.
        ASSERT_TRUE(SetPixelFormat(dc_, format, &pfd));
        rc_ = wglCreateContext(dc_);
        ASSERT_NE(rc_, nullptr);
        ASSERT_TRUE(wglMakeCurrent(dc_, rc_));
    }
    void TearDown() override {
        // Also runs when an assertion in SetUp failed, hence the null checks. The context is
        // released before it is deleted, and the window goes last because the device context
        // belongs to it.
        wglMakeCurrent(nullptr, nullptr);
        if (rc_) wglDeleteContext(rc_);
        if (dc_) ReleaseDC(wnd_, dc_);
        if (wnd_) DestroyWindow(wnd_);
    }
    // Level 0 of the bound texture as tightly packed RGB bytes, bottom row first.
    static std::vector<unsigned char> Level0(int& w, int& h) {
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
        std::vector<unsigned char> bytes(static_cast<size_t>(w * h * 3));
        // The default pack alignment of 4 would pad a 9-byte row to 12, so a 3 x 2 image would
        // need 21 bytes and overrun the 18 allocated here.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, bytes.data());
        return bytes;
    }
    HWND wnd_ = nullptr;
    HDC dc_ = nullptr;
    HGLRC rc_ = nullptr;
};

const std::vector<unsigned char> kThreeByTwoRgb = {255, 128, 0, 3, 2, 1, 6, 5, 4, 30, 20, 10, 60, 50, 40, 90, 80, 70};

TEST_F(GlContext, ChannelsUploadBottomRowFirst) {
    std::vector<uint8_t> file = ThreeByTwo24().Bytes();
    CBoundedMatrix r, g, b;
    ASSERT_EQ(DecodeBmpChannels(file.data(), file.size(), r, g, b), BMP_READ_OK);
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    UploadTextureRGB(r, g, b);
    int w = 0, h = 0;
    EXPECT_EQ(Level0(w, h), kThreeByTwoRgb);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);

    // Channels that hold no image of the red one's bounds give a plain white
    // 1 x 1 texture, never a read beyond a channel's storage. Each case starts
    // from the 3 x 2 image, so a texture left as it was shows.
    CBoundedMatrix none, one(0, 0, 0, 0), wide(0, 1, 0, 3);
    const struct {
        const char* what;
        const CBoundedMatrix &red, &green, &blue;
    } cases[] = {
        {"no channel holds an image", none, none, none},
        {"green of other bounds", r, one, b},
        {"blue of other bounds", r, g, wide},
        {"red empty, the others an image", none, g, b},
    };
    for (const auto& c : cases) {
        UploadTextureRGB(r, g, b);
        ASSERT_EQ(Level0(w, h), kThreeByTwoRgb) << c.what;
        UploadTextureRGB(c.red, c.green, c.blue);
        EXPECT_EQ(Level0(w, h), (std::vector<unsigned char>{255, 255, 255})) << c.what;
        EXPECT_EQ(w, 1) << c.what;
        EXPECT_EQ(h, 1) << c.what;
    }
    glDeleteTextures(1, &tex);
}

TEST_F(GlContext, MipmapTextureOfUnpaddedRows) {
    // 2 x 2: rows of 6 bytes, which a 4-byte unpack alignment would skew.
    BmpFixture two;
    two.width = 2;
    two.height = 2;
    // BMP stores blue first: 0, 0, 200 is red and reads back as 200, 0, 0. Each 6-byte row is
    // padded to 8.
    two.pixels = {0, 0, 200, 0, 200, 0, 0, 0,  // bottom: red, green, 2 padding bytes
                  200, 0, 0, 90, 90, 90, 0, 0}; // top: blue, grey
    std::string path = "mipmap_wine_test.bmp";
    std::vector<uint8_t> file = two.Bytes();
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);
    GLuint table[3] = {0, 0, 0};
    LoadMipmapTexture(table, path.c_str(), 1);
    // A null path must leave its slot untouched, so table[2] is still 0 below.
    LoadMipmapTexture(table, nullptr, 2);  // nothing for no path
    std::remove(path.c_str());
    ASSERT_NE(table[1], 0u);
    EXPECT_EQ(table[2], 0u);
    glBindTexture(GL_TEXTURE_2D, table[1]);
    int w = 0, h = 0;
    EXPECT_EQ(Level0(w, h), (std::vector<unsigned char>{200, 0, 0, 0, 200, 0, 0, 0, 200, 90, 90, 90}));
    GLint minFilter = 0, levels = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    EXPECT_EQ(minFilter, GL_LINEAR_MIPMAP_NEAREST);
    // The width of level 1, not a count: halving 2 gives 1, while a level that was never defined
    // would report 0.
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &levels);
    EXPECT_EQ(levels, 1);  // the 1 x 1 level of the chain
}

TEST_F(GlContext, OverlayTexturesOfTheLobby) {
    ASSERT_EQ(LoadTextures(), 1);
    for (int i = 0; i < kOverlayTextureCount; ++i) EXPECT_NE(g_overlayTextures[i], 0u) << kOverlayFiles[i];
    glBindTexture(GL_TEXTURE_2D, g_overlayTextures[OVERLAY_POWER_BAR]);
    int w = 0, h = 0;
    std::vector<unsigned char> bar = Level0(w, h);
    EXPECT_EQ(w, 256);
    EXPECT_EQ(h, 64);
    // The top row (t = 1) is the bar: green on the left, red on the right.
    const unsigned char* top = &bar[static_cast<size_t>((h - 1) * w * 3)];
    // Looks one pixel in from each edge: green at byte 4 against red at 3, then red at byte 762
    // against green at 763.
    EXPECT_GT(top[3 + 1], top[3]);
    EXPECT_GT(top[(w - 2) * 3], top[(w - 2) * 3 + 1]);
    AUX_RGBImageRec* image = LoadOverlayImage("startu.bmp");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->sizeX, 64);
    // The caller owns the returned image and has to free it.
    FreeImage(image);
    EXPECT_EQ(LoadOverlayImage("no-such.bmp"), nullptr);
    EXPECT_EQ(LoadOverlayImage(nullptr), nullptr);
}

}  // namespace
