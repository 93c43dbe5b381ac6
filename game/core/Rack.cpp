// Rack, cue-ball placement, re-spotting and the integer distance test
// (render units).
#include "GameTable.h"
#include "TableRandom.h"

#include <chrono>
#include <cmath>
#include <cstdint>

CTableRandom g_tableRandom;

// Scales a draw to the range -a to a: 0 gives -a and 32767 gives a.
double SymmetricRandom(float a) {
    int v = g_tableRandom.Next();
    return (v * 2.0 / CTableRandom::kMax - 1.0) * a;
}

namespace {

const float kRackJitter = 0.05f;
const double kRackDiameter = 7.5;
const float kFootSpotX = 63.5f;
const float kCueSpotX = -80.0f;
const int kPlacementBand = 45;   // width of the band the cue ball may be placed in

struct RackSpot {
    float k, m;   // rows towards +x (in u), columns across (in S)
};
// Indexed by rack position. Three u make one row, about 6.63 units at a spacing of 7.65. Position
// 5 is the front ball on the foot spot, 8 the middle of the rack, 1 and 15 the back corners.
const RackSpot kRackSpots[16] = {
    {0, 0},      // the cue ball's entry, not used
    {12, -2}, {9, -1.5f}, {6, -1}, {3, -0.5f}, {0, 0}, {12, -1}, {9, -0.5f}, {6, 0},
    {3, 0.5f}, {12, 0}, {9, 0.5f}, {6, 1}, {12, 1}, {9, 1.5f}, {12, 2},
};

DWORD TickCount() {
    using namespace std::chrono;
    return static_cast<DWORD>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// trunc(v) as an int, or false when v is not finite or too large for any
// table distance, so such a ball counts as far away.
bool TruncToInt(double v, int* out) {
    // The negated comparison also refuses not-a-number, before the cast to int.
    if (!(std::fabs(v) < 1.0e6))
        return false;
    *out = static_cast<int>(v);
    return true;
}

// Draws again until an unused ball comes up; the 8 is fixed at the middle position.
void Shuffle(int order[16]) {
    bool used[17] = {};
    order[0] = 0;
    order[8] = 8;
    used[0] = used[8] = true;
    used[16] = true;   // only v = 32767 draws 16; refused like a used ball
    for (int p = 1; p < 16; ++p) {
        if (p == 8)
            continue;
        int c;
        do {
            c = g_tableRandom.Next() * 16 / CTableRandom::kMax;
        } while (used[c]);
        used[c] = true;
        order[p] = c;
    }
}

}  // namespace

void CGameTable::RackBalls() { RackBalls(TickCount()); }

void CGameTable::RackBalls(DWORD seed) {
    // The jitter can bring two neighbours closer by at most 0.1 on each axis. At a spacing of 7.65
    // they still stay more than 7.5 apart, so racked balls cannot overlap.
    const float spacing = static_cast<float>(kRackDiameter + 3.0 * kRackJitter);
    const float u = static_cast<float>(std::sqrt(3.0) * spacing / 6.0);
    g_tableRandom.Seed(seed);
    int order[16];
    // Shuffles again until one back corner holds a ball below 8 and the other a ball above it.
    do {
        Shuffle(order);
    } while ((order[1] < 8) == (order[15] < 8));

    m_ballObjects[order[0]].SetRenderPosition(kCueSpotX, 0.0f);
    for (int p = 1; p < 16; ++p) {
        // Keep jy before jx: swapping the draws would change the rack that a given seed produces.
        double jy = SymmetricRandom(kRackJitter);
        double jx = SymmetricRandom(kRackJitter);
        float x = static_cast<float>(kFootSpotX + kRackSpots[p].k * static_cast<double>(u) + jx);
        float y = static_cast<float>(kRackSpots[p].m * static_cast<double>(spacing) + jy);
        m_ballObjects[order[p]].SetRenderPosition(x, y);
    }
    for (int i = 0; i < kBallCount; ++i) {
        m_balls[i].onTable = 1;
        m_balls[i].reserved0 = 0;
        m_balls[i].x = m_ballObjects[i].GetRenderX();
        m_balls[i].y = m_ballObjects[i].GetRenderY();
        m_ballInPlay[i] = 1;
    }
}

// Also moves the cue ball's record to the clamped mouse point, even when the answer is 0.
int CGameTable::IsCueBallPlacementValid() {
    int x = m_mouseTablePoint.x, y = m_mouseTablePoint.y;
    if (x < m_dragBox.left)
        x = m_dragBox.left;
    if (x > m_dragBox.right)
        x = m_dragBox.right;
    if (y < m_dragBox.bottom)
        y = m_dragBox.bottom;
    if (y > m_dragBox.top)
        y = m_dragBox.top;
    m_balls[0].x = static_cast<float>(x);
    m_balls[0].y = static_cast<float>(y);

    int L = 0;
    if (!TruncToInt(m_ballDiameter, &L))
        return 0;
    // With L = 7 and a half length of 127, the band runs from -120 to -75.
    double minX = L - static_cast<double>(m_tableHalfLength);
    if (!(minX <= x && x <= minX + kPlacementBand))
        return 0;
    if (!(L - static_cast<double>(m_tableHalfWidth) <= y && y <= m_tableHalfWidth - static_cast<double>(L)))
        return 0;
    // For L = 7 this is 197, so centres less than about 14.04 units apart are refused.
    const double minDistance2 = 4.0 * L * L + 1.0;
    for (int i = 1; i < kBallCount; ++i) {
        double dx = x - static_cast<double>(m_balls[i].x);
        double dy = y - static_cast<double>(m_balls[i].y);
        if (dx * dx + dy * dy < minDistance2)
            return 0;
    }
    return 1;
}

// Searches from the ball's spot towards +x in steps of one diameter, then moves to the next row at
// larger y. With D = 7.5 an object ball has eight spots a row, x from 63.5 to 116, in rows from y
// = 0 to 52.5.
int CGameTable::RespotBall(int ball) {
    if (ball < 0 || ball >= kBallCount)
        return 0;
    const float x0 = ball == 0 ? kCueSpotX : kFootSpotX;
    const float D = m_ballDiameter;
    int radius = 0;
    // A diameter of 0 or less would never move the search forward.
    if (!TruncToInt(2.0 * D, &radius) || !(D > 0.0f))
        return 0;
    float x = x0, y = 0.0f;
    for (;;) {
        bool blocked = false;
        int sx = 0, sy = 0;
        if (TruncToInt(x, &sx) && TruncToInt(y, &sy)) {
            for (int i = 0; i < kBallCount && !blocked; ++i) {
                if (i == ball || !m_balls[i].onTable)
                    continue;
                int bx, by;
                if (TruncToInt(m_balls[i].x, &bx) && TruncToInt(m_balls[i].y, &by))
                    blocked = IsWithinDistance(bx, by, sx, sy, radius) != 0;
            }
        }
        if (!blocked)
            break;
        x = static_cast<float>(x + static_cast<double>(D));
        if (x <= 127.0 - D)
            continue;
        x = x0;
        y = static_cast<float>(y + static_cast<double>(D));
        if (y <= 63.5 - D)
            continue;
        return 0;
    }
    // Nothing is written until a free spot is found, so a failed call leaves the table unchanged.
    m_ballInPlay[ball] = 1;
    m_balls[ball].x = x;
    m_balls[ball].y = y;
    m_balls[ball].onTable = 1;
    m_ballObjects[ball].SetRenderPosition(x, y);
    return 1;
}

// Truncating the root widens the test: with r = 15 a distance of 15.9 still counts as within.
int CGameTable::IsWithinDistance(int x1, int y1, int x2, int y2, int r) {
    double dx = static_cast<double>(x1) - x2;
    double dy = static_cast<double>(y1) - y2;
    double d = std::trunc(std::sqrt(dx * dx + dy * dy));
    return d <= r ? 1 : 0;
}
