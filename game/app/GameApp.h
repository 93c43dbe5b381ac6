// The application object: start-up from the lobby installation, and the
// idle-time frame loop that draws the table continuously.
#pragma once

#include "Framework.h"
#include "IGameKindInfoHelper.h"

class CGameView;

class CGameApp : public CWinApp {
public:
    BOOL InitInstance() override;
    BOOL OnIdle(LONG count) override;
};

extern CGameApp theApp;

// Facts of game kind 40, filled once at start-up.
extern GameKindRecord g_gameKindRecord;
extern int g_statsMode;
extern char g_startPageUrl[kGameKindStringSize];
extern char g_aboutText[kGameKindStringSize];
extern char g_helpDocument[kGameKindStringSize];

// Frame loop.
extern HDC g_hdc;              // the game view's OpenGL DC; 0 while nothing can be drawn
extern CGameView* g_gameView;  // set when the main frame's panes exist
extern int g_sceneReady;       // the game view's initial update has run

void TickFrame();
void RenderFrame();
