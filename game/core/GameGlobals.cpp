#include "GameGlobals.h"

int g_gameState = GS_WAITING;
float g_spin = 0.0f;
AimPoint g_aimPoint = {0.0f, 0.0f, 0.0f};
int g_onlineMode = 1;
int g_myTurn = 0;
