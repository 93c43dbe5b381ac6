// What the game flow needs of the window around it: time, timers, modal
// boxes, the overlay's status line and start button, sounds, the cursor,
// the string table and the main window. The game view implements it over
// Win32; tests script it.
#pragma once

#include "SoundGlobals.h"
#include "WinTypes.h"

// Message box buttons and answers, with the values Win32 gives them.
enum PlayBoxType { PLAY_BOX_OK = 0, PLAY_BOX_YES_NO = 4 };
enum PlayBoxAnswer { PLAY_ANSWER_OK = 1, PLAY_ANSWER_YES = 6, PLAY_ANSWER_NO = 7 };

enum PlayCursor {
    PLAY_CURSOR_HIDDEN,  // over the table while aiming
    PLAY_CURSOR_CUETIP,  // over the cue-tip control
    PLAY_CURSOR_ARROW,
};

class IPlayHost {
public:
    virtual int SceneReady() = 0;
    virtual void SleepFor(DWORD ms) = 0;
    virtual DWORD TickCount() = 0;
    virtual void StartTimer(UINT id, UINT ms) = 0;
    virtual void StopTimer(UINT id) = 0;
    // Modal; the answer's PlayBoxAnswer value.
    virtual int ShowBox(const char* text, int type) = 0;
    virtual void ShowStatusMessage(const char* text) = 0;
    virtual void EnableStartButton(int enabled) = 0;
    virtual void PlayGameSound(GameSound sound) = 0;
    virtual void SetCursorShape(PlayCursor cursor) = 0;
    // A string of the program's string table into out (size bytes,
    // NUL-terminated); empty when the table has none.
    virtual void LoadText(UINT id, char* out, int size) = 0;
    virtual void CloseMainWindow() = 0;
    virtual void BringMainWindowToFront() = 0;
    // A diagnostic line naming class and method.
    virtual void Trace(const char* line) = 0;

protected:
    ~IPlayHost() = default;
};
