// The rising status line and the game's notices.
#include "StatusText.h"

#include <gtest/gtest.h>

#include <string>

#include "AnsiToWide.h"
#include "RecordingGl.h"

namespace {

TEST(StatusText, NoticesStandNearTheMiddleByTheirLength) {
    // Each character counts as 2.2 units in a view 100 wide, so the text starts 1.1 units per
    // character left of 50. Ten characters give 39 and 45 give 0.5; 46 would give -0.6, which is
    // held at 0.
    const struct {
        std::string text;
        float x;
    } cases[] = {
        {"0123456789", 39.0f},
        {std::string(45, 'a'), 50.0f - 45 * 1.1f},
        {std::string(46, 'a'), 0.0f},   // wider than the view: from the left edge
        {std::string(200, 'a'), 0.0f},
        {"", 50.0f},
    };
    for (const auto& c : cases) {
        // A value other than 0, so that the check below proves the notice restarts the count its
        // delay is measured by.
        g_statusTicks = 7;
        ShowStatusMessage(c.text.c_str());
        EXPECT_NEAR(g_statusText.m_x, c.x, 1e-4) << c.text.size();
        EXPECT_EQ(g_statusText.m_y, 38.0f);
        EXPECT_EQ(g_statusText.m_size, 50);
        EXPECT_EQ(g_statusText.m_delay, 3);
        EXPECT_EQ(g_statusText.m_visible, 1);
        EXPECT_EQ(g_statusTicks, 0);
        EXPECT_EQ(g_statusText.m_text.size(), c.text.size());
    }
    g_statusText.m_x = 12;
    ShowStatusMessage(nullptr);
    EXPECT_EQ(g_statusText.m_x, 12.0f) << "a missing text changes nothing";
}

TEST(StatusText, WaitsItsDelayThenRisesAndVanishesPastTheTop) {
    CStatusText s;
    s.Set(10, 98, "hi", 40, 3);
    // Advance compares the global tick count with the line's delay of 3, so ticks 0, 1 and 2 leave
    // it in place.
    for (int tick = 0; tick < 3; ++tick) {
        g_statusTicks = tick;
        s.Advance();
        EXPECT_EQ(s.m_y, 98.0f) << tick;
    }
    // The count stays at 3 from here on: once the delay is reached, each call moves the line up by
    // one.
    g_statusTicks = 3;
    s.Advance();
    EXPECT_EQ(s.m_y, 99.0f);
    s.Advance();
    EXPECT_EQ(s.m_visible, 1) << "at 100 it still shows";
    s.Advance();
    EXPECT_EQ(s.m_visible, 0);
    EXPECT_EQ(s.m_y, 101.0f);
    s.Advance();
    EXPECT_EQ(s.m_y, 101.0f) << "a hidden line stays where it is";
}

TEST(StatusText, DrawsInItsOwnFrameOnlyWhenThereIsText) {
    RecordingGl gl;
    RecordingFont font(gl);
    CStatusText s;
    s.Draw(gl, font);
    EXPECT_TRUE(gl.calls.empty());
    s.Set(39, 38, "", 50, 3);
    s.Draw(gl, font);
    EXPECT_TRUE(gl.calls.empty()) << "empty text";
    s.Set(39, 38, "Go", 50, 3);
    // Replaces the 50 given to Set, which is why FaceSize is expected with 36.
    s.SetSize(36);
    s.Draw(gl, font);
    // The order matters: OpenGL takes the raster position's colour from the current colour, so
    // Color3f comes before RasterPos2f. Each push is undone in the matrix mode it was made in, one
    // under 5889 and two under 5888, and mode 5888 is left current.
    const std::vector<std::string> want = {
        "MatrixMode(5889)", "PushMatrix()", "LoadIdentity()", "Ortho2D(0,100,0,80)", "MatrixMode(5888)",
        "PushMatrix()", "LoadIdentity()", "PushMatrix()", "Disable(3553)", "Color3f(1,1,1)", "FaceSize(36,72)",
        "RasterPos2f(39,38)", "RenderW(Go)", "PopMatrix()", "PopMatrix()", "MatrixMode(5889)", "PopMatrix()",
        "MatrixMode(5888)",
    };
    EXPECT_EQ(gl.calls, want);
}

TEST(StatusText, AnsiToWideReplacesTheOldText) {
    std::wstring w = L"old";
    AnsiToWide("ab", w);
    EXPECT_EQ(w, L"ab");
    AnsiToWide("", w);
    EXPECT_TRUE(w.empty());
    w = L"old";
    AnsiToWide(nullptr, w);
    EXPECT_TRUE(w.empty());
}

}  // namespace
