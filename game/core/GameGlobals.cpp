/*
 * Defines the shared state with its starting values: waiting, no spin, online and not the local
 * user's turn.
 */
#include "GameGlobals.h"

int g_gameState = GS_WAITING;
float g_spin = 0.0f;
AimPoint g_aimPoint = {0.0f, 0.0f, 0.0f};
int g_onlineMode = 1;
int g_myTurn = 0;

float g_cueAngle = 0.0f;
float g_cuePullX = 0.0f;
float g_cuePullY = 0.0f;
int g_cursorOnTable = 1;
int g_rightDragging = 0;
float g_tableAngle = 0.0f;
float g_savedTableAngle = 0.0f;
int g_keyDown[256] = {};
int g_sessionJoined = 0;
