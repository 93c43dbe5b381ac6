// The heads-up display drawn last in every frame: names, ball groups and
// shots left, the power bar, the potted balls, the cue-tip control, key hints,
// the texture buttons and, in online play, the state text with its clocks.
// It keeps no state: every frame draws it from the game view's values.
#pragma once

#include <cstdint>

#include "PlayerState.h"

class CTextureButton;
class IFont;
class IGl;
struct ISeatUser;
struct IUserCollection;

const int kOverlayTextures = 31;
const int kOverlayPowerBar = 16;
const int kOverlayCueTip = 29;
const int kOverlayHitMarker = 30;

struct OverlayInput {
    int width = 0, height = 0;     // client size from the last WM_SIZE
    int desktopWidth = 0;
    ISeatUser* myPlayer = nullptr;  // empty in local play
    IUserCollection* players = nullptr;
    int mySeat = 0;
    int shooterSeat = 255;
    const PlayerState* playerStates = nullptr;   // two
    const char (*playerNames)[32] = nullptr;      // two
    float power = 0, maxPower = 40;
    float spin = 0;
    const int* ballInPlay = nullptr;              // sixteen
    int shotClock = 0;
    unsigned startTimer = 0;
    int startCountdown = 0;
    int sessionJoined = 0;
    int gameState = 0;
    const uint32_t* textures = nullptr;           // the 31 overlay textures
    const CTextureButton* buttons[3] = {};        // start, draw request, give up
};

// Window pixels, y growing downwards, for the size given.
void BeginOverlay2D(IGl& gl, int width, int height);
void EndOverlay2D(IGl& gl);

void DrawOverlay(IGl& gl, IFont& font, const OverlayInput& in);
void DrawPanel(IGl& gl, IFont& font, const OverlayInput& in);
void DrawStateText(IGl& gl, IFont& font, const OverlayInput& in);
