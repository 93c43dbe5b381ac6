// The game play's window around it: the game view's timers, the program's
// message boxes, the overlay, the sounds, the cursor and the main window.
#pragma once

#include "IPlayHost.h"

class CGameView;

class CGameViewHost : public IPlayHost {
public:
    explicit CGameViewHost(CGameView* view) : m_view(view) {}

    int SceneReady() override;
    void SleepFor(DWORD ms) override;
    DWORD TickCount() override;
    void StartTimer(UINT id, UINT ms) override;
    void StopTimer(UINT id) override;
    int ShowBox(const char* text, int type) override;
    void ShowStatusMessage(const char* text) override;
    void EnableStartButton(int enabled) override;
    void PlayGameSound(GameSound sound) override;
    void SetCursorShape(PlayCursor cursor) override;
    void LoadText(UINT id, char* out, int size) override;
    void CloseMainWindow() override;
    void BringMainWindowToFront() override;
    void Trace(const char* line) override;

private:
    CGameView* m_view;
};
