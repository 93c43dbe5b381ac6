// Mouse, keys and view presets: what the window's input handlers decide.
#include "GamePlay.h"

#include "Camera.h"
#include "FrameClock.h"

#include <cmath>
#include <cstring>

namespace {

// The table box that the mouse's table point must lie in, render units.
const double kBoxX = 127.0;
// Half extents around the origin, because the tests below take absolute values: along y the box
// runs from -63.5 to 63.5.
const double kBoxY = 63.5;
const double kBoxZ = 10.0;
// The cue-tip control: radius and offsets of its centre from the bottom right.
const int kCueTipRadius = 20;
// In a client area of 800 by 600 the control's centre lies at (725, 555).
const int kCueTipRight = 75;
const int kCueTipBottom = 45;

const int kPlacementSentEvery = 31;
const int kPresetCount = 9;
// Doubles as an index into kViewPresets, but SetViewPreset returns for this code before it reads
// that row.
const int kTopViewCode = 4;
const int kPlainViewCode = 5;

// The camera slot goes to g_camera.GoToPreset; the angle is in degrees and replaces g_tableAngle.
struct ViewPreset {
    int camera;
    float tableAngle;
};
// The index is the code that SetViewPreset takes and that travels in GM_VIEW_PRESET, so reordering
// rows changes what a sent code means. The first four rows share one camera slot and differ by 90
// degrees of table angle.
const ViewPreset kViewPresets[kPresetCount] = {
    {6, -56.5f}, {6, 33.5f}, {6, 123.5f}, {6, 213.5f}, {kCameraTopView, 0.0f},
    {6, 0.0f},   {13, 0.0f}, {14, 0.0f},  {7, 0.0f},
};

enum {
    KEY_PRIOR = 0x21, KEY_NEXT = 0x22, KEY_END = 0x23, KEY_HOME = 0x24,
    KEY_LEFT = 0x25, KEY_UP = 0x26, KEY_RIGHT = 0x27, KEY_DOWN = 0x28,
    KEY_A = 0x41, KEY_D = 0x44, KEY_F2 = 0x71, KEY_F3 = 0x72, KEY_7F = 0x7F,
};

// The edge counts as inside: x = 127.0 passes here and fails in StrictlyInTableBox. A NaN
// coordinate fails in both, since comparisons with NaN are false.
bool InTableBox(const AimPoint& p) {
    return std::fabs(p.x) <= kBoxX && std::fabs(p.y) <= kBoxY && std::fabs(p.z) <= kBoxZ;
}

bool StrictlyInTableBox(const AimPoint& p) {
    return std::fabs(p.x) < kBoxX && std::fabs(p.y) < kBoxY && std::fabs(p.z) < kBoxZ;
}

// Compares raw bytes, so the target must equal the preset bit for bit; a camera that is merely
// close does not match.
bool CameraTargetsPreset(int slot) {
    return std::memcmp(g_camera.m_target, g_cameraPresets[slot].v, sizeof g_camera.m_target) == 0;
}

}  // namespace

// The range is half open: with a width of 800, x = 799 is inside and x = 800 is outside.
bool CGamePlay::InClientArea(int x, int y) const {
    return x >= 0 && y >= 0 && x < m_clientWidth && y < m_clientHeight;
}

bool CGamePlay::OnCueTipControl(int x, int y) const {
    return IsWithinDistance(x, y, m_clientWidth - kCueTipRight, m_clientHeight - kCueTipBottom, kCueTipRadius) != 0;
}

// Handles cursor shape and table rotation first, then aim, then ball placement. True means that
// the aim point lies on the table and that the turn check let the move through.
bool CGamePlay::OnMouseMoveAt(int x, int y, const TableHit& p) {
    // Without a previous position the first difference would be meaningless; starting from x makes
    // it 0.
    if (!m_haveLastMouseX) {
        m_haveLastMouseX = true;
        m_lastMouseX = x;
    }
    if (g_gameState == GS_AIMING) {
        // This is still the flag from the previous move, because it is refreshed further down. The
        // cue-tip test follows so that its shape replaces the hidden cursor.
        if (g_cursorOnTable)
            m_pHost->SetCursorShape(PLAY_CURSOR_HIDDEN);
        if (OnCueTipControl(x, y))
            m_pHost->SetCursorShape(PLAY_CURSOR_CUETIP);
    }
    // Integer division gives whole degrees: 5 pixels to the right add 2, and 5 to the left
    // subtract 2.
    if (g_rightDragging)
        g_tableAngle += static_cast<float>((x - m_lastMouseX) / 2);
    m_lastMouseX = x;

    // Placed after the rotation, so the table can still be turned while the opponent plays; the
    // aim point and cue angle stay as they were.
    if (g_onlineMode == 1 && g_myTurn == 0)
        return false;

    const CBall& cue = BallObjects()[0];
    double dx = cue.GetRenderX() - p.x;
    double dy = cue.GetRenderY() - p.y;
    // During a charge the aim point and angle stay frozen, so the release shoots along the line
    // chosen when the button went down.
    if (!m_charging) {
        m_mouseTablePoint.x = TruncClamp(p.x);
        m_mouseTablePoint.y = TruncClamp(p.y);
        g_aimPoint = AimPoint{static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
        // The direction from the mouse towards the cue ball, -90 .. 270
        // degrees; a mouse on the cue ball's centre keeps the last one.
        if (dx != 0.0 || dy != 0.0) {
            // Example: cue ball at (0, 0), mouse at (10, 10). Both differences are -10, atan2
            // gives -135, adding 360 gives 225, and the stored angle is 135.
            double a = std::atan2(dy, dx) * 360.0 / (2.0 * 3.14159265358979323846);
            if (a < -90.0)
                a += 360.0;
            g_cueAngle = static_cast<float>(a - 90.0);
        }
    }
    // Tests the stored aim point, not p. In a charge the flag therefore stays set even if the
    // mouse leaves the table, which is why OnLButtonUpAt also checks the client area.
    if (!InTableBox(g_aimPoint)) {
        g_cursorOnTable = 0;
        return false;
    }
    g_cursorOnTable = 1;

    if (g_gameState == GS_BALL_IN_HAND) {
        BallObjects()[0].SetRenderPosition(g_aimPoint.x, g_aimPoint.y);
        if (LocalUserShoots()) {
            m_placementValid = IsCueBallPlacementValid();
            // Counts mouse moves, not time: the 31st raises the counter above 30, sends and
            // restarts it. The third message field is 0 during the drag; the final placement
            // carries 1.
            if (++g_placeSendTick > kPlacementSentEvery - 1) {
                g_placeSendTick = 0;
                CueBallPlacement msg{TruncClamp(g_aimPoint.x), TruncClamp(g_aimPoint.y), 0, m_placementValid};
                Send(GM_PLACEMENT, &msg, sizeof msg);
            }
        } else if (!IsOnline()) {
            m_placementValid = IsCueBallPlacementValid();
        }
    }
    return true;
}

bool CGamePlay::OnLButtonDownAt(int x, int y) {
    if (g_gameState != GS_AIMING && g_gameState != GS_BALL_IN_HAND)
        return false;
    if (StrictlyInTableBox(g_aimPoint))
        m_charging = 1;
    if (g_gameState == GS_AIMING) {
        // The aim point may lie on the table beneath the control, so the charge set above is
        // withdrawn. Spin is the click's height above the centre: with a client height of 600 and
        // y = 545 it is 555 - 545 = 10, and it is negative below the centre.
        if (OnCueTipControl(x, y)) {
            m_pHost->SetCursorShape(PLAY_CURSOR_CUETIP);
            m_charging = 0;
            // Only the player about to shoot sets the spin of the shot.
            if (LocalUserShoots() || !IsOnline())
                g_spin = static_cast<float>((m_clientHeight - kCueTipBottom) - y);
        } else {
            m_pHost->SetCursorShape(PLAY_CURSOR_ARROW);
        }
    }
    return true;
}

void CGamePlay::EndCharge() { m_charging = 0; }

bool CGamePlay::OnLButtonUpAt(int x, int y) {
    // Comes before the checks, so that a release that leads to no shot still ends the charge.
    EndCharge();
    if (g_gameState != GS_AIMING && g_gameState != GS_BALL_IN_HAND)
        return false;
    // A release outside the view (it reaches the view while a charge holds
    // the mouse) is a release off the table.
    if (!g_cursorOnTable || !InClientArea(x, y))
        return false;
    if (IsOnline() && !LocalUserShoots())
        return false;
    CBall& cue = BallObjects()[0];
    if (g_gameState == GS_AIMING) {
        double dx = static_cast<double>(g_aimPoint.x) - cue.GetRenderX();
        double dy = static_cast<double>(g_aimPoint.y) - cue.GetRenderY();
        double length = std::sqrt(dx * dx + dy * dy);
        // On the cue ball's centre there is no direction: no shot.
        if (length > 0.0 && std::isfinite(length)) {
            // Scales the direction to the length m_power: offsets 30 and 40 give length 50, so a
            // power of 100 yields the velocity (60, 80).
            m_shotVX = static_cast<float>(dx * m_power / length);
            m_shotVY = static_cast<float>(dy * m_power / length);
            StartShot(m_shotVX, m_shotVY);
            if (IsOnline()) {
                ShotCommand shot{TruncClamp(m_power), m_shotVX, m_shotVY};
                Send(GM_SHOT, &shot, sizeof shot);
            }
            // Cleared after the message is built, because ShotCommand reads m_power.
            m_power = 0.0f;
            g_spin = 0.0f;
        }
    } else if (m_placementValid) {
        // The ball lies where the other views are told it lies.
        int x = TruncClamp(cue.GetRenderX());
        int y = TruncClamp(cue.GetRenderY());
        cue.SetRenderPosition(static_cast<float>(x), static_cast<float>(y));
        // The game's own ball record takes the same whole numbers as the drawn ball and the
        // message.
        m_balls[0].x = static_cast<float>(x);
        m_balls[0].y = static_cast<float>(y);
        m_balls[0].onTable = 1;
        m_ballInPlay[0] = 1;
        m_placementAllowed = 0;
        g_gameState = GS_AIMING;
        UpdateAimAndPower();
        if (IsOnline()) {
            CueBallPlacement msg{x, y, 1, 0};
            Send(GM_PLACEMENT, &msg, sizeof msg);
            m_shotClock = 0;
            m_clockCheck = 0;
        }
    }
    // An invalid placement also gets here, with the state still GS_BALL_IN_HAND, so the player can
    // move on and click again.
    NoteState("OnLButtonUp");
    return true;
}

// Tests x and y but not z, and uses the stored aim point instead of the click position.
bool CGamePlay::OnRButtonDownAt() {
    if (std::fabs(g_aimPoint.x) > kBoxX || std::fabs(g_aimPoint.y) > kBoxY)
        return false;
    g_rightDragging = 1;
    return true;
}

// Has no position check, so a release off the table ends the drag too.
void CGamePlay::OnRButtonUpAt() { g_rightDragging = 0; }

void CGamePlay::OnKeyDownMsg(UINT key) {
    if (key < 256)
        g_keyDown[key] = 1;
    m_pHost->StartTimer(TIMER_KEY_RESET, 1000);
    if (key == KEY_F2) {
        SetViewPreset(kTopViewCode);
    } else if (key == KEY_F3) {
        // The preset writes its own angle, so the saved one has to be restored afterwards.
        SetViewPreset(1);
        g_tableAngle = g_savedTableAngle;
    }
}

void CGamePlay::OnKeyUpMsg(UINT key) {
    if (key < 256)
        g_keyDown[key] = 0;
}

void CGamePlay::SetViewPreset(int code) {
    if (code < 0 || code >= kPresetCount)
        return;
    // Codes 0 to 3 pass through the plain view first. The inner call runs the whole function, so a
    // sending view sends 5 and then the code itself; 5 is above 3, which ends the recursion.
    if (code <= 3)
        SetViewPreset(kPlainViewCode);
    if (code == kTopViewCode) {
        // A repeated F2 must not save the top view's own angle.
        if (!CameraTargetsPreset(kCameraTopView))
            g_savedTableAngle = g_tableAngle;
        g_camera.GoToPreset(kCameraTopView);
        g_tableAngle = 0.0f;
        // Returns before the Send below, so switching to the top view stays local.
        return;
    }
    g_camera.GoToPreset(kViewPresets[code].camera);
    g_tableAngle = kViewPresets[code].tableAngle;
    if (ViewBelongsToShooter()) {
        int32_t msg = code;
        Send(GM_VIEW_PRESET, &msg, sizeof msg);
    }
}

// Works from the flags that the key handlers set and clear, so held keys act on each call and can
// be combined.
void ApplyHeldKeys() {
    int t = g_frameTicks;
    if (g_keyDown[KEY_UP]) g_camera.MoveForward(t);
    if (g_keyDown[KEY_DOWN]) g_camera.MoveBack(t);
    if (g_keyDown[KEY_RIGHT]) g_camera.MoveRight(t);
    if (g_keyDown[KEY_LEFT]) g_camera.MoveLeft(t);
    if (g_keyDown[KEY_PRIOR]) g_camera.MoveUp(t);
    if (g_keyDown[KEY_NEXT]) g_camera.MoveDown(t);
    if (g_keyDown[KEY_7F]) g_camera.MoveDown(t);
    if (g_keyDown[KEY_HOME]) g_camera.ZoomIn(t);
    if (g_keyDown[KEY_END]) g_camera.ZoomOut(t);
    // One degree per frame, whatever the frame's length.
    if (g_keyDown[KEY_D]) {
        g_tableAngle += 1.0f;
        if (g_tableAngle > 360.0f)
            g_tableAngle = 0.0f;
    }
    if (g_keyDown[KEY_A]) {
        g_tableAngle -= 1.0f;
        if (g_tableAngle < 0.0f)
            g_tableAngle = 360.0f;
    }
}
