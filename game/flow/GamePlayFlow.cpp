// The turn machine: one game update per frame, the shooter's power swing,
// the replay of a simulated shot, the start button and the clocks.
#include "GamePlay.h"

#include "Camera.h"
#include "FrameClock.h"
#include "ISeatUser.h"
#include "IUserCollection.h"
#include "ShotReplayRecord.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

const float kPowerStep = 1.5f;
// At or below this the swing turns upwards again.
const float kPowerFloor = 2.0f;
const int kPowerHoldUpdates = 16;
const int kAimShownEvery = 5;     // updates per queued aim shown
const int kAimSentEvery = 31;     // updates per aim sent
// A stroke weaker than this is cancelled by StartShot.
const float kMinShotPower = 0.0005f;
const double kPullDivisor = 1.8;
const double kPi = 3.14159265358979323846;
const int kSeatSeated = 3;

}  // namespace

void CGamePlay::UpdateGame() {
    if (!m_pHost->SceneReady()) {
        m_pHost->SleepFor(500);
        return;
    }
    // Applied before the switch, so this same update already acts on the state it brings. While a
    // shot runs, snapshots wait in the queue and the replay is not cut short; one is taken per
    // update.
    if (IsOnline() && g_gameState != GS_SHOT_RUNNING && !m_snapshotQueue.IsEmpty()) {
        GameSnapshot s;
        m_snapshotQueue.Pop(&s);
        // Moves that arrived after it was queued are kept.
        ApplyGameState(s.record, false);
    }
    switch (g_gameState) {
    case GS_AIMING:
        UpdateAimAndPower();
        if (IsOnline()) {
            m_clockRunning = 1;
            AutomaticShot();
        }
        break;
    case GS_BALL_IN_HAND:
        m_ballInPlay[0] = 1;
        if (IsOnline()) {
            if (!LocalUserShoots())
                ApplyReceivedPlacement();
            m_clockRunning = 1;
            AutomaticPlacement();
        }
        break;
    case GS_SHOT_RUNNING:
        m_clockRunning = 0;
        ReplayShot();
        break;
    case GS_SHOT_DONE:
        m_clockRunning = 0;
        // Only local play judges the shot here. Online, this case merely keeps the clock stopped.
        if (!IsOnline()) {
            // Kept because ApplyPoolRules may hand the turn over, and the trace names both the old
            // and the next shooter.
            int shooter = m_shooterSeat;
            ApplyPoolRules();
            if (g_gameState == GS_BALL_IN_HAND)
                m_placementValid = 0;
            char line[128];
            std::snprintf(line, sizeof line,
                          "CGameView::ApplyPoolRules() : shooter %d potted %d, state %d, next shooter %d\n", shooter,
                          m_shotResult.PottedCount(), g_gameState, m_shooterSeat);
            m_pHost->Trace(line);
        }
        break;
    default:
        break;
    }
    NoteState("UpdateGame");
}

void CGamePlay::ApplyReceivedPlacement() {
    // One placement is taken per update, so a dragged cue ball moves through the positions sent.
    // An empty queue changes nothing.
    CueBallPlacement p;
    if (FAILED(m_placementQueue.Pop(&p)))
        return;
    BallState& cue = m_balls[0];
    cue.x = static_cast<float>(p.x);
    cue.y = static_cast<float>(p.y);
    cue.onTable = 1;
    m_placementValid = p.valid != 0;
    // The final placement starts the aiming with both clocks at zero; any other leaves the ball in
    // hand.
    if (p.final) {
        g_gameState = GS_AIMING;
        m_placementAllowed = 0;
        m_shotClock = 0;
        m_clockCheck = 0;
    } else {
        m_placementAllowed = 1;
    }
    // The ball record and the drawn ball are separate, so both must be given the new position.
    BallObjects()[0].SetRenderPosition(cue.x, cue.y);
}

void CGamePlay::AutomaticShot() {
    // Two counters work together: m_clockCheck sets how often the limit is looked at, m_shotClock
    // tells whether it has been reached. At 30 ticks this returns; at 31 it goes on, and the check
    // counter starts again whatever the outcome.
    if (m_clockCheck <= kShotClockLimit - 1)
        return;
    m_clockCheck = 0;
    // At or past the limit: a stall (a modal box) may have carried it beyond.
    if (!LocalUserShoots() || m_shotClock < kShotClockLimit)
        return;
    Send(GM_TIMEOUT, nullptr, 0);
    // Must come before StartShot, which refuses a stroke without power; the shot message carries
    // the same power of 1.
    m_power = 1.0f;
    StartShot(30.0f, 0.0f);
    ShotCommand shot{1, 30.0f, 0.0f};
    Send(GM_SHOT, &shot, sizeof shot);
    m_power = 0.0f;
}

void CGamePlay::AutomaticPlacement() {
    if (m_clockCheck <= kShotClockLimit - 1)
        return;
    m_clockCheck = 0;
    if (!LocalUserShoots() || m_shotClock < kShotClockLimit)
        return;
    // Without this the aiming that follows would inherit the used-up clock and soon be timed out
    // as well.
    m_shotClock = 0;
    Send(GM_TIMEOUT, nullptr, 0);
    RespotBall(0);
    g_gameState = GS_AIMING;
    m_placementAllowed = 0;
    // Read after RespotBall has placed the ball. Coordinates travel as whole numbers, cut towards
    // zero: 12.7 is sent as 12.
    CueBallPlacement p{TruncClamp(m_balls[0].x), TruncClamp(m_balls[0].y), 1, 0};
    Send(GM_PLACEMENT, &p, sizeof p);
}

void CGamePlay::UpdateAimAndPower() {
    // Views that do not shoot online only play back what was received. Queued aims go first, and a
    // queued shot starts only when none are left, so the cue has shown its last aim before the
    // ball moves.
    if (IsOnline() && !LocalUserShoots()) {
        // The opponent's moves, as they were sent.
        if (!m_aimQueue.IsEmpty()) {
            if (++g_aimReplayTick > kAimShownEvery - 1) {
                g_aimReplayTick = 0;
                AimUpdate a;
                m_aimQueue.Pop(&a);
                g_cueAngle = a.angle;
                g_cuePullX = a.pullX;
                g_cuePullY = a.pullY;
                char line[80];
                std::snprintf(line, sizeof line, "CGameView::UpdateAimAndPower() : aim %.1f\n", a.angle);
                m_pHost->Trace(line);
            }
        } else if (!m_shotQueue.IsEmpty()) {
            ShotCommand s;
            m_shotQueue.Pop(&s);
            // Set before StartShot, which tests m_power and not the velocity.
            m_power = static_cast<float>(s.power);
            g_spin = 0.0f;   // the spin is not part of the message
            StartShot(s.vx, s.vy);
        }
        return;
    }
    // The power swings up and down while the button is held. With m_maxPower at 30 and a start
    // from 0, it gains 1.5 per update and reaches 30 at the 20th. It stays there through the 36th,
    // where the hold count passes 16 and the step turns negative, and the 37th gives 28.5.
    // Falling, it goes from 3 to 1.5, which is under the floor, so the next update climbs to 3
    // again.
    if (m_charging) {
        if (m_power <= kPowerFloor) {
            g_powerStep = kPowerStep;
            g_powerHold = 0;
        }
        // A running hold count freezes the power at the top.
        if (g_powerHold == 0)
            m_power += g_powerStep;
        if (m_power >= m_maxPower && ++g_powerHold > kPowerHoldUpdates) {
            g_powerStep = -kPowerStep;
            g_powerHold = 0;
        }
        // The angle is in degrees. With a power of 18 the pull is 10 long: angle 0 gives (0, 10),
        // angle 90 gives (-10, 0).
        double a = g_cueAngle * 2.0 * kPi / 360.0;
        g_cuePullX = static_cast<float>(-m_power * std::sin(a) / kPullDivisor);
        g_cuePullY = static_cast<float>(m_power * std::cos(a) / kPullDivisor);
        if (IsOnline() && ++g_aimSendTick > kAimSentEvery - 1) {
            g_aimSendTick = 0;
            AimUpdate aim{g_cueAngle, g_cuePullX, g_cuePullY};
            Send(GM_AIM, &aim, sizeof aim);
        }
    } else if (IsOnline() && ++g_aimSendTick > kAimSentEvery - 1) {
        g_aimSendTick = 0;
        // With no charge the pull is sent as zero, so the other views show the cue at rest. The
        // send counter is shared with the charging branch, so switching between them does not
        // restart the interval.
        AimUpdate aim{g_cueAngle, 0.0f, 0.0f};
        Send(GM_AIM, &aim, sizeof aim);
    }
}

void CGamePlay::StartShot(float vx, float vy) {
    // A release without power is no stroke: the cue goes back and the game state stays as it was.
    if (m_power < kMinShotPower) {
        g_cuePullX = g_cuePullY = 0.0f;
        m_power = 0.0f;
        return;
    }
    DWORD begun = m_pHost->TickCount();
    g_gameState = GS_SHOT_RUNNING;
    m_shotResult.BeginShot();
    // The whole shot is computed here in one go; ReplayShot afterwards only picks frames by
    // elapsed time.
    SimulateShot(vx, vy);
    m_shotStartTick = g_tickNow;
    // Wider than the server's count, which may be any int.
    m_replayStroke = static_cast<int64_t>(m_strokeCount) + 1;
    m_firstFrameShown = false;
    char line[112];
    std::snprintf(line, sizeof line, "CGameView::StartShot() : stroke %" PRId64 " at %u, simulated in %u ms\n",
                  m_replayStroke, static_cast<unsigned>(begun), static_cast<unsigned>(m_pHost->TickCount() - begun));
    m_pHost->Trace(line);
}

DWORD HashBallPositions(const BallState* balls) {
    DWORD h = 2166136261u;
    for (int i = 0; i < kBallCount; ++i) {
        unsigned char bytes[2 * sizeof(float)];
        // The raw bytes are hashed, so the smallest difference in a float shows, and even 0.0 and
        // -0.0 give different results.
        std::memcpy(bytes, &balls[i].x, sizeof(float));
        std::memcpy(bytes + sizeof(float), &balls[i].y, sizeof(float));
        for (unsigned char b : bytes) {
            h ^= b;
            h *= 16777619u;
        }
    }
    return h;
}

void CGamePlay::ReplayShot() {
    // The frame follows from time, not from the number of updates, so a slow view skips frames but
    // ends on time. With a start at 0xFFFFFFF0 and now at 0x10, the difference is still 32.
    DWORD elapsed = (g_tickNow - m_shotStartTick) / kGameTickMs;   // unsigned: right across the wrap
    DWORD last = static_cast<DWORD>(m_frameCount < 0 ? 0 : m_frameCount);
    // f can equal m_frameCount itself, so m_frames needs an entry at that index too.
    DWORD f = elapsed < last ? elapsed : last;
    bool lastFrame = f == last;

    // The count is read once, so the loop ends after one pass although events not yet due are
    // pushed back meanwhile. Due means at or before f: if the replay jumps from frame 40 to 43, a
    // sound at 41 is still played.
    for (int n = m_shotEvents.GetCount(); n > 0; --n) {
        ShotSoundEvent e;
        m_shotEvents.Pop(&e);
        if (static_cast<DWORD>(e.frame < 0 ? 0 : e.frame) > f) {
            m_shotEvents.Push(e);
            continue;
        }
        switch (e.kind) {
        case SHOT_EVENT_CUE: PlaySoundIfOn(SOUND_CUE); break;
        case SHOT_EVENT_BALL: PlaySoundIfOn(SOUND_BALL); break;
        case SHOT_EVENT_CUSHION: PlaySoundIfOn(SOUND_CUSHION); break;
        default: break;
        }
    }

    CBall* balls = BallObjects();
    const ShotFrame& frame = m_frames[f];
    if (!m_firstFrameShown) {
        m_firstFrameShown = true;
        char line[96];
        std::snprintf(line, sizeof line, "CGameView::ReplayShot() : stroke %" PRId64 " first frame at %u\n",
                      m_replayStroke, static_cast<unsigned>(m_pHost->TickCount()));
        m_pHost->Trace(line);
    }
    for (int i = 0; i < kBallCount; ++i) {
        const BallPosition& p = frame[i];
        // An entry with z above zero is not applied, and the ball stays where it was last put. The
        // last frame is the exception, and takes x and y with z at 0.
        if (p.z <= 0.0f)
            balls[i].SetPhysicsPosition(p.x, p.y, p.z);
        else if (lastFrame)
            // Frames skipped by a slow update may have held its last move.
            balls[i].SetPhysicsPosition(p.x, p.y, 0.0f);
    }

    // Online, only the shooter's view records potted balls, as it alone sends the shot result. The
    // others still take the ball out of play and sound the pocket.
    bool counts = !IsOnline() || LocalUserShoots();
    for (int i = 0; i < kBallCount; ++i) {
        if (!m_ballInPlay[i] || balls[i].GetX() != kOffTableX)
            continue;
        // Clearing this makes a parked ball count once, though it stays parked in the frames that
        // follow.
        m_ballInPlay[i] = 0;
        if (counts) {
            m_balls[i].onTable = 0;
            // When the list is full, further balls are left out of it and nothing is written past
            // its end.
            if (m_shotResult.pottedCount < kMaxPotted)
                m_shotResult.potted[m_shotResult.pottedCount++] = static_cast<uint8_t>(i);
            // A potted ball raises this count as well, up to 65535 at most.
            if (m_shotResult.railCount < 0xFFFF)
                ++m_shotResult.railCount;
        }
        PlaySoundIfOn(SOUND_POCKET);
    }

    if (!lastFrame)
        return;
    m_power = 0.0f;
    g_cuePullX = g_cuePullY = 0.0f;
    g_spin = 0.0f;
    m_shotEvents.Clear();
    for (int i = 0; i < kBallCount; ++i) {
        // The records take over the drawn positions before the hash and the result message, which
        // both read them.
        m_balls[i].x = balls[i].GetRenderX();
        m_balls[i].y = balls[i].GetRenderY();
    }
    char line[96];
    std::snprintf(line, sizeof line, "CGameView::ReplayShot() : stroke %" PRId64 " balls %08X\n", m_replayStroke,
                  static_cast<unsigned>(HashBallPositions(m_balls)));
    m_pHost->Trace(line);
    if (LocalUserShoots()) {
        ShotReplayRecord record;
        record.shot = m_shotResult;
        for (int i = 0; i < kBallCount; ++i) {
            record.balls[i].onTable = m_balls[i].onTable;
            record.balls[i].x = m_balls[i].x;
            record.balls[i].y = m_balls[i].y;
        }
        Send(GM_SHOT_RESULT, &record, sizeof record);
    }
    g_gameState = GS_SHOT_DONE;
    // Skipped when the cue ball was potted, since its parked position gives no useful line of aim.
    if (!IsOnline() && m_ballInPlay[0]) {
        const CBall& target = balls[FindTargetBall()];
        SelectViewFromAim(target.GetRenderX(), target.GetRenderY());
    }
}

void CGamePlay::OnStartButton() {
    if (g_gameState != GS_WAITING && g_gameState != GS_GAME_OVER) {
        m_pHost->EnableStartButton(0);
        return;
    }
    if (IsOnline()) {
        if (!m_pMyPlayer->IsPlayer()) {
            m_pHost->EnableStartButton(0);
            return;
        }
        // A player in another seat state sends no request and only has the button disabled below.
        if (static_cast<int>(m_pMyPlayer->GetState(nullptr)) == kSeatSeated) {
            m_pHost->StopTimer(TIMER_START_CLOCK);
            m_startTimer = 0;
            SendStartRequest();
            ISeatUser* other = nullptr;
            // The start clock runs only while the opponent is seated too. The seat test comes
            // first because 1 - m_mySeat names the other player only for seats 0 and 1.
            if ((m_mySeat == 0 || m_mySeat == 1) && m_pPlayers && SUCCEEDED(m_pPlayers->Item(1 - m_mySeat, &other)) &&
                other && static_cast<int>(other->GetState(nullptr)) == kSeatSeated)
                StartStartClock();
            for (int& inPlay : m_ballInPlay)
                inPlay = 1;
        }
    } else {
        m_shooterSeat = 0;
        m_players[0].Reset();
        m_players[1].Reset();
        m_players[0].AddShot();
        // Models, textures and sounds stay loaded: only the ball records and
        // the camera start again.
        SetUpTable();
        g_camera.GoToPreset(kCameraTopView);
        RackBalls();
        m_shotResult.Reset();
        m_power = 0.0f;
        g_spin = 0.0f;
        ShowStatusMessage("游戏开始啦");
        // Set before the call below, so the new game is already in its aiming state when NoteState
        // reports it.
        g_gameState = GS_AIMING;
        UpdateAimAndPower();
    }
    SetViewPreset(1);
    m_charging = 0;
    g_cuePullX = g_cuePullY = 0.0f;
    m_pHost->EnableStartButton(0);
    NoteState("OnStartButton");
}

void CGamePlay::OnTimerTick(UINT id) {
    // UpdateGame sets this online while aiming or placing and clears it once a shot runs, so
    // replay time is not charged to the shooter.
    if (m_clockRunning) {
        ++m_shotClock;
        ++m_clockCheck;
    }
    if (id == TIMER_START_CLOCK)
        OnStartClockTimer();
    else if (id == TIMER_KEY_RESET) {
        // Releases every held key, then stops the timer, so one start gives one reset.
        for (int& k : g_keyDown)
            k = 0;
        m_pHost->StopTimer(TIMER_KEY_RESET);
    }
}

float CGamePlay::BallDistance(int a, int b) {
    const CBall* balls = BallObjects();
    double dx = static_cast<double>(balls[a].GetRenderX()) - balls[b].GetRenderX();
    double dy = static_cast<double>(balls[a].GetRenderY()) - balls[b].GetRenderY();
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

int CGamePlay::FindTargetBall() {
    int shooter = m_shooterSeat == 1 ? 1 : 0;
    int first, lastBall;
    switch (m_players[shooter].group) {
    case GROUP_NONE: first = 1; lastBall = 15; break;
    case GROUP_SOLIDS: first = 1; lastBall = 7; break;
    case GROUP_STRIPES: first = 9; lastBall = 15; break;
    default: return 8;
    }
    // Ball 8 is the answer unless a ball of the group is still in play, so a cleared group leads
    // to it without a special case.
    int found = 8;
    // Beyond any distance on the table, whose diagonal is about 284 for the half sizes of 127 and
    // 63.5 used below. Equal distances keep the lower number.
    float best = 1000.0f;
    for (int i = first; i <= lastBall; ++i) {
        if (i == 8 || !m_ballInPlay[i])
            continue;
        float d = BallDistance(0, i);
        if (d < best) {
            best = d;
            found = i;
        }
    }
    return found;
}

void CGamePlay::SelectViewFromAim(float x, float y) {
    const CBall& cue = BallObjects()[0];
    double cx = cue.GetRenderX(), cy = cue.GetRenderY();
    // A line parallel to an edge would give a slope of zero or a division by zero; the current
    // view is kept.
    if (x == cx || y == cy)
        return;
    double k = (y - cy) / (x - cx);
    // The line through target and cue ball is extended to the four edges. The edge it meets behind
    // the cue ball picks the preset, so the camera looks along the shot.
    double yL = cy + k * (-127.0 - cx);
    double yR = cy + k * (127.0 - cx);
    double xB = cx + (-63.5 - cy) / k;
    double xT = cx + (63.5 - cy) / k;
    auto in = [](double v, double lo, double hi) { return v >= lo && v <= hi; };
    int code = -1;
    if (x > cx && y > cy) {
        // With the cue ball at (0, 0), a target at (60, 12) meets the left edge at y = -25.4 and
        // gives 1. A target at (60, 30) meets it at -63.5, near the corner, and gives 5. A target
        // at (30, 60) misses that edge and meets the bottom at x = -31.75, giving 0.
        if (in(yL, -50.0, 63.5)) code = 1;
        else if (yL >= -63.5 && yL < -50.0) code = 5;
        else if (in(xB, -110.0, 127.0)) code = 0;
        else if (xB >= -127.0 && xB < -110.0) code = 5;
    } else if (x < cx && y > cy) {
        if (in(yR, -50.0, 63.5)) code = 3;
        else if (yR >= -63.5 && yR < -50.0) code = 6;
        else if (in(xB, -127.0, 110.0)) code = 0;
        else if (xB > 110.0 && xB <= 127.0) code = 6;
    } else if (x < cx && y < cy) {
        if (in(yR, -63.5, 50.0)) code = 3;
        else if (yR > 50.0 && yR <= 63.5) code = 7;
        else if (in(xT, -127.0, 110.0)) code = 2;
        else if (xT > 110.0 && xT <= 127.0) code = 7;
    } else {
        // Only x > cx with y < cy is left here, as equal coordinates have returned above.
        if (in(yL, -63.5, 50.0)) code = 1;
        else if (yL > 50.0 && yL <= 63.5) code = 8;
        else if (in(xT, -110.0, 127.0)) code = 2;
        else if (xT >= -127.0 && xT < -110.0) code = 8;
    }
    if (code >= 0)
        SetViewPreset(code);
}
