// The eight-ball rules of local play as a plain function of the records, so
// that a server can judge shots with them too.
#pragma once

#include "PlayerState.h"
#include "ShotResult.h"

// What the rules do to the table and the view around it, in the order the
// rules do it.
class IPoolRulesEffects {
public:
    // Puts a potted ball back on the table; 0 when no spot is free.
    virtual int RespotBall(int ball) = 0;
    virtual void ShowStatusMessage(const char* text) = 0;
    virtual void EnableStartButton() = 0;
    // The game ended; `winner` is the winning seat.
    virtual void EndGame(int winner) = 0;
    // The cue ball was potted: `shooter` places it (cue ball on the table at
    // the aim point, placement allowed, view preset 1).
    virtual void BeginBallInHand(int shooter) = 0;
    // `shooter` aims next (the aiming work of one update).
    virtual void ResumeAiming(int shooter) = 0;

protected:
    ~IPoolRulesEffects() = default;
};

struct PoolRulesOutcome {
    int code;      // status code (text 59153 + code), -1 none
    int state;     // GS_AIMING, GS_BALL_IN_HAND or GS_GAME_OVER
    int shooter;   // seat to shoot next
    int winner;    // winning seat, 255 while the game goes on
};

// Judges the finished shot: updates the players and the shot's table group
// and open-table counters, and reports its effects. A shooter other than 0
// or 1 is taken as seat 0.
PoolRulesOutcome ApplyPoolRules(PlayerState players[2], ShotResult& shot, int shooter,
                                IPoolRulesEffects& effects);
