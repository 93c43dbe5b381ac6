/*
 * Builds a table in its state before the first game, fills in the ball records and sizes, and
 * sorts ball numbers into groups. The constructor leaves the sizes at zero, so SetUpTable has to
 * run before geometry that uses them. Constructing a table also resets the global game state and
 * spin, which other code shares.
 */
#include "GameTable.h"

#include <cstring>

// The frame count starts at 1999, the last valid index of m_frames, and shooter seat 255 matches
// neither seat 0 nor 1. The ball objects are borrowed, not owned.
CGameTable::CGameTable(CBall* ballObjects)
    : m_pTableView(nullptr),
      m_refCount(0),
      m_power(0.0f),
      m_shotVX(0.0f),
      m_shotVY(0.0f),
      m_maxPower(40.0f),
      m_frameCount(kMaxFrames - 1),
      m_shotStartTick(0),
      m_prevPos{},
      m_curPos{},
      m_velocity{},
      m_frames(new ShotFrame[kMaxFrames]()),
      m_stepsPerUnit(400),
      m_sinkRate(25.0f),
      m_jawFactor(1.0f),
      m_collisionDamping(0.95f),
      m_ballDeceleration(2.4f),
      m_cushionLoss(0.4f),
      m_charging(0),
      m_placementAllowed(0),
      m_placementValid(0),
      m_shooterSeat(255),
      m_mySeat(0),
      m_winnerSeat(0),
      m_strokeCount(0),
      m_playerNames{},
      m_ballDiameter(0.0f),
      m_tableHalfLength(0.0f),
      m_tableHalfWidth(0.0f),
      m_dragBox{0, 0, 0, 0},
      m_shotClock(0),
      m_myDrawRequests(0),
      m_clockCheck(0),
      m_mouseTablePoint{0, 0},
      m_clockRunning(0),
      m_startCountdown(0),
      m_startTimer(0),
      m_clientWidth(0),
      m_clientHeight(0),
      m_ballObjects(ballObjects) {
    // No ball is counted as potted before the first game.
    for (int& inPlay : m_ballInPlay)
        inPlay = 1;
    g_gameState = GS_WAITING;
    g_spin = 0.0f;
}

CGameTable::~CGameTable() = default;

void CGameTable::SetUpTable() {
    // Makes index and ball number agree; positions are not touched.
    for (int i = 0; i < kBallCount; ++i) {
        BallState& b = m_balls[i];
        b.number = i;
        b.onTable = 1;
        b.reserved0 = 0;
        std::memset(b.reserved1, 0, sizeof(b.reserved1));
    }
    // Whole units, so the half width of 63.5 becomes 63; top is greater than bottom because y
    // grows upwards.
    m_dragBox = TableRect{-127, 63, 127, -63};
    m_ballDiameter = 7.5f;
    m_tableHalfLength = 127.0f;
    m_tableHalfWidth = 63.5f;
}

// Balls 0 and 8 form groups of their own; numbers outside 0 to 15, such as -1 or 16, give
// GROUP_NONE.
int CGameTable::GetBallGroup(int ball) {
    if (ball == 0)
        return GROUP_CUE;
    if (ball >= 1 && ball <= 7)
        return GROUP_SOLIDS;
    if (ball == 8)
        return GROUP_BLACK;
    if (ball >= 9 && ball <= 15)
        return GROUP_STRIPES;
    return GROUP_NONE;
}
