// A game play on its own ball objects with scripted surroundings; every
// global the play reads starts as after a program start.
#pragma once

#include "FakeLinkTransport.h"
#include "PlayFakes.h"
#include "RoomCommands.h"
#include "SafeLink.h"

#include "Camera.h"
#include "FrameClock.h"
#include "GameStateRecord.h"
#include "ShotReplayRecord.h"
#include "SoundGlobals.h"

#include <gtest/gtest.h>

class PlayTest : public ::testing::Test {
protected:
    PlayTest() : play(&host, balls) {
        g_gameState = GS_WAITING;
        g_spin = 0.0f;
        g_aimPoint = AimPoint{0, 0, 0};
        g_onlineMode = 1;
        g_myTurn = 0;
        g_cueAngle = g_cuePullX = g_cuePullY = 0.0f;
        g_cursorOnTable = 1;
        g_rightDragging = 0;
        g_tableAngle = g_savedTableAngle = 0.0f;
        for (int& k : g_keyDown)
            k = 0;
        g_sessionJoined = 0;
        g_powerStep = 1.5f;
        g_powerHold = g_aimReplayTick = g_aimSendTick = g_placeSendTick = 0;
        g_soundAvailable = 1;
        g_soundOn = 1;
        g_tickNow = 100000;
        g_frameTicks = 1;
        g_camera = CCamera();
        play.SetUpTable();
        for (int i = 0; i < kBallCount; ++i)
            balls[i].Init(i, 7, 1);
        play.RackBalls(1);
        play.m_clientWidth = 600;
        play.m_clientHeight = 400;
        chat.AttachOutput(&chatOutput);
        play.m_pLink = &link;
        play.m_pChat = &chat;
    }

    // Commands the view sent through the server link.
    int Sent(unsigned char command) const {
        int n = 0;
        for (const FakeLinkCommand& c : net.sent)
            n += c.command == command;
        return n;
    }

    // Local play at one computer; the site is attached only to see what
    // would be sent.
    void GoLocal(bool attachSite = true) {
        play.EnterHotSeatMode();
        if (attachSite)
            play.SetSite(&site);
    }

    // Online on `seat`; `shooter` is to shoot.
    void GoOnline(int seat, int shooter, bool player = true) {
        me.seat = seat;
        me.player = player;
        site.me = &me;
        play.SetSite(&site);
        play.InitGameSession();
        play.m_shooterSeat = shooter;
        g_onlineMode = 1;
        g_myTurn = seat == shooter && player;
    }

    GameStateRecord Record(int state, int shooter) {
        GameSnapshot zeroed;
        GameStateRecord r = zeroed.record;
        r.state = state;
        r.shooter = shooter;
        r.message = kNoStatusMessage;
        r.winner = kNoWinner;
        for (int i = 0; i < kBallCount; ++i) {
            r.balls[i] = play.m_balls[i];
            r.balls[i].onTable = 1;
        }
        return r;
    }

    // The replay's frames: every ball resting where it is, for `frames` frames.
    void StillFrames(int frames) {
        for (int f = 0; f < frames; ++f)
            for (int i = 0; i < kBallCount; ++i)
                play.m_frames[f][i] = BallPosition{balls[i].GetPhysicsX(), balls[i].GetPhysicsY(), 1.0f};
        play.m_frameCount = frames - 1;
    }

    void RunReplayFrom(DWORD start) {
        play.m_shotStartTick = start;
        g_tickNow = start;
        g_gameState = GS_SHOT_RUNNING;
    }

    FakePlayHost host;
    CFakeLinkTransport net;
    CSafeLink link{net};
    FakeChatOutput chatOutput;
    CChatClientCore chat;
    FakeSite site;
    FakeSeatUser me, other;
    CBall balls[kBallCount];
    CGamePlay play;
};
