// Game-wide state shared by input, replay, rules, overlay and messages.
#pragma once

enum GameState {
    GS_WAITING = 0,
    GS_AIMING = 1,
    GS_BALL_IN_HAND = 2,
    GS_SHOT_RUNNING = 3,
    GS_SHOT_DONE = 4,
    GS_GAME_OVER = 5,
};

// The table point under the mouse, render units.
struct AimPoint {
    float x, y, z;
};

extern int g_gameState;
extern float g_spin;         // cue-tip spin, -20 .. 20
extern AimPoint g_aimPoint;
extern int g_onlineMode;     // 1 until local play is chosen
extern int g_myTurn;         // online: the local user is to shoot

// Aiming, camera turn and keys, shared by input, the game flow and drawing.
extern float g_cueAngle;         // degrees about the vertical
extern float g_cuePullX;         // cue pulled back from the cue ball, render units
extern float g_cuePullY;
extern int g_cursorOnTable;      // the mouse points at the table (starts 1)
extern int g_rightDragging;      // the right button turns the scene
extern float g_tableAngle;       // scene rotation, degrees
extern float g_savedTableAngle;  // taken by the top view, given back by F3
extern int g_keyDown[256];       // held virtual keys
extern int g_sessionJoined;      // the local user's record reached the table
