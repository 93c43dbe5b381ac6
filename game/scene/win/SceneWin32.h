// The 3D scene inside the game view: set-up once the OpenGL context exists,
// the drawing of one frame, the overlay's buttons and fonts.
#pragma once

#include <windows.h>

#include <string>

#include "FtglFont.h"
#include "GlSurface.h"
#include "GameTable.h"
#include "TextureButton.h"

class FTFont;

struct ISeatUser;
struct IUserCollection;

// What a frame needs from the game besides the table's records.
struct SceneFrame {
    float tableAngle = 0;          // turn of the table about z, degrees
    float cueAngle = 0;            // degrees about z
    float cuePullX = 0, cuePullY = 0;
    bool showAimLine = false;      // aiming, cursor on the table, allowed to shoot
    float aimX = 0, aimY = 0;
    ISeatUser* myPlayer = nullptr;
    IUserCollection* players = nullptr;
    int sessionJoined = 0;
};

// Sends a button's command to a window as WM_COMMAND (lParam: the button).
class CWindowButtonOwner : public IButtonOwner {
public:
    HWND m_hWnd = nullptr;
    void OnButtonCommand(int commandId, CTextureButton* button) override;
};

class CGameScene {
public:
    // Fonts, meshes, ball lists, table, lights and cue from the data folder
    // (shared folder + "\Quenmar\"), the GL state, and the camera's top view.
    // The fonts stay the view's.
    void Init(CGameTable& table, const std::string& shareFolder, FTFont* overlayFont, FTFont* statusFont);
    // Places the three buttons for a client area `height` pixels high.
    void PlaceButtons(HWND owner, int height);
    // Passes a window message to the start, draw-request and give-up buttons.
    // 1 when one of them took it.
    int HandleMouse(UINT message, WPARAM wParam, LPARAM lParam);
    // Everything between the clear and the flush of one frame.
    void Draw(CGameTable& table, const SceneFrame& frame);
    CTextureButton m_startButton, m_drawButton, m_giveUpButton;
    CWindowButtonOwner m_buttonOwner;
    CFtglFont m_overlayFont, m_statusFont;
};

extern CGameScene g_scene;

// The game view's pixel format on the surface's DC and a context made
// current on it; null when any step fails (a context made stays the caller's
// to delete only when it is returned).
HGLRC CreateSceneContext(CGlSurface& surface);
