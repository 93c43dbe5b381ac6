// The game module interfaces: what the table site asks and tells the game.
#include "GamePlay.h"

#include "GameStateRecord.h"
#include "IGameSite.h"
#include "ISeatUser.h"
#include "IUserCollection.h"
#include "TableRandom.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

const int kSeatReady = 4;
const int kSeatSeated = 3;

// Guards the indexing of two-element arrays; a winner of 255 fails it.
bool IsSeat(int seat) { return seat == 0 || seat == 1; }

}  // namespace

HRESULT CGamePlay::QueryNumber(int* out) {
    if (out == nullptr)
        return E_INVALIDARG;
    *out = 180000;
    return S_OK;
}

HRESULT CGamePlay::GetPlayerCounts(int* out3) {
    if (out3 == nullptr)
        return E_INVALIDARG;
    out3[0] = out3[1] = out3[2] = 2;
    return S_OK;
}

HRESULT CGamePlay::QueryText(char* out) {
    if (out == nullptr)
        return E_INVALIDARG;
    out[0] = '\0';
    return S_OK;
}

HRESULT CGamePlay::QueryOption1() { return S_OK; }
HRESULT CGamePlay::QueryOption2() { return E_FAIL; }

HRESULT CGamePlay::GetGameOptions(int* out3) {
    if (out3 == nullptr)
        return E_INVALIDARG;
    out3[0] = out3[1] = out3[2] = 5;
    return S_OK;
}

HRESULT CGamePlay::SetSite(IGameSite* site) {
    if (site == nullptr)
        return E_INVALIDARG;
    // The new reference is taken before the old one is dropped, so passing the current site again
    // cannot release its last reference.
    site->AddRef();
    if (m_pSite)
        m_pSite->Release();
    m_pSite = site;
    m_pPlayers = nullptr;
    site->GetPlayers(&m_pPlayers);
    return S_OK;
}

// Needs SetSite first. Without a site or a local player it reports S_OK and leaves the session
// untouched.
HRESULT CGamePlay::InitGameSession() {
    ISeatUser* me = nullptr;
    if (m_pSite == nullptr || FAILED(m_pSite->GetMyPlayer(&me)) || me == nullptr)
        return S_OK;
    m_pMyPlayer = me;
    g_sessionJoined = 1;
    m_mySeat = me->GetSeat(nullptr);

    g_gameState = GS_WAITING;
    // Moves and states left over from an earlier session must not be replayed in this one.
    m_shotQueue.Clear();
    m_aimQueue.Clear();
    m_snapshotQueue.Clear();
    m_placementQueue.Clear();
    m_power = 0.0f;
    m_pHost->EnableStartButton(me->IsPlayer() ? 1 : 0);
    g_tableRandom.Seed(m_pHost->TickCount());
    WriteSessionChat();
    char line[96];
    std::snprintf(line, sizeof line, "CGameView::InitGameSession() : seat %d, %s\n", m_mySeat,
                  me->IsPlayer() ? "player" : "looker-on");
    m_pHost->Trace(line);
    NoteState("InitGameSession");
    return S_OK;
}

HRESULT CGamePlay::ResetGame() { return S_OK; }

HRESULT CGamePlay::OnGameStart() {
    ShowStatusMessage("游戏开始啦!");
    m_pHost->StopTimer(TIMER_START_CLOCK);
    // Cleared along with the timer, because OnPlayerChanged starts the clock when this is 0.
    m_startTimer = 0;
    return S_OK;
}

HRESULT CGamePlay::OnGameEnd(const void*, int) { return S_OK; }
HRESULT CGamePlay::OnGameResult(const void*, int) { return S_OK; }
HRESULT CGamePlay::OnSiteReset() { return E_NOTIMPL; }

HRESULT CGamePlay::OnGameState(const GameStateRecord* record) {
    GameStateRecord r;
    // The same checks as for a received payload: states 0..5, shooter 0 or 1,
    // winner 0, 1 or 255, at most 16 potted balls, finite ball positions.
    if (record == nullptr || !ReadGameStateRecord(record, kGameStateRecordSize, &r))
        return E_INVALIDARG;
    // A newer record replaces a waiting one, whether it is applied now or parked.
    m_snapshotQueue.Clear();
    if (g_gameState == GS_SHOT_RUNNING) {
        // Only the newest waits for the end of the replay; moves sent after
        // it must survive until it is applied.
        GameSnapshot s;
        s.record = r;
        m_snapshotQueue.Push(s);
        // These moves came before the record and are superseded by it; the ones that arrive later
        // are queued behind it.
        m_shotQueue.Clear();
        m_aimQueue.Clear();
        m_placementQueue.Clear();
        return S_OK;
    }
    ApplyGameState(r, true);
    return S_OK;
}

// Copies the record into the game, then derives buttons, view, messages and turn from it. With
// clearMoves false the queued moves stay, which a parked record needs to keep those that arrived
// after it.
void CGamePlay::ApplyGameState(const GameStateRecord& r, bool clearMoves) {
    char line[96];
    std::snprintf(line, sizeof line, "CGameView::OnGameState() : state %d, shooter %d, strokes %d\n",
                  static_cast<int>(r.state), static_cast<int>(r.shooter), static_cast<int>(r.strokes));
    m_pHost->Trace(line);
    g_gameState = r.state;
    m_shooterSeat = r.shooter;
    m_strokeCount = r.strokes;
    // A seat other than 0 or 1 would index outside drawRequests.
    if (IsSeat(m_mySeat))
        m_myDrawRequests = r.drawRequests[m_mySeat];
    m_shotResult = r.shot;
    m_players[0] = r.players[0];
    m_players[1] = r.players[1];
    CBall* balls = BallObjects();
    // Three copies of a ball have to agree: the game record, the drawn object and the in-play
    // flag.
    for (int i = 0; i < kBallCount; ++i) {
        m_balls[i] = r.balls[i];
        balls[i].SetRenderPosition(r.balls[i].x, r.balls[i].y);
        m_ballInPlay[i] = r.balls[i].onTable != 0;
    }

    m_power = 0.0f;
    if (clearMoves) {
        m_shotQueue.Clear();
        m_aimQueue.Clear();
        m_placementQueue.Clear();
    }
    if (r.message != kNoStatusMessage)
        ShowStatusMessage(GameStatusText(r.message));
    m_pHost->EnableStartButton(r.state == GS_GAME_OVER && IsLocalPlayer() ? 1 : 0);

    if (r.state == GS_BALL_IN_HAND) {
        m_placementAllowed = 1;
        // Starts as invalid, so a click places nothing until OnMouseMoveAt has checked a position.
        m_placementValid = 0;
        SetViewPreset(1);
    } else {
        m_placementAllowed = 0;
    }

    // The record holds a shot that this player's view has to run. Velocities are checked here
    // because the checks named in OnGameState cover ball positions but not vx and vy.
    if (r.state == GS_SHOT_DONE && LocalUserShoots() && std::isfinite(r.vx) && std::isfinite(r.vy) &&
        std::fabs(r.vx) <= kMaxReceivedVelocity && std::fabs(r.vy) <= kMaxReceivedVelocity) {
        m_power = static_cast<float>(r.power);
        m_shotVX = r.vx;
        m_shotVY = r.vy;
        // The state goes back to aiming before StartShot, as it is when OnLButtonUpAt starts a
        // shot. Later tests that need the received state therefore read r.state.
        g_gameState = GS_AIMING;
        g_spin = 0.0f;
        StartShot(r.vx, r.vy);
    }

    m_shotClock = 0;
    m_clockCheck = 0;

    // Shown after the record's own message. A player reads a win or a loss from his side, while a
    // looker-on reads the winner's name.
    if (r.state == GS_GAME_OVER && r.winner != kNoWinner) {
        if (IsLocalPlayer()) {
            ShowStatusMessage(r.winner == m_mySeat ? "哈哈，我赢了!" : "呜呜，我输了!");
        } else if (IsSeat(r.winner)) {
            // Eight spare bytes hold the two appended characters, up to 6 bytes in UTF-8; the
            // terminator is already counted in the name's size. The copy relies on OnPlayerChanged
            // having terminated the name.
            char line[sizeof m_playerNames[0] + 8];
            std::strcpy(line, m_playerNames[r.winner]);
            std::strcat(line, "蠃了");
            ShowStatusMessage(line);
        }
    }

    if (LocalUserShoots()) {
        m_pHost->BringMainWindowToFront();
        // OnMouseMoveAt reads this flag online and ignores aiming while it is 0.
        g_myTurn = 1;
        // With the ball in hand, the view preset chosen above is kept.
        if (g_gameState != GS_BALL_IN_HAND) {
            const CBall& target = BallObjects()[FindTargetBall()];
            SelectViewFromAim(target.GetRenderX(), target.GetRenderY());
        }
    } else {
        g_myTurn = 0;
    }
    // Ends a charge begun under the old state, so mouse moves update the aim point again.
    m_charging = 0;
    NoteState("OnGameState");
}

HRESULT CGamePlay::OnPlayerChanged(int seat, int state, ISeatUser* user) {
    if (user == nullptr)
        return E_FAIL;
    if (!user->IsPlayer() || !user->IsActive())
        return S_OK;
    if (IsSeat(seat)) {
        // One zeroed byte beyond kUserNameSize keeps the text terminated even if the name fills
        // all of it.
        char name[kUserNameSize + 1] = {};
        user->GetName(name);
        std::memcpy(m_playerNames[seat], name, sizeof m_playerNames[seat]);
        // A name that fills the stored field is cut here, so string functions find an end.
        m_playerNames[seat][sizeof m_playerNames[seat] - 1] = '\0';
    }
    // The clock starts when the other seat is ready while the local player is merely seated.
    // Testing m_startTimer keeps a repeated ready message from restarting the countdown.
    if (m_pMyPlayer && seat != m_pMyPlayer->GetSeat(nullptr) && state == kSeatReady &&
        m_pMyPlayer->GetState(nullptr) == kSeatSeated && m_startTimer == 0)
        StartStartClock();
    return S_OK;
}

// Payload lengths are left to the handlers. Known types return E_NOTIMPL even after being handled,
// and an unknown type returns E_FAIL.
HRESULT CGamePlay::OnGameEvent(int type, const void* payload, int length) {
    switch (type) {
    case GM_AIM: OnAimMsg(payload, length); break;
    case GM_SHOT: OnShotMsg(payload, length); break;
    case GM_PLACEMENT: OnPlacementMsg(payload, length); break;
    case GM_GIVE_UP:
    case GM_UNUSED_12: break;
    case GM_DRAW_ANSWER: OnDrawAnswerMsg(payload, length); break;
    case GM_DRAW_REQUEST: OnDrawRequestMsg(payload, length); break;
    case GM_VIEW_PRESET: OnViewPresetMsg(payload, length); break;
    default: return E_FAIL;
    }
    return E_NOTIMPL;
}

HRESULT CGamePlay::CanQuit() {
    // Depends on the order of the state values: those from GS_AIMING to GS_SHOT_DONE count as a
    // game in progress.
    if (!IsOnline() || g_gameState < GS_AIMING || g_gameState > GS_SHOT_DONE)
        return S_OK;
    int answer = PLAY_ANSWER_NO;
    // Gone meanwhile: there is nothing left to keep.
    if (!AskHost("如果现在退出，将视为逃跑，您的确要退出吗？", PLAY_BOX_YES_NO, &answer))
        return S_OK;
    // E_FAIL keeps the player in the game; the answer starts as no, so leaving takes an explicit
    // yes.
    return answer == PLAY_ANSWER_YES ? S_OK : E_FAIL;
}

HRESULT CGamePlay::OnPlayerSeated(int, ISeatUser* user) {
    // Does not look at m_startTimer, so another player sitting down gives a full countdown again.
    if (user && user->IsPlayer() && m_pMyPlayer && m_pMyPlayer->GetState(nullptr) == kSeatReady)
        StartStartClock();
    return E_NOTIMPL;
}

HRESULT CGamePlay::OnPlayerLeft(int, ISeatUser* user) {
    if (user && user->IsPlayer()) {
        // The departure of a player, unlike that of a looker-on, cancels the countdown.
        m_pHost->StopTimer(TIMER_START_CLOCK);
        m_startTimer = 0;
    }
    return S_OK;
}

HRESULT CGamePlay::OnPlayerOffline(int, ISeatUser*) { return E_NOTIMPL; }
HRESULT CGamePlay::OnPlayerBack(int, ISeatUser*) { return S_OK; }

// Refills the countdown before starting the timer; the nonzero m_startTimer marks the clock as
// running.
void CGamePlay::StartStartClock() {
    m_startCountdown = kStartClockSeconds;
    m_pHost->StartTimer(TIMER_START_CLOCK, 1000);
    m_startTimer = TIMER_START_CLOCK;
}

void CGamePlay::OnStartClockTimer() {
    // Decrements first: from 3, two ticks return early and the third goes on.
    if (--m_startCountdown > 0)
        return;
    m_pHost->StopTimer(TIMER_START_CLOCK);
    // A player who got ready in time keeps the window and the clock can start again; one who did
    // not has the main window closed.
    if (m_pMyPlayer == nullptr || m_pMyPlayer->GetState(nullptr) == kSeatReady)
        m_startTimer = 0;
    else
        m_pHost->CloseMainWindow();
}
