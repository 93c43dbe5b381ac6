// The other views' game messages, and the draw and give-up buttons.
#include "GamePlay.h"

#include "ISeatUser.h"

#include <cmath>
#include <cstdio>

namespace {

const int kMaxDrawRequests = 1;
const int kMinStrokesToGiveUp = 20;

bool Finite(float v) { return std::isfinite(v); }

// The limit itself is accepted, in either direction; NaN and infinities are refused.
bool AcceptableVelocity(float v) { return Finite(v) && std::fabs(v) <= kMaxReceivedVelocity; }

}  // namespace

// The shooter's own view drops these messages, since it aims from its own mouse.
void CGamePlay::OnAimMsg(const void* payload, int length) {
    AimUpdate aim;
    if (LocalUserShoots() || !ReadPayload(payload, length, &aim))
        return;
    if (!Finite(aim.angle) || !Finite(aim.pullX) || !Finite(aim.pullY))
        return;
    m_aimQueue.Push(aim);
    AimUpdate oldest;
    // Trimming after the push discards from the old end: a full queue is one over the limit now,
    // and the loop removes one entry.
    while (m_aimQueue.GetCount() > kMaxQueuedAims)
        m_aimQueue.Pop(&oldest);
}

void CGamePlay::OnShotMsg(const void* payload, int length) {
    ShotCommand shot;
    if (LocalUserShoots() || !ReadPayload(payload, length, &shot))
        return;
    // Both components are checked before queueing, so a shot with one bad component is dropped
    // whole.
    if (!AcceptableVelocity(shot.vx) || !AcceptableVelocity(shot.vy))
        return;
    m_shotQueue.Push(shot);
    ShotCommand oldest;
    while (m_shotQueue.GetCount() > kMaxQueuedShots)
        m_shotQueue.Pop(&oldest);
}

void CGamePlay::OnPlacementMsg(const void* payload, int length) {
    CueBallPlacement p;
    if (LocalUserShoots() || !ReadPayload(payload, length, &p))
        return;
    // The y axis points up, so top is the larger bound. A placement outside the box is dropped
    // before the queue is cleared and leaves the waiting one in place.
    if (p.x < m_dragBox.left || p.x > m_dragBox.right || p.y < m_dragBox.bottom || p.y > m_dragBox.top)
        return;
    // Only the newest placement waits.
    m_placementQueue.Clear();
    m_placementQueue.Push(p);
}

void CGamePlay::OnDrawRequestMsg(const void*, int length) {
    if (length != kDrawRequestReceivedSize || !IsLocalPlayer() || LocalUserShoots() || m_drawQuestionOpen)
        return;
    // Set before the question opens, so that a second request arriving while it is on screen is
    // ignored.
    m_drawQuestionOpen = true;
    int answer = PLAY_ANSWER_NO;
    // If the question fails, no answer is sent and no member is touched afterwards; CanQuit treats
    // the same result as the view being gone.
    if (!AskHost("对方求和，是否同意？", PLAY_BOX_YES_NO, &answer))
        return;
    m_drawQuestionOpen = false;
    int32_t agree = answer == PLAY_ANSWER_YES ? 1 : 0;
    Send(GM_DRAW_ANSWER, &agree, sizeof agree);
}

void CGamePlay::OnDrawAnswerMsg(const void*, int) {
    // Neither players nor lookers-on show the answer; the server's next state tells.
}

void CGamePlay::OnViewPresetMsg(const void* payload, int length) {
    int32_t code;
    if (length != kViewPresetSize || !ReadPayload(payload, length, &code))
        return;
    // A shooter's own preset coming back must not be applied (and sent) again.
    if (!IsLocalPlayer() || LocalUserShoots())
        return;
    // Checked here as well as in SetViewPreset, because the code comes from another view.
    if (code >= 0 && code <= 8)
        SetViewPreset(code);
}

// Offline the game ends as a draw at once. Online the request needs the local player's turn, a
// free attempt and a confirmation.
void CGamePlay::OnRequestDraw() {
    if (g_gameState == GS_WAITING || g_gameState == GS_GAME_OVER)
        return;
    if (!IsOnline()) {
        ShowStatusMessage("哈哈，平局");
        g_gameState = GS_GAME_OVER;
        m_pHost->EnableStartButton(1);
        NoteState("OnRequestDraw");
        return;
    }
    if (!IsLocalPlayer())
        return;
    if (!LocalUserShoots()) {
        AskHost("对方正在打球，不要打扰对方!", PLAY_BOX_OK);
        return;
    }
    // The count is also overwritten from the server's record in ApplyGameState; the increment
    // below covers the time until then.
    if (m_myDrawRequests >= kMaxDrawRequests) {
        char text[64];
        std::snprintf(text, sizeof text, "您求和超过%d次，不可再求和!", kMaxDrawRequests);
        AskHost(text, PLAY_BOX_OK);
        return;
    }
    int answer = PLAY_ANSWER_NO;
    if (AskHost("请确认是否要求和？", PLAY_BOX_YES_NO, &answer) && answer == PLAY_ANSWER_YES) {
        Send(GM_DRAW_REQUEST, nullptr, 0);
        ++m_myDrawRequests;
    }
}

void CGamePlay::OnGiveUp() {
    if (g_gameState == GS_WAITING || g_gameState == GS_GAME_OVER)
        return;
    if (!IsOnline()) {
        // The shooter is the one giving up, so the other side wins: shooter seat 1 makes the left
        // player the winner.
        ShowStatusMessage(m_shooterSeat == 1 ? "哈哈，左玩家蠃了" : "哈哈，右玩家蠃了");
        g_gameState = GS_GAME_OVER;
        m_pHost->EnableStartButton(1);
        NoteState("OnGiveUp");
        return;
    }
    if (!IsLocalPlayer())
        return;
    // 19 strokes are refused and 20 are enough.
    if (m_strokeCount < kMinStrokesToGiveUp) {
        char text[64];
        std::snprintf(text, sizeof text, "击杆没超过%d杆，不能认输!", kMinStrokesToGiveUp);
        AskHost(text, PLAY_BOX_OK);
        return;
    }
    int answer = PLAY_ANSWER_NO;
    // Online just the message goes out; g_gameState is left alone here.
    if (AskHost("您的确要认输吗？", PLAY_BOX_YES_NO, &answer) && answer == PLAY_ANSWER_YES)
        Send(GM_GIVE_UP, nullptr, 0);
}
