// The game view's portable half: the table's records, the shot simulation's
// tables, rack and placement geometry and the local rules. The window class
// derives from it; nothing here needs a window or an OpenGL context.
#pragma once

#include "Ball.h"
#include "BallState.h"
#include "FifoQueue.h"
#include "GameGlobals.h"
#include "GameMessages.h"
#include "GameStateRecord.h"
#include "IGameTableView.h"
#include "PlayerState.h"
#include "ShotResult.h"
#include "ShotSoundEvent.h"
#include "WinTypes.h"

#include <memory>

const int kBallCount = 16;
const int kMaxFrames = 2000;

// Physics units: x, y on the table, z 1 at rest, 0 rolling, negative sinking.
struct BallPosition {
    float x, y, z;
};

struct BallVelocity {
    float vx, vy;
};

typedef BallPosition ShotFrame[kBallCount];

struct TableRect {
    int left, top, right, bottom;
};

struct TablePoint {
    int x, y;
};

class CGameTable {
public:
    // The table moves the 16 ball objects it is given (the view's g_balls).
    explicit CGameTable(CBall* ballObjects = g_balls);
    virtual ~CGameTable();
    CGameTable(const CGameTable&) = delete;
    CGameTable& operator=(const CGameTable&) = delete;

    // The table part of the scene set-up: ball records numbered and on the
    // table, and the table's sizes.
    void SetUpTable();

    // Shot simulation (physics units).
    void SimulateShot(float vx, float vy);
    void CollideBalls(BallPosition* a, BallPosition* b, int ia, int ib);
    void CollideCueBall(BallPosition* a, BallPosition* b, int ia, int ib);
    void PocketDropStep(int i);

    // Rack and placement (render units).
    void RackBalls();
    void RackBalls(DWORD seed);
    int IsCueBallPlacementValid();
    int RespotBall(int ball);
    static int IsWithinDistance(int x1, int y1, int x2, int y2, int r);

    // Local rules of a finished shot.
    void ApplyPoolRules();
    static int GetBallGroup(int ball);

    CBall* BallObjects() const { return m_ballObjects; }

    // Effects on the view around the table; none when empty.
    IGameTableView* m_pTableView;

    int m_refCount;
    float m_power;
    float m_shotVX, m_shotVY;
    float m_maxPower;
    int m_frameCount;
    DWORD m_shotStartTick;

    BallPosition m_prevPos[kBallCount];
    BallPosition m_curPos[kBallCount];
    BallVelocity m_velocity[kBallCount];
    std::unique_ptr<ShotFrame[]> m_frames;   // kMaxFrames frames

    int m_stepsPerUnit;
    float m_sinkRate;
    float m_jawFactor;
    float m_collisionDamping;
    float m_ballDeceleration;
    float m_cushionLoss;

    int m_ballInPlay[kBallCount];
    int m_charging;
    int m_placementAllowed;
    int m_placementValid;
    PlayerState m_players[2];
    ShotResult m_shotResult;
    int m_shooterSeat;
    int m_mySeat;
    BYTE m_winnerSeat;
    int m_strokeCount;

    CFifoQueue<AimUpdate> m_aimQueue;
    CFifoQueue<ShotCommand> m_shotQueue;
    CFifoQueue<GameSnapshot> m_snapshotQueue;
    CFifoQueue<CueBallPlacement> m_placementQueue;
    CFifoQueue<ShotSoundEvent> m_shotEvents;

    BallState m_balls[kBallCount];
    char m_playerNames[2][32];

    float m_ballDiameter;
    float m_tableHalfLength;
    float m_tableHalfWidth;
    TableRect m_dragBox;

    int m_shotClock;
    int m_myDrawRequests;
    int m_clockCheck;
    TablePoint m_mouseTablePoint;
    int m_clockRunning;
    int m_startCountdown;
    UINT m_startTimer;
    int m_clientWidth, m_clientHeight;

private:
    CBall* m_ballObjects;
};
