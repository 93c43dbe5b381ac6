// The game at the stand-in server's table: racked by the game core's rack,
// each shot judged by the game core's eight-ball rules. The room decides who
// may send what; this keeps the judged state.
#pragma once

#include "Ball.h"
#include "GameMessages.h"
#include "GameStateRecord.h"
#include "GameTable.h"
#include "WinTypes.h"

const int kDrawRequestsPerGame = 1;
const int kGiveUpFromStroke = 20;

class CServerTable {
public:
    CServerTable();

    // A new game: racked with the seed, seat 0 breaks.
    void Start(DWORD seed);
    const GameStateRecord& State() const { return m_state; }
    int Shooter() const { return m_state.shooter; }
    bool IsOver() const { return m_state.state == GS_GAME_OVER; }

    // The shooter's shot left: one stroke more. Until it is judged the table
    // waits in GS_SHOT_DONE with the shot, which the shooter's view runs
    // again when it gets this state.
    void OnShot(const ShotCommand& shot);
    bool ShotPending() const { return m_state.state == GS_SHOT_DONE; }
    // The shooter's cue ball placement: a final, valid one on the cloth ends
    // the ball in hand there. False when it changes nothing.
    bool OnPlacement(const CueBallPlacement& placement);
    // Judges the shooter's account of a finished shot (a ShotReplayRecord).
    // False, and nothing changed, when it is malformed.
    bool JudgeShot(const void* data, int length);

    // A draw request of the seat; false once it has used its requests.
    bool RequestDraw(int seat);
    // The seat whose draw request waits for an answer, -1 none.
    int PendingDraw() const { return m_drawFrom; }
    void ClearDraw() { m_drawFrom = -1; }

    // The game ends with that winning seat (kNoWinner for a draw).
    void EndGame(int winner);

private:
    void TakeBalls();

    CBall m_ballObjects[kBallCount];
    CGameTable m_table;
    GameStateRecord m_state;
    int m_drawFrom = -1;
};
