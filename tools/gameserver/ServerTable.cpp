/*
 * Keeps the judged state of one eight-ball game in step with a working table. A shot is counted
 * and marked pending first; the shooter's replay of it is then checked, loaded onto the table and
 * put through the rules, whose outcome becomes the new state. Rule effects can move balls on that
 * table, so the ball snapshot in the state is taken after them. Refused input returns false before
 * anything is changed.
 */
#include "ServerTable.h"

#include "PoolRules.h"
#include "ShotReplayRecord.h"

#include <cmath>
#include <cstring>

namespace {

const float kTableLimitX = 127.0f;
const float kTableLimitY = 63.5f;

// The rules' effects at the server: only re-spotting touches the table.
class CServerRulesEffects : public IPoolRulesEffects {
public:
    // Holds a reference only, so the table must outlive this object; JudgeShot builds one on the
    // stack for a single ruling.
    explicit CServerRulesEffects(CGameTable& table) : m_table(table) {}
    int RespotBall(int ball) override { return m_table.RespotBall(ball); }
    void ShowStatusMessage(const char*) override {}
    void EnableStartButton() override {}
    void EndGame(int) override {}
    // The shooter places the cue ball itself; until then it waits on its spot.
    void BeginBallInHand(int) override { m_table.RespotBall(0); }
    void ResumeAiming(int) override {}

private:
    CGameTable& m_table;
};

// Runs before any field of the replay reaches the table. kNoBall is the one firstTouched value
// allowed outside the ball range, for a shot that hit nothing.
bool ValidReplay(const ShotReplayRecord& r) {
    const ShotResult& s = r.shot;
    if (s.pottedCount > kMaxPotted) return false;
    for (int i = 0; i < s.pottedCount; ++i)
        if (s.potted[i] >= kBallCount) return false;
    if (s.firstTouched != kNoBall && s.firstTouched >= kBallCount) return false;
    for (const BallState& b : r.balls) {
        if (b.onTable != 0 && b.onTable != 1) return false;
        // A potted ball's position goes on to every view in the next state.
        if (!std::isfinite(b.x) || !std::isfinite(b.y)) return false;
        if (b.onTable && !(std::fabs(b.x) <= kTableLimitX && std::fabs(b.y) <= kTableLimitY)) return false;
    }
    return true;
}

}  // namespace

CServerTable::CServerTable() : m_table(m_ballObjects) {
    m_table.SetUpTable();
    std::memset(static_cast<void*>(&m_state), 0, sizeof m_state);
    m_state.state = GS_WAITING;
    // Zero would name seat 0 as the winner, so the cleared record needs this set explicitly.
    m_state.winner = kNoWinner;
    m_state.message = kNoStatusMessage;
}

// Numbers each ball by its index and resets its start before copying, so table and state hold the
// same values. Call it after the last ball change of a step.
void CServerTable::TakeBalls() {
    for (int i = 0; i < kBallCount; ++i) {
        BallState& b = m_table.m_balls[i];
        b.number = i;
        b.ResetStart();
        m_state.balls[i] = b;
    }
}

void CServerTable::Start(DWORD seed) {
    m_table.SetUpTable();
    m_table.RackBalls(seed);
    std::memset(static_cast<void*>(&m_state), 0, sizeof m_state);
    m_state.state = GS_AIMING;
    m_state.shooter = 0;
    m_state.players[0].Reset();
    m_state.players[1].Reset();
    m_state.players[0].AddShot();
    m_state.message = kNoStatusMessage;
    m_state.winner = kNoWinner;
    m_state.shot.Reset();
    m_drawFrom = -1;
    TakeBalls();
}

void CServerTable::OnShot(const ShotCommand& shot) {
    ++m_state.strokes;
    m_state.state = GS_SHOT_DONE;
    m_state.power = shot.power;
    m_state.vx = shot.vx;
    m_state.vy = shot.vy;
}

// Limits are inclusive: x 127 with y -63 is accepted, x 128 is refused and the cue ball stays
// where it was.
bool CServerTable::OnPlacement(const CueBallPlacement& placement) {
    if (m_state.state != GS_BALL_IN_HAND || placement.final != 1 || placement.valid != 1) return false;
    float x = (float)placement.x, y = (float)placement.y;
    if (!(std::fabs(x) <= kTableLimitX && std::fabs(y) <= kTableLimitY)) return false;
    BallState& cue = m_table.m_balls[0];
    cue.onTable = 1;
    cue.x = x;
    cue.y = y;
    TakeBalls();
    m_state.state = GS_AIMING;
    return true;
}

bool CServerTable::JudgeShot(const void* data, int length) {
    if (!data || length != kShotReplayRecordSize || IsOver()) return false;
    ShotReplayRecord replay;
    std::memcpy(static_cast<void*>(&replay), data, sizeof replay);
    if (!ValidReplay(replay)) return false;

    // What carries over between shots is ours, not the shooter's to say.
    ShotResult shot = replay.shot;
    // Overwritten from the previous state before the rules run, because they read this copy and it
    // is then stored for the next shot.
    shot.tableGroup = m_state.shot.tableGroup;
    shot.solidsWhileOpen = m_state.shot.solidsWhileOpen;
    shot.stripesWhileOpen = m_state.shot.stripesWhileOpen;
    std::memset(shot.reserved, 0, sizeof shot.reserved);
    for (int i = 0; i < kBallCount; ++i) {
        m_table.m_balls[i].onTable = replay.balls[i].onTable;
        m_table.m_balls[i].x = replay.balls[i].x;
        m_table.m_balls[i].y = replay.balls[i].y;
    }
    CServerRulesEffects effects(m_table);
    PoolRulesOutcome outcome = ApplyPoolRules(m_state.players, shot, m_state.shooter, effects);
    m_state.state = outcome.state;
    m_state.shooter = outcome.shooter;
    m_state.message = outcome.code;
    m_state.winner = outcome.winner;
    m_state.shot = shot;
    TakeBalls();
    return true;
}

// ClearDraw frees the pending slot but not the count: with one request per game, a seat's second
// try finds 1 >= 1 and fails until Start zeroes the record.
bool CServerTable::RequestDraw(int seat) {
    if (seat < 0 || seat > 1 || IsOver() || m_drawFrom >= 0) return false;
    if (m_state.drawRequests[seat] >= kDrawRequestsPerGame) return false;
    ++m_state.drawRequests[seat];
    m_drawFrom = seat;
    return true;
}

void CServerTable::EndGame(int winner) {
    m_state.state = GS_GAME_OVER;
    m_state.winner = winner;
    m_state.message = kNoStatusMessage;
    m_drawFrom = -1;
}
