// The game view's boxes while the room goes on: a box's loop dispatches the
// server's notifications, so while one is open the server may end, the local
// user may leave the table, or the view may go. The side panel's core, the
// real table site and the real play over the link, with the box scripted.
#include "CRightViewCore.h"
#include "CSeatUser.h"
#include "FakeLinkTransport.h"
#include "FakeRightViewEffects.h"
#include "FrameClock.h"
#include "GameStateRecord.h"
#include "PlayFakes.h"
#include "RoomCommands.h"
#include "RoomTexts.h"
#include "SafeLink.h"
#include "ServerPayloads.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

const WORD kMe = 1, kBob = 2;
const char kEscapeQuestion[] = "如果现在退出，将视为逃跑，您的确要退出吗？";

DWORD Ticks() { return 0x00010001u; }

std::string GameStart(int shooter) {
    GameSnapshot s;
    s.record.state = GS_AIMING;
    s.record.shooter = shooter;
    s.record.winner = kNoWinner;
    s.record.message = kNoStatusMessage;
    for (BallState& b : s.record.balls) b.onTable = 1;
    return std::string{char(kServerSender), char(0x83)} +
           std::string(reinterpret_cast<const char*>(&s.record), sizeof s.record);
}

// The local user and bob seated at a table whose game runs, the local user on seat 0.
struct Room {
    Room() {
        g_gameState = GS_WAITING;
        g_onlineMode = 1;
        g_sessionJoined = 0;
        g_soundAvailable = 0;
        g_tickNow = 1000;
        play.reset(new CGamePlay(&host, balls));
        play->SetUpTable();
        for (int i = 0; i < kBallCount; ++i) balls[i].Init(i, 7, 1);
        play->RackBalls(7);
        fx.Wire(core);
        core.SetLink(&link);
        core.SetGameKind(&kind);
        core.SetGameView(play.get());
        fx.AddTarget(roomtext::kEveryone, kNoUser);
        fx.SelectTarget(0);
        EXPECT_EQ(1, core.OpenLinkAndAttach("server:1", nullptr));
        serverKey = link.GetRecvKey();
        Deliver(kServerMyInfo, payload::MyInfo(kMe, "me"));
        Deliver(kServerUserEnter, payload::Enter({kMe, "me", 0, UserSeated}));
        Deliver(kServerUserEnter, payload::Enter({kBob, "bob", 1, UserSeated}));
        Deliver(kServerGameData, GameStart(0));
        EXPECT_EQ(kTableRunning, play->m_site.TableStatus());
        EXPECT_EQ(g_gameState, GS_AIMING);
    }
    Room(const Room&) = delete;
    Room& operator=(const Room&) = delete;

    // One server command, read as the link's notification brings it.
    void Deliver(unsigned char command, const std::string& data) {
        unsigned char frame[kSafeLinkFrameSize];
        int n = SafeLinkBuildFrame(serverKey, data.data(), int(data.size()), frame);
        net.incoming.push_back({command, std::string(reinterpret_cast<char*>(frame), n)});
        core.OnLinkNotify(0, kLinkDataWaiting);
    }
    void ServerEnds() { core.OnLinkNotify(0, kLinkClosed); }
    // Game messages the program sent (client command 18), from `from` on.
    int GameDataSent(size_t from = 0) const {
        int n = 0;
        for (size_t i = from; i < net.sent.size(); ++i) n += net.sent[i].command == kClientGameData;
        return n;
    }
    DWORD MyState() {
        CSeatUser* seat0 = play->m_site.Seats().At(0);
        return seat0->Id() == kMe ? seat0->GetState(nullptr) : 0xDEAD;
    }

    CFakeLinkTransport net;
    CSafeLink link{net, Ticks};
    WORD serverKey = 0;
    FakePlayHost host;
    CFakeRightViewEffects fx;
    CFakeGameKind kind;
    CBall balls[kBallCount];
    CRightViewCore core;
    std::unique_ptr<CGamePlay> play;
};

std::string DrawRequestFromSeat1() { return std::string{char(1), char(GM_DRAW_REQUEST)} + payload::U32(0); }

}  // namespace

// Server command 3 for the local user while the escape question is open:
// the table is emptied under the question, which then decides alone.
TEST(BoxLifetime, TheLocalUserLeavingDuringTheEscapeQuestionLeavesTheAnswerToDecide) {
    struct Case {
        const char* name;
        int answer;
        int mayClose;
    } cases[] = {{"No keeps the program", PLAY_ANSWER_NO, 0}, {"Yes closes it", PLAY_ANSWER_YES, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Room r;
        r.host.answers = {c.answer};
        r.host.whileBoxOpen = [&] {
            r.host.whileBoxOpen = nullptr;
            r.Deliver(kServerUserLeave, payload::U16(kMe));
        };
        EXPECT_EQ(c.mayClose, r.core.QueryCloseGame());
        ASSERT_EQ(r.host.boxes.size(), 1u);
        EXPECT_EQ(r.host.boxes[0].first, kEscapeQuestion);
        EXPECT_EQ(r.core.UserCount(), 0);
        EXPECT_NE(r.play->m_site.Seats().At(0)->GetState(nullptr), static_cast<DWORD>(SeatPlaying))
            << "the emptied seat got the old player's state back";
    }
}

// Left and back while the question is open: the user's state is the one its
// new record gave, not the one from before the question.
TEST(BoxLifetime, TheLocalUserBackDuringTheEscapeQuestionKeepsItsNewState) {
    Room r;
    r.host.answers = {PLAY_ANSWER_NO};
    r.host.whileBoxOpen = [&] {
        r.host.whileBoxOpen = nullptr;
        r.Deliver(kServerUserLeave, payload::U16(kMe));
        r.Deliver(kServerUserEnter, payload::Enter({kMe, "me", 0, UserSeated}));
    };
    EXPECT_EQ(0, r.core.QueryCloseGame());
    EXPECT_EQ(r.MyState(), static_cast<DWORD>(SeatSeated));
}

// The server ends while a box is open: the answer given afterwards goes
// nowhere, and the table closes without asking again.
TEST(BoxLifetime, AnAnswerAfterTheServerEndedSendsNothing) {
    struct Case {
        const char* name;
        int shooter;        // 1: the opponent shoots
        int strokes;
        std::string box;
        std::function<void(Room&)> open;
    } cases[] = {
        {"the opponent's draw request", 1, 0, "对方求和，是否同意？",
         [](Room& r) { r.Deliver(kServerGameData, DrawRequestFromSeat1()); }},
        {"the draw confirmation", 0, 0, "请确认是否要求和？", [](Room& r) { r.play->OnRequestDraw(); }},
        {"the give-up confirmation", 0, 25, "您的确要认输吗？", [](Room& r) { r.play->OnGiveUp(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Room r;
        r.play->m_shooterSeat = c.shooter;
        r.play->m_strokeCount = c.strokes;
        r.host.answers = {PLAY_ANSWER_YES};
        size_t before = 0;
        r.host.whileBoxOpen = [&] {
            r.host.whileBoxOpen = nullptr;
            r.ServerEnds();
            before = r.net.sent.size();
        };
        c.open(r);
        ASSERT_EQ(r.host.boxes.size(), 1u);
        EXPECT_EQ(r.host.boxes[0].first, c.box);
        EXPECT_EQ(r.fx.TakeCalls().back(), "close");
        EXPECT_EQ(r.GameDataSent(before), 0);
        EXPECT_EQ(1, r.core.QueryCloseGame());  // no escape question on a closed link
        EXPECT_EQ(r.host.boxes.size(), 1u);
    }
}

// The view (the play and its site) goes while a box of it is open: nothing
// of it is touched afterwards (the sanitizer build reports any use).
TEST(BoxLifetime, AViewGoneWhileItsBoxIsOpenIsNotTouchedAfterwards) {
    struct Case {
        const char* name;
        int shooter;
        int strokes;
        std::function<void(Room&, CGamePlay*)> open;
    } cases[] = {
        {"the opponent's draw request", 1, 0, [](Room& r, CGamePlay*) { r.Deliver(kServerGameData, DrawRequestFromSeat1()); }},
        {"the draw confirmation", 0, 0, [](Room&, CGamePlay* view) { view->OnRequestDraw(); }},
        {"the give-up confirmation", 0, 25, [](Room&, CGamePlay* view) { view->OnGiveUp(); }},
        {"the escape question", 0, 0, [](Room& r, CGamePlay*) { EXPECT_EQ(1, r.core.QueryCloseGame()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Room r;
        r.play->m_shooterSeat = c.shooter;
        r.play->m_strokeCount = c.strokes;
        r.host.answers = {PLAY_ANSWER_YES};
        CGamePlay* view = r.play.get();
        r.host.whileBoxOpen = [&] {
            r.host.whileBoxOpen = nullptr;
            r.play.reset();
        };
        size_t before = r.net.sent.size();
        c.open(r, view);
        EXPECT_EQ(r.host.boxes.size(), 1u);
        EXPECT_EQ(r.play.get(), nullptr);
        EXPECT_EQ(r.GameDataSent(before), 0) << "the gone view answered";
    }
}
