// The camera: presets, the short turn, easing, clip planes and the field of
// view that follows the window.
#include "Camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "RecordingGl.h"
#include "StatusText.h"

namespace {

// Poses a camera, runs it frame by frame and compares its values with hand-computed ones. Presets,
// keys and SetTarget change only the target values; Advance then eases the current values toward
// them, so the tests read targets at once and current values after enough frames. The status text
// is a global object that the camera resizes along with the field of view, so its size is reset
// before each window case.
CameraPreset Pose(float x, float y, float z, float pitch, float yaw, float fov) {
    return CameraPreset{{x, y, z, pitch, yaw, fov}};
}

void EaseFrames(CCamera& c, int frames) {
    for (int i = 0; i < frames; ++i)
        c.Advance();
}

TEST(Camera, StartsBelowTheTableLookingUpAndFillsThePresets) {
    CCamera c;
    EXPECT_EQ(c.m_cur[kCamY], -200.0f);
    EXPECT_EQ(c.m_cur[kCamPitch], 100.0f);
    EXPECT_EQ(c.m_cur[kCamFov], 38.6f);
    EXPECT_FLOAT_EQ(c.m_aspect, 4.0f / 3.0f);
    EXPECT_EQ(g_cameraPresets[10].v[kCamZ], 380.0f);
    EXPECT_EQ(g_cameraPresets[10].v[kCamFov], 30.7f);
    EXPECT_EQ(g_cameraPresets[14].v[kCamYaw], -123.5f);
    for (float f : g_cameraPresets[8].v)
        EXPECT_EQ(f, 0.0f);
}

TEST(Camera, TurnsTheShortWay) {
    const struct {
        float from, to;
        float turn;   // signed change of yaw once eased
    } cases[] = {
        {0, 350, -10}, {350, 0, 10}, {-170, 170, -20}, {170, -170, 20}, {720 + 10, 40, 30}, {0, -123.5f, -123.5f},
    };
    for (const auto& c : cases) {
        CCamera cam;
        cam.SetTarget(Pose(0, 0, 380, 0, c.from, 30));
        EaseFrames(cam, 40);
        // The start is measured, not taken from the table: a new camera has yaw 0, so a target of
        // 350 is itself reached the short way, at -10. Going on to 0 is then a turn of +10.
        float start = cam.m_cur[kCamYaw];
        cam.SetTarget(Pose(0, 0, 380, 0, c.to, 30));
        EXPECT_NEAR(cam.m_target[kCamYaw] - start, c.turn, 1e-3) << c.from << " -> " << c.to;
        // On the way the yaw never leaves the short arc by more than the overshoot.
        float lo = std::min(start, start + c.turn), hi = std::max(start, start + c.turn);
        for (int f = 0; f < 40; ++f) {
            cam.Advance();
            // Easing may overshoot by up to a fifth of the turn at either end. For 0 to 350 the
            // yaw must stay between -12 and 2, which rules out the long way round.
            EXPECT_GE(cam.m_cur[kCamYaw], lo - 0.2f * std::fabs(c.turn) - 1e-3f) << c.from << " -> " << c.to;
            EXPECT_LE(cam.m_cur[kCamYaw], hi + 0.2f * std::fabs(c.turn) + 1e-3f) << c.from << " -> " << c.to;
        }
        EXPECT_NEAR(cam.m_cur[kCamYaw], start + c.turn, 0.05f);
    }
}

TEST(Camera, GlidesToThePresetWithoutJumping) {
    CCamera c;
    c.GoToPreset(kCameraTopView);
    float z0 = c.m_cur[kCamZ];
    c.Advance();
    EXPECT_GT(c.m_cur[kCamZ], z0);
    EXPECT_NE(c.m_cur[kCamZ], 380.0f) << "eased, not set";
    EaseFrames(c, 60);
    const float want[] = {0, 0, 380, 0, 0, 30.7f};
    for (int k = 0; k < kCamValues; ++k)
        EXPECT_NEAR(c.m_cur[k], want[k], 0.05f) << k;
    // Both values lie just outside the table, one at each end.
    c.GoToPreset(-1);
    c.GoToPreset(kCameraPresetCount);
    EXPECT_EQ(c.m_target[kCamZ], 380.0f) << "slots outside the table change nothing";
}

TEST(Camera, FieldOfViewFollowsTheWindow) {
    // Above a height of 600 the reference is 30.7 degrees at width 1024, otherwise 29.5 at width
    // 800; any other width scales it by 2 - width / reference. So 1024x600 gives (2 - 1.28) * 29.5
    // = 21.24. At width 524 or height 480 the rule is off and the preset's own angle stays. A
    // width of 4000 would give a negative angle and is held at 1.
    const struct {
        int w, h;
        float fov;
        int statusSize;   // -1: not set by the camera
    } cases[] = {
        {1024, 700, 30.7f, 50},
        {1024, 601, 30.7f, 50},
        {800, 500, 29.5f, 50},
        {748, 700, (2.0f - 748.0f / 1024) * 30.7f, 36},
        {1024, 600, (2.0f - 1024.0f / 800) * 29.5f, static_cast<int>((1 - (800.0f - 1024) / 650) * 50)},
        {525, 481, (2.0f - 525.0f / 800) * 29.5f, 28},
        {524, 700, -1, -1},
        {1024, 480, -1, -1},
        {4000, 3000, 1.0f, 195},   // would be negative
    };
    for (const auto& c : cases) {
        for (int preset : {6, 10}) {
            CCamera cam;
            cam.SetViewSize(c.w, c.h);
            // Set after SetViewSize, so a size other than -1 must come from GoToPreset or from the
            // frames that follow.
            g_statusText.SetSize(-1);
            cam.GoToPreset(preset);
            EaseFrames(cam, 80);
            float want = c.fov >= 0 ? c.fov : g_cameraPresets[preset].v[kCamFov];
            EXPECT_NEAR(cam.m_cur[kCamFov], want, 0.01f) << c.w << "x" << c.h << " preset " << preset;
            EXPECT_EQ(g_statusText.m_size, c.statusSize) << c.w << "x" << c.h;
        }
    }
}

TEST(Camera, ZoomKeysWorkOnlyInSmallWindowsAndStayInRange) {
    CCamera cam;
    cam.SetViewSize(400, 300);
    cam.GoToPreset(kCameraTopView);
    cam.ZoomIn(50);
    EaseFrames(cam, 80);
    // One zoom unit is 0.3 degrees, so 50 units take off 15.
    EXPECT_NEAR(cam.m_cur[kCamFov], 30.7f - 15.0f, 0.05f);
    cam.ZoomIn(1000);
    // Unclamped, 1000 units would lead far below zero; the target stops at 1, and at 179 the other
    // way, because a perspective needs an angle between 0 and 180.
    EXPECT_EQ(cam.m_target[kCamFov], 1.0f);
    EaseFrames(cam, 80);
    EXPECT_GE(cam.m_cur[kCamFov], 1.0f) << "the overshoot stays in range";
    cam.ZoomOut(100000);
    EXPECT_EQ(cam.m_target[kCamFov], 179.0f);
    EaseFrames(cam, 80);
    EXPECT_LE(cam.m_cur[kCamFov], 179.0f);

    CCamera big;
    big.SetViewSize(1024, 768);
    big.GoToPreset(kCameraTopView);
    big.ZoomIn(50);
    EaseFrames(big, 80);
    EXPECT_NEAR(big.m_cur[kCamFov], 30.7f, 1e-4) << "the window rule wins";
}

TEST(Camera, KeyMovesFollowTheTargetYaw) {
    // Ten units move 6 forward or back, but only 3 sideways or up and down. At yaw 0 forward is +y
    // and right is +x; at yaw 90 forward is +x and right is -y.
    const struct {
        void (CCamera::*move)(int);
        float yaw;
        float dx, dy, dz;
    } cases[] = {
        {&CCamera::MoveForward, 0, 0, 6, 0},    {&CCamera::MoveForward, 90, 6, 0, 0},
        {&CCamera::MoveBack, 90, -6, 0, 0},     {&CCamera::MoveRight, 0, 3, 0, 0},
        {&CCamera::MoveRight, 90, 0, -3, 0},    {&CCamera::MoveLeft, 0, -3, 0, 0},
        {&CCamera::MoveUp, 45, 0, 0, 3},        {&CCamera::MoveDown, 45, 0, 0, -3},
    };
    for (const auto& c : cases) {
        CCamera cam;
        // No frame is run after this, so the current yaw is still the starting one and the rows
        // with yaw 90 pass only if the moves use the target.
        cam.SetTarget(Pose(10, 20, 100, 50, c.yaw, 38.6f));
        float cur[kCamValues];
        std::copy(cam.m_cur, cam.m_cur + kCamValues, cur);
        (cam.*c.move)(10);
        EXPECT_NEAR(cam.m_target[kCamX], 10 + c.dx, 1e-4) << c.yaw;
        EXPECT_NEAR(cam.m_target[kCamY], 20 + c.dy, 1e-4) << c.yaw;
        EXPECT_NEAR(cam.m_target[kCamZ], 100 + c.dz, 1e-4) << c.yaw;
        for (int k = 0; k < kCamValues; ++k)
            EXPECT_EQ(cam.m_cur[k], cur[k]) << "moves change the target only";
    }
}

TEST(Camera, HeightStopsAt2_8AndTheNearPlaneAt1) {
    CCamera cam;
    cam.SetTarget(Pose(0, 0, 10, 0, 0, 38.6f));
    cam.MoveDown(1000);
    // Ten minus 300 would be far below the table, so the target is held at the lowest height.
    EXPECT_EQ(cam.m_target[kCamZ], 2.8f);
    EaseFrames(cam, 100);
    EXPECT_NEAR(cam.m_cur[kCamZ], 2.8f, 0.01f);
    EXPECT_EQ(cam.m_near, 1.0f) << "below the box top";

    // The near plane is 0.8 times the distance to a box reaching 150 in x, 80 in y and up to z =
    // 5, but at least 1. From (170, 0, 30) the gaps are 20 and 25; from (0, 0, 5.5) the product is
    // 0.4, so 1 is used. The far plane reaches the farthest bottom corner; 0 means it is not
    // compared.
    const struct {
        float x, y, z;
        float nearPlane, farPlane;
    } cases[] = {
        {0, 0, 380, 375 * 0.8f, std::sqrt(150.0f * 150 + 80 * 80 + 380 * 380)},
        {0, 0, 5.5f, 1.0f, 0},
        {-250, -170, 210, std::sqrt(100.0f * 100 + 90 * 90 + 205 * 205) * 0.8f, 0},
        {170, 0, 30, std::sqrt(20.0f * 20 + 25 * 25) * 0.8f, 0},
        {0, -340, 200, std::sqrt(260.0f * 260 + 195 * 195) * 0.8f, 0},
    };
    for (const auto& c : cases) {
        CCamera at;
        at.SetTarget(Pose(c.x, c.y, c.z, 0, 0, 38.6f));
        EaseFrames(at, 100);
        // Easing only comes close to the target, so the exact position is written in before the
        // planes are computed again.
        at.m_cur[kCamX] = c.x;
        at.m_cur[kCamY] = c.y;
        at.m_cur[kCamZ] = c.z;
        at.UpdateFrustum();
        EXPECT_NEAR(at.m_near, c.nearPlane, 1e-3) << c.x << "," << c.y << "," << c.z;
        EXPECT_GE(at.m_near, 1.0f);
        if (c.farPlane > 0) {
            EXPECT_NEAR(at.m_far, c.farPlane, 1e-3);
        }
        EXPECT_GT(at.m_far, at.m_near);
    }
}

TEST(Camera, ApplyLoadsProjectionThenView) {
    CCamera cam;
    cam.SetAspect(2.0f);
    RecordingGl gl;
    cam.Apply(gl);
    char perspective[128];
    std::snprintf(perspective, sizeof perspective, "%s", RecordingGl::Text("Perspective",
        {cam.m_cur[kCamFov], 2.0, cam.m_near, cam.m_far}).c_str());
    // The view undoes the camera's pose: pitch about -x, then yaw, then the negated position, so
    // (0, -200, 20) becomes (0, 200, -20). Another order would turn the scene about the wrong
    // point. The model-view matrix is left selected for the drawing that follows.
    const std::vector<std::string> want = {
        "MatrixMode(5889)", "LoadIdentity()", perspective, "MatrixMode(5888)", "LoadIdentity()",
        "Rotatef(100,-1,0,0)", "Rotatef(0,0,0,1)", "Translatef(0,200,-20)",
    };
    EXPECT_EQ(gl.calls, want);
}

}  // namespace
