// Whatever the other views and the server send: a byte string read as a
// sequence of game messages, game states, updates and timer ticks given to
// an online game play. Nothing may crash, and the queues and the state stay
// within their bounds.
#include "PlayFakes.h"

#include "FrameClock.h"
#include "GameStateRecord.h"

#include <cstdlib>
#include <cstring>

namespace {

void Check(bool ok) {
    if (!ok)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    if (size < 1)
        return 0;
    // Byte 0: the local seat, whether the local user plays, who shoots.
    FakePlayHost host;
    FakeSite site;
    FakeSeatUser me;
    me.seat = data[0] & 1;
    me.player = (data[0] & 2) == 0;
    site.me = &me;
    CBall balls[kBallCount];
    g_gameState = GS_WAITING;
    g_onlineMode = 1;
    g_tickNow = 1000;
    CGamePlay play(&host, balls);
    play.SetUpTable();
    for (int i = 0; i < kBallCount; ++i)
        balls[i].Init(i, 7, 1);
    play.RackBalls(7);
    play.SetSite(&site);
    play.InitGameSession();
    play.m_shooterSeat = (data[0] >> 2) & 1;
    g_gameState = (data[0] >> 3) % 6;

    size_t at = 1;
    while (at + 2 <= size) {
        int op = data[at] & 3;
        size_t length = data[at + 1];
        at += 2;
        if (length > size - at)
            length = size - at;
        const unsigned char* p = data + at;
        at += length;
        switch (op) {
        case 0:   // a game message: type, then its payload
            if (length > 0)
                play.OnGameEvent(p[0], p + 1, static_cast<int>(length - 1));
            break;
        case 1: {   // a game state: the bytes given, the rest zero
            GameSnapshot s;
            std::memcpy(&s.record, p, length < sizeof s.record ? length : sizeof s.record);
            play.OnGameState(&s.record);
            break;
        }
        case 2:   // updates over some ticks
            for (size_t i = 0; i <= length % 8; ++i) {
                g_tickNow += static_cast<DWORD>(length) * kGameTickMs;
                play.UpdateGame();
            }
            break;
        default:   // timer messages
            for (size_t i = 0; i <= length % 40; ++i)
                play.OnTimerTick(length & 1 ? TIMER_SECOND : TIMER_START_CLOCK);
            break;
        }
        Check(g_gameState >= GS_WAITING && g_gameState <= GS_GAME_OVER);
        Check(play.m_aimQueue.GetCount() <= kMaxQueuedAims);
        Check(play.m_shotQueue.GetCount() <= kMaxQueuedShots);
        Check(play.m_placementQueue.GetCount() <= 1);
        Check(play.m_snapshotQueue.GetCount() <= 1);
        Check(play.m_shotResult.pottedCount <= kMaxPotted);
    }
    return 0;
}
