// Hostile server command sequences through the link and the side panel's
// protocol core, the real table site and the real game play. Each input is a
// run of records {u8 how, u8 command, u16 length, bytes}: how bit 0 hands the
// bytes to the link as a raw frame (any key word), else they are framed with
// the right key; bit 1 runs game updates over some ticks; bit 2 sends timer
// messages; bit 3 reports the connection closed; bits 4-5 pick one local
// action (start button, closing the window, a user-menu command) and bit 6
// answers its boxes Yes. Nothing may crash, and the side panel, the site and
// the play must stay consistent; no ball may be placed at a position that is
// no number. Its dictionary and seeds bring floats that are no numbers and
// counts at the ends of their range into the records (UBSan watches the
// arithmetic on them).
#include "CRightViewCore.h"
#include "CSeatUser.h"
#include "FakeLinkTransport.h"
#include "FakeRightViewEffects.h"
#include "FuzzServerRecords.h"
#include "FrameClock.h"
#include "PlayFakes.h"
#include "RoomTexts.h"
#include "SafeLink.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

namespace {

DWORD Ticks() { return 0x2468ACE0u; }

void Check(bool ok) {
    if (!ok) std::abort();
}

class NoWindow : public IGameSiteWindow {
public:
    bool yes = false;
    void CloseMainWindow() override {}
    void BringMainWindowForward() override {}
    bool MainWindowExists() override { return true; }
    bool AskYesNo(const char*, const char*) override { return yes; }
};

void LocalAction(int which, CRightViewCore& core, CGamePlay& play, CFakeRightViewEffects& fx) {
    switch (which) {
    case 1: play.OnStartButton(); break;
    case 2: core.QueryCloseGame(); break;
    case 3: {
        if (core.UserCount() == 0) break;
        WORD id = core.UserAt(static_cast<int>(fx.now % static_cast<DWORD>(core.UserCount()))).user.id;
        std::vector<UserMenuItem> items;
        core.BuildUserMenu(id, &items);
        core.OnCheckNetwork();
        core.OnAllowLookerOn();
        core.OnTalkTo();
        fx.input = "/wave";
        core.SendChatFromInput(true);
        break;
    }
    default: break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    g_gameState = GS_WAITING;
    g_onlineMode = 1;
    g_myTurn = 0;
    g_spin = 0.0f;
    g_tickNow = 1000;
    g_soundAvailable = 0;
    g_sessionJoined = 0;
    for (int& k : g_keyDown) k = 0;

    CFakeLinkTransport net;
    FakePlayHost host;
    NoWindow window;
    CBall balls[kBallCount];
    CFakeRightViewEffects fx;
    CFakeGameKind kind;
    {
        CRightViewCore core;
        CSafeLink link(net, Ticks);
        CGamePlay play(&host, balls);
        play.SetUpTable();
        for (int i = 0; i < kBallCount; ++i) balls[i].Init(i, 7, 1);
        play.RackBalls(7);
        play.SetSiteWindow(&window);
        fx.Wire(core);
        core.SetLink(&link);
        core.SetGameKind(&kind);
        core.SetGameView(&play);
        fx.AddTarget(roomtext::kEveryone, kNoUser);
        fx.SelectTarget(0);
        Check(core.OpenLinkAndAttach("server:1", nullptr) == 1);
        WORD serverKey = link.GetRecvKey();

        size_t i = 0;
        FuzzServerRecord record;
        while (QueueNextServerRecord(data, size, i, serverKey, net, record)) {
            const uint8_t how = record.how, command = record.command;
            core.OnLinkNotify(0, (how & 8) ? kLinkClosed : kLinkDataWaiting);
            serverKey = link.GetRecvKey();
            net.incoming.clear();
            net.connected = true;   // a closed link may be reported again; carry on talking

            host.answers.assign(4, (how & 0x40) ? PLAY_ANSWER_YES : PLAY_ANSWER_NO);
            window.yes = (how & 0x40) != 0;
            if (how & 2) {
                for (int u = 0; u <= command % 8; ++u) {
                    g_tickNow += static_cast<DWORD>(command) * kGameTickMs;
                    play.UpdateGame();
                }
            }
            if (how & 4) {
                for (int t = 0; t <= command % 40; ++t) play.OnTimerTick(command & 1 ? TIMER_SECOND : TIMER_START_CLOCK);
            }
            fx.now += 700;
            LocalAction((how >> 4) & 3, core, play, fx);

            // The side panel's list and combo follow its store.
            Check(fx.rows.size() == static_cast<size_t>(core.UserCount()));
            Check(fx.targets.size() == static_cast<size_t>(core.UserCount()) + 1);
            // The site holds only users it may hold, each active one once.
            CSeatList& seats = play.m_site.Seats();
            Check(seats.Count() == 2);
            std::set<WORD> active;
            for (int s = 0; s < seats.Count(); ++s) {
                CSeatUser* player = seats.At(s);
                if (player->IsActive()) Check(player->Id() < kSeatUserIdLimit && active.insert(player->Id()).second);
                CUserCollection* lookers = player->Lookers();
                for (int l = 0; l < lookers->Count(); ++l) {
                    CSeatUser* looker = lookers->At(l);
                    Check(looker->Id() < kSeatUserIdLimit && !looker->IsPlayer());
                }
            }
            // The play stays within its bounds.
            Check(g_gameState >= GS_WAITING && g_gameState <= GS_GAME_OVER);
            Check(play.m_aimQueue.GetCount() <= kMaxQueuedAims);
            Check(play.m_shotQueue.GetCount() <= kMaxQueuedShots);
            Check(play.m_placementQueue.GetCount() <= 1);
            Check(play.m_snapshotQueue.GetCount() <= 1);
            Check(play.m_shotResult.pottedCount <= kMaxPotted);
            // Whatever positions came, every ball is somewhere and rolls by real angles.
            for (int b = 0; b < kBallCount; ++b) {
                Check(std::isfinite(balls[b].GetX()) && std::isfinite(balls[b].GetY()));
                Check(std::isfinite(play.m_balls[b].x) && std::isfinite(play.m_balls[b].y));
                for (float m : balls[b].m_rotation) Check(std::isfinite(m));
            }
            int status = play.m_site.TableStatus();
            Check(status == 0 || status == 1 || status == 9);
            fx.calls.clear();
            host.traces.clear();
            host.statuses.clear();
            host.boxes.clear();
        }
    }
    return 0;
}
