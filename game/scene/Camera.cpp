/*
 * Eases one camera towards a target pose and turns the current pose into GL matrices. Key moves
 * and presets write only the target; Advance pulls the current pose after it and refits the clip
 * planes and field of view at each step. Apply then loads projection and view from the current
 * values, so it belongs after Advance in a frame. SetViewSize must have been given a window size
 * before the field of view follows the window.
 */
#include "Camera.h"

#include <cmath>

#include "IGl.h"
#include "StatusText.h"

// Stands before g_camera because that object's constructor fills this array. Any further CCamera
// constructed would write the presets again.
CameraPreset g_cameraPresets[kCameraPresetCount];
CCamera g_camera;

namespace {

const float kPi = 3.14159265358979f;
const int kEaseSteps = 100;           // per frame, whatever the frame time
// Each step keeps 90% of the speed and adds 0.3% of the remaining gap. From rest with a gap of 10,
// the first step gives a rate of 0.03 and moves the pose by 0.03.
const float kEaseDamping = 0.9f;
const float kEaseSpring = 0.003f;
const float kMoveSpeed = 0.3f;        // render units or degrees per tick
const float kLowestTargetZ = 2.8f;
const float kMinFov = 1.0f;
const float kMaxFov = 179.0f;
// The box the clip planes are fitted around: the table with its rails.
const float kBoxHalfX = 150.0f, kBoxHalfY = 80.0f, kBoxTop = 5.0f;
const float kNearShare = 0.8f;
const float kMinNear = 1.0f;

// A pitch of 0 looks straight down, as in slot 10, the top view. Yaw 0 faces +y and yaw 90 faces
// +x, so slot 2 at x = -170 looks across the table.
const CameraPreset kPresets[kCameraPresetCount] = {
    {{-100, -50, 50, 60, 60, 38.6f}},
    {{0, 0, 550, 0, 0, 30.7f}},
    {{-170, 0, 30, 80, 90, 38.6f}},
    {{170, 0, 30, 80, -90, 38.6f}},
    {{-280, 0, 120, 60, 90, 38.6f}},
    {{280, 0, 120, 60, -90, 38.6f}},
    {{-250, -170, 210, 48, 56.5f, 38.6f}},
    {{-250, 140, 200, 48, 123.5f, 38.6f}},
    {{0, 0, 0, 0, 0, 0}},
    {{0, 0, 0, 0, 0, 0}},
    {{0, 0, 380, 0, 0, 30.7f}},
    {{0, 340, 200, 60, 180, 30.7f}},
    {{0, -340, 200, 60, 0, 30.7f}},
    {{250, -140, 200, 48, -56.5f, 38.6f}},
    {{250, 140, 200, 48, -123.5f, 38.6f}},
};

float Radians(float degrees) {
    return degrees * kPi / 180.0f;
}

}  // namespace

// Current and target start equal with zero rates, so nothing glides until a target is set. The
// view size of 0 matches no branch in UpdateFieldOfView, which leaves the fov alone.
CCamera::CCamera()
    : m_aspect(4.0f / 3.0f), m_cur{0, -200, 20, 100, 0, 38.6f}, m_target{0, -200, 20, 100, 0, 38.6f},
      m_rate{}, m_near(kMinNear), m_far(1000.0f), m_viewWidth(0), m_viewHeight(0) {
    for (int i = 0; i < kCameraPresetCount; ++i)
        g_cameraPresets[i] = kPresets[i];
    UpdateClipPlanes();
}

void CCamera::GoToPreset(int slot) {
    if (slot < 0 || slot >= kCameraPresetCount)
        return;
    SetTarget(g_cameraPresets[slot]);
}

void CCamera::SetTarget(const CameraPreset& target) {
    for (int k = 0; k < kCamValues; ++k)
        m_target[k] = target.v[k];
    // Turn the short way.
    m_cur[kCamYaw] = std::fmod(m_cur[kCamYaw], 360.0f);
    // fmod keeps the sign, so both yaws lie between -360 and 360 before they are compared. With
    // current 170 and target -170 the difference is -340; the target becomes 190 and the camera
    // turns 20 degrees.
    m_target[kCamYaw] = std::fmod(m_target[kCamYaw], 360.0f);
    if (m_target[kCamYaw] - m_cur[kCamYaw] > 180.0f)
        m_target[kCamYaw] -= 360.0f;
    else if (m_target[kCamYaw] - m_cur[kCamYaw] < -180.0f)
        m_target[kCamYaw] += 360.0f;
    UpdateFrustum();
}

void CCamera::Advance() {
    for (int step = 0; step < kEaseSteps; ++step) {
        // Shifting the current yaw by a whole turn looks the same on screen but lets the spring
        // pull the shorter way. The rate is left as it is, so the motion stays smooth.
        float dyaw = m_target[kCamYaw] - m_cur[kCamYaw];
        if (dyaw < -180.0f)
            m_cur[kCamYaw] -= 360.0f;
        else if (dyaw > 180.0f)
            m_cur[kCamYaw] += 360.0f;
        for (int k = 0; k < kCamValues; ++k)
            m_rate[k] = m_rate[k] * kEaseDamping + (m_target[k] - m_cur[k]) * kEaseSpring;
        for (int k = 0; k < kCamValues; ++k)
            m_cur[k] += m_rate[k];
        // Runs after the move so that the planes fit the new position. For window sizes that match
        // a branch in UpdateFieldOfView, its formula replaces the fov just eased.
        UpdateFrustum();
    }
}

void CCamera::UpdateFrustum() {
    UpdateClipPlanes();
    UpdateFieldOfView();
}

// Uses the box's symmetry: absolute x and y fold the camera into one quadrant, and only the axes
// on which it lies outside the box count towards the distance. At (-100, -50, 50) it is above the
// box, so the distance is 45 and near is 36; far reaches the opposite corner at z = 0, about 286.
void CCamera::UpdateClipPlanes() {
    float ax = std::fabs(m_cur[kCamX]), ay = std::fabs(m_cur[kCamY]), z = m_cur[kCamZ];
    float dx = ax - kBoxHalfX, dy = ay - kBoxHalfY, dz = z - kBoxTop;
    float dist;
    if (ax >= kBoxHalfX && ay >= kBoxHalfY)
        dist = std::sqrt(dx * dx + dy * dy + dz * dz);
    else if (ax >= kBoxHalfX)
        dist = std::sqrt(dx * dx + dz * dz);
    else if (ay >= kBoxHalfY)
        dist = std::sqrt(dy * dy + dz * dz);
    else
        dist = dz;
    m_near = dist * kNearShare;
    // Written as a negated test so that NaN also ends up at the minimum. A camera below the box
    // top gives a negative distance and lands here too.
    if (!(m_near >= kMinNear))
        m_near = kMinNear;
    float fx = ax + kBoxHalfX, fy = ay + kBoxHalfY;
    m_far = std::sqrt(fx * fx + fy * fy + z * z);
}

// Narrows the view as the window widens: 1024 pixels give 30.7 degrees and text size 50, 1280 give
// about 23 degrees. An 800 by 600 window fails the first height test and takes the second branch,
// at 29.5 degrees.
void CCamera::UpdateFieldOfView() {
    const float w = static_cast<float>(m_viewWidth);
    if (m_viewWidth >= 748 && m_viewHeight > 600) {
        m_cur[kCamFov] = (2.0f - w / 1024.0f) * 30.7f;
        g_statusText.SetSize(static_cast<int>(w / 1024.0f * 50.0f));
    } else if (m_viewWidth >= 525 && m_viewHeight > 480) {
        m_cur[kCamFov] = (2.0f - w / 800.0f) * 29.5f;
        g_statusText.SetSize(static_cast<int>((1.0f - (800.0f - w) / 650.0f) * 50.0f));
    }
    // Wide windows and long zooms would leave the projection undefined.
    if (!(m_cur[kCamFov] >= kMinFov))
        m_cur[kCamFov] = kMinFov;
    else if (m_cur[kCamFov] > kMaxFov)
        m_cur[kCamFov] = kMaxFov;
}

void CCamera::Apply(IGl& gl) const {
    gl.MatrixMode(kGlProjection);
    gl.LoadIdentity();
    gl.Perspective(m_cur[kCamFov], m_aspect, m_near, m_far);
    gl.MatrixMode(kGlModelview);
    gl.LoadIdentity();
    // GL applies the last call to a vertex first: the world is moved to put the camera at the
    // origin, then turned by yaw, then tilted by pitch. Changing the order would swing the camera
    // around the world's origin.
    gl.Rotatef(m_cur[kCamPitch], -1.0f, 0.0f, 0.0f);
    gl.Rotatef(m_cur[kCamYaw], 0.0f, 0.0f, 1.0f);
    gl.Translatef(-m_cur[kCamX], -m_cur[kCamY], -m_cur[kCamZ]);
}

// Only stores the size; the fov and status text change at the next UpdateFrustum.
void CCamera::SetViewSize(int width, int height) {
    m_viewWidth = width;
    m_viewHeight = height;
}

// Walks along the target's yaw, ignoring pitch, so height stays the same. Ten ticks move 6 units,
// twice the sideways speed.
void CCamera::MoveForward(int ticks) {
    float yaw = Radians(m_target[kCamYaw]), d = 2.0f * kMoveSpeed * ticks;
    m_target[kCamX] += std::sin(yaw) * d;
    m_target[kCamY] += std::cos(yaw) * d;
    UpdateClipPlanes();
}

void CCamera::MoveBack(int ticks) {
    float yaw = Radians(m_target[kCamYaw]), d = 2.0f * kMoveSpeed * ticks;
    m_target[kCamX] -= std::sin(yaw) * d;
    m_target[kCamY] -= std::cos(yaw) * d;
    UpdateClipPlanes();
}

// The sideways direction is the forward one turned by 90 degrees: at yaw 0, right is +x.
void CCamera::MoveRight(int ticks) {
    float yaw = Radians(m_target[kCamYaw]), d = kMoveSpeed * ticks;
    m_target[kCamX] += std::cos(yaw) * d;
    m_target[kCamY] -= std::sin(yaw) * d;
    UpdateClipPlanes();
}

void CCamera::MoveLeft(int ticks) {
    float yaw = Radians(m_target[kCamYaw]), d = kMoveSpeed * ticks;
    m_target[kCamX] -= std::cos(yaw) * d;
    m_target[kCamY] += std::sin(yaw) * d;
    UpdateClipPlanes();
}

void CCamera::MoveUp(int ticks) {
    m_target[kCamZ] += kMoveSpeed * ticks;
    UpdateClipPlanes();
}

// Keeps the target from sinking below 2.8; rising has no limit.
void CCamera::MoveDown(int ticks) {
    m_target[kCamZ] -= kMoveSpeed * ticks;
    if (m_target[kCamZ] < kLowestTargetZ)
        m_target[kCamZ] = kLowestTargetZ;
    UpdateClipPlanes();
}

// A smaller angle magnifies; stopping at 1 degree keeps the target within what the projection
// accepts.
void CCamera::ZoomIn(int ticks) {
    m_target[kCamFov] -= kMoveSpeed * ticks;
    if (m_target[kCamFov] < kMinFov)
        m_target[kCamFov] = kMinFov;
    UpdateClipPlanes();
}

void CCamera::ZoomOut(int ticks) {
    m_target[kCamFov] += kMoveSpeed * ticks;
    if (m_target[kCamFov] > kMaxFov)
        m_target[kCamFov] = kMaxFov;
    UpdateClipPlanes();
}
