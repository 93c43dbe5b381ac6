// One frame of the whole scene in a real OpenGL context under Wine: the
// racked balls show their colours where the rack put them, and in the aiming
// state the cue lies behind the cue ball.
#include "SceneWindow.h"

#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include "Camera.h"
#include "GameGlobals.h"
#include "GlWin32.h"
#include "Textures.h"

namespace {

const int kWidth = 850, kHeight = 740;
const DWORD kRackSeed = 12345;

struct Rgb {
    double r, g, b;
};

double Distance(Rgb a, Rgb b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

// How far `p` is from `c` lit by some amount.
double LitDistance(Rgb p, Rgb c) {
    double cc = c.r * c.r + c.g * c.g + c.b * c.b;
    double k = cc > 0 ? (p.r * c.r + p.g * c.g + p.b * c.b) / cc : 1.0;
    k = std::max(0.5, std::min(1.4, k));
    return Distance(p, Rgb{k * c.r, k * c.g, k * c.b});
}

// The most common colour of a ball's texture on the row where its top
// view shows the band of a striped ball.
Rgb BallColour(int number) {
    char name[16];
    wsprintfA(name, "%d.bmp", number);
    AUX_RGBImageRec* image = LoadOverlayImage(name);
    if (!image)
        return Rgb{-1000, -1000, -1000};
    int row = image->sizeY / 2;
    std::map<long, int> counts;
    for (int x = 0; x < image->sizeX; ++x) {
        const unsigned char* p = image->data + 3 * (row * image->sizeX + x);
        ++counts[(long(p[0]) << 16) | (long(p[1]) << 8) | p[2]];
    }
    long best = 0;
    int most = 0;
    for (const auto& c : counts)
        if (c.second > most) {
            most = c.second;
            best = c.first;
        }
    FreeImage(image);
    return Rgb{double(best >> 16), double((best >> 8) & 255), double(best & 255)};
}

class SceneFrame : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_window = new CSceneWindow;
        std::string error;
        if (!s_window->Create(kWidth, kHeight, &error)) {
            s_error = error;
            return;
        }
        s_window->m_table.RackBalls(kRackSeed);
        g_camera.GoToPreset(kCameraTopView);
        s_window->SettleCamera();
        g_gameState = GS_AIMING;
        ::SceneFrame frame;
        frame.cuePullX = 0;
        frame.cuePullY = 20.0f / 1.8f;   // power 20 at angle 0
        s_window->DrawFrame(frame);
        s_pixels.resize(size_t(kWidth) * kHeight * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, s_pixels.data());
        // The matrices of the 3-D part, for projecting table points.
        g_camera.Apply(g_gl);
        glGetDoublev(GL_MODELVIEW_MATRIX, s_modelview);
        glGetDoublev(GL_PROJECTION_MATRIX, s_projection);
        glGetIntegerv(GL_VIEWPORT, s_viewport);
        s_pullY = frame.cuePullY;
        // SCENE_FRAME_PPM=file keeps the frame for a look.
        if (const char* keep = std::getenv("SCENE_FRAME_PPM")) {
            if (FILE* f = std::fopen(keep, "wb")) {
                std::fprintf(f, "P6 %d %d 255\n", kWidth, kHeight);
                for (int row = kHeight - 1; row >= 0; --row)
                    std::fwrite(&s_pixels[size_t(row) * kWidth * 3], 1, size_t(kWidth) * 3, f);
                std::fclose(f);
            }
        }
    }
    static void TearDownTestSuite() {
        delete s_window;
        s_window = nullptr;
    }
    void SetUp() override {
        if (!s_error.empty())
            FAIL() << s_error;
    }

    // The pixel where table point (x, y, z) is drawn; false off the view.
    static bool PixelAt(double x, double y, double z, Rgb* out) {
        double wx, wy, wz;
        if (!gluProject(x, y, z, s_modelview, s_projection, s_viewport, &wx, &wy, &wz))
            return false;
        int px = int(std::lround(wx)), py = int(std::lround(wy));
        if (px < 0 || py < 0 || px >= kWidth || py >= kHeight)
            return false;
        const unsigned char* p = &s_pixels[3 * (size_t(py) * kWidth + px)];
        *out = Rgb{double(p[0]), double(p[1]), double(p[2])};
        return true;
    }

    static CSceneWindow* s_window;
    static std::string s_error;
    static std::vector<unsigned char> s_pixels;
    static double s_modelview[16], s_projection[16];
    static GLint s_viewport[4];
    static float s_pullY;
};
CSceneWindow* SceneFrame::s_window = nullptr;
std::string SceneFrame::s_error;
std::vector<unsigned char> SceneFrame::s_pixels;
double SceneFrame::s_modelview[16], SceneFrame::s_projection[16];
GLint SceneFrame::s_viewport[4];
float SceneFrame::s_pullY = 0;

TEST_F(SceneFrame, EachBallShowsItsColourWhereTheRackPutIt) {
    std::vector<Rgb> palette;
    for (int i = 0; i < 16; ++i)
        palette.push_back(BallColour(i));
    Rgb cloth;
    ASSERT_TRUE(PixelAt(0, -30, -3.75, &cloth));
    EXPECT_GT(cloth.g, cloth.r + 30) << "the cloth is green";

    for (int i = 0; i < 16; ++i) {
        const CBall& ball = s_window->m_table.BallObjects()[i];
        ASSERT_NE(ball.GetX(), kOffTableX) << "ball " << i << " was racked";
        // Samples over the ball's disc as the camera sees it from above.
        int own = 0, samples = 0;
        for (double r = 0.15; r < 0.9; r += 0.15) {
            for (int a = 0; a < 16; ++a) {
                double ang = a * 3.14159265358979 / 8;
                Rgb p;
                if (!PixelAt(ball.GetRenderX() + 3.75 * r * std::cos(ang), ball.GetRenderY() + 3.75 * r * std::sin(ang),
                             3.75 * std::sqrt(1 - r * r), &p))
                    continue;
                ++samples;
                // Nearest of the balls' colours, lit; this ball's when it is
                // as near as the best (balls share colours).
                double best = 1e9;
                for (const Rgb& c : palette)
                    best = std::min(best, LitDistance(p, c));
                if (LitDistance(p, palette[i]) <= best + 1e-9 && LitDistance(p, palette[i]) < 60)
                    ++own;
            }
        }
        ASSERT_GT(samples, 50) << "ball " << i;
        // A striped ball may face up with its white cap; its band still
        // covers the rim.
        EXPECT_GE(own * 100 / samples, 15) << "ball " << i << " at (" << ball.GetRenderX() << ", "
                                           << ball.GetRenderY() << "): " << own << " of " << samples;
    }
}

TEST_F(SceneFrame, TheCueLiesBehindTheCueBallWhileAiming) {
    const CBall& cue = s_window->m_table.BallObjects()[0];
    const double x = cue.GetRenderX(), y = cue.GetRenderY();
    const double tilt = 10.0 * 3.14159265358979 / 180.0;
    int shaft = 0, samples = 0;
    // Along the cue from past the tip to well before the rail; the model is
    // scaled by 0.7 and tilted 10 degrees up.
    for (double d = 10; d < 70; d += 5) {
        double along = 0.7 * d;
        double py = y + s_pullY + along * std::cos(tilt), pz = 1 + along * std::sin(tilt);
        if (py > 60)
            break;
        Rgb p;
        if (!PixelAt(x, py, pz, &p))
            continue;
        ++samples;
        if (p.r > 150 && p.r > p.g && p.g > p.b)
            ++shaft;
    }
    ASSERT_GT(samples, 5);
    EXPECT_GE(shaft, samples - 1) << shaft << " of " << samples << " points show the light shaft";
    // Nothing of it in front of the ball.
    Rgb front;
    ASSERT_TRUE(PixelAt(x, y - 20, -3.75, &front));
    EXPECT_GT(front.g, front.r + 30) << "cloth in front of the cue ball";
}

}  // namespace
