/*
 * Sets up OpenGL for the game view, loads what the scene shows, and draws each frame back to front
 * by purpose: table, cue, shadows, balls, aim line, then the flat text and overlay.
 * CreateSceneContext has to succeed before Init, because Init already issues OpenGL calls. Draw
 * takes its values from the table, the SceneFrame and globals such as g_gameState and g_spin.
 * Mouse messages run the other way, through the three buttons to the owner window as WM_COMMAND.
 */
#include "SceneWin32.h"

#include <GL/gl.h>

#include "BallDrawing.h"
#include "BallLevel.h"
#include "Camera.h"
#include "CueModel.h"
#include "FtglFont.h"
#include "GameGlobals.h"
#include "GlWin32.h"
#include "IMessageBox.h"
#include "ModalLoop.h"
#include "Overlay.h"
#include "SceneLights.h"
#include "SphereMesh.h"
#include "StatusText.h"
#include "TableModel.h"
#include "Textures.h"

CGameScene g_scene;

namespace {

// Makes BuildSphereMeshes build levels 1, 3, 5 and 7. At level 7 a ball has 10 * 8 * 9 = 720
// vertices and 60 * 49 / 3 = 980 triangles.
const int kMaxMeshLevel = 7;
const int kButtonWidth = 64, kButtonHeight = 32, kButtonRise = 60;

class CWin32MessageBox : public IMessageBox {
public:
    void Show(const char* text, const char* caption) override { AfxModalMessageBox(nullptr, text, caption, MB_OK); }
};
CWin32MessageBox g_messageBox;

class CBallImageFiles : public IBallImages {
public:
    void LoadBallImage(int number, int* width, int* height) override {
        // Just holds the longest int: 11 characters, ".bmp" and the NUL make 16.
        char name[16];
        wsprintfA(name, "%i.bmp", number);
        CBoundedMatrix r, g, b;
        ReadBmpChannels(r, g, b, name);
        *width = r.IsAllocated() ? r.Width() : 0;
        *height = r.IsAllocated() ? r.Height() : 0;
        UploadTextureRGB(r, g, b);
    }
};

class CMipmapFiles : public ITextureFiles {
public:
    uint32_t LoadMipmapTexture(const char* path) override {
        // Stays 0, OpenGL's default texture, if the loader sets no name.
        GLuint t = 0;
        ::LoadMipmapTexture(&t, path, 0);
        return t;
    }
};

}  // namespace

// The surface must already have its DC. The pixel format has to be set on that DC before
// wglCreateContext can succeed.
HGLRC CreateSceneContext(CGlSurface& surface) {
    PIXELFORMATDESCRIPTOR pfd = {};
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 16;
    pfd.cDepthBits = 16;
    pfd.iLayerType = PFD_MAIN_PLANE;
    HDC dc = surface.DC();
    int format = ChoosePixelFormat(dc, &pfd);
    if (!format || !SetPixelFormat(dc, format, &pfd))
        return nullptr;
    HGLRC rc = wglCreateContext(dc);
    // A context that cannot be made current is deleted here, so a null result leaves the caller
    // nothing to free.
    if (rc && !surface.MakeCurrent(rc)) {
        wglDeleteContext(rc);
        rc = nullptr;
    }
    return rc;
}

// SendMessage returns only after the window has handled the command. lParam holds the button
// object's address, not a control's window handle.
void CWindowButtonOwner::OnButtonCommand(int commandId, CTextureButton* button) {
    if (m_hWnd)
        SendMessageA(m_hWnd, WM_COMMAND, static_cast<WPARAM>(commandId), reinterpret_cast<LPARAM>(button));
}

void CGameScene::Init(CGameTable& table, const std::string& shareFolder, FTFont* overlayFont, FTFont* statusFont) {
    m_overlayFont.Attach(overlayFont);
    m_statusFont.Attach(statusFont);
    BuildSphereMeshes(kMaxMeshLevel);
    CBallImageFiles images;
    CBall* balls = table.BallObjects();
    for (int i = 0; i < kBallCount; ++i) {
        balls[i].Init(i, kMaxMeshLevel, 1);
        g_ballDrawings[i].Init(g_gl, images, i, kMaxMeshLevel);
    }
    const std::string data = shareFolder + "\\Quenmar\\";
    CMipmapFiles textures;
    g_tableModel.BuildList(g_gl, data, textures, &g_messageBox);
    g_sceneLights.BuildLightList(g_gl, 1, 2, 0, 0);
    g_cueModel.BuildList(g_gl, data, textures, &g_messageBox);

    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);   // the models' faces are counter-clockwise from outside
    // The cue is drawn scaled by 0.7, which would change the length of its normals and so its
    // brightness.
    glEnable(GL_NORMALIZE);
    glEnable(GL_BLEND);
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_POINT_SMOOTH);
    glShadeModel(GL_SMOOTH);
    glHint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    g_camera.GoToPreset(kCameraTopView);
}

// Can be repeated after a size change, since a button's Init keeps its state and flags.
void CGameScene::PlaceButtons(HWND owner, int height) {
    m_buttonOwner.m_hWnd = owner;
    // With a height of 600 the buttons span y 540 to 572. Their x positions are 64 apart, one
    // button width, so they touch.
    const int y = height - kButtonRise;
    m_startButton.Init(&m_buttonOwner, 0, &g_overlayTextures[OVERLAY_START_FIRST], 30, y, kButtonWidth, kButtonHeight);
    m_drawButton.Init(&m_buttonOwner, 1, &g_overlayTextures[OVERLAY_DRAW_FIRST], 94, y, kButtonWidth, kButtonHeight);
    m_giveUpButton.Init(&m_buttonOwner, 2, &g_overlayTextures[OVERLAY_GIVE_UP_FIRST], 158, y, kButtonWidth,
                        kButtonHeight);
}

int CGameScene::HandleMouse(UINT message, WPARAM wParam, LPARAM lParam) {
    // Joined with |= rather than ||, so each button sees the message even when an earlier one took
    // it.
    int taken = m_startButton.HandleMouse(message, wParam, lParam);
    taken |= m_drawButton.HandleMouse(message, wParam, lParam);
    taken |= m_giveUpButton.HandleMouse(message, wParam, lParam);
    return taken;
}

void CGameScene::Draw(CGameTable& table, const SceneFrame& frame) {
    IGl& gl = g_gl;
    CBall* balls = table.BallObjects();
    g_camera.Apply(gl);
    // Not enclosed in a push, so the turn also holds for the cue, shadows, balls and aim line,
    // which can all use table coordinates.
    gl.Rotatef(frame.tableAngle, 0, 0, 1);
    // OpenGL transforms light positions by the matrix in force when they are set, so the lights
    // are called after the camera and the turn.
    g_sceneLights.Call(gl);

    gl.PushMatrix();
    gl.Rotatef(90, 1, 0, 0);   // undoes the reader's axis swap
    g_tableModel.Draw(gl);
    gl.PopMatrix();

    CBall& cueBall = balls[0];
    if (g_gameState == GS_AIMING) {
        gl.PushMatrix();
        // Transforms reach the model in reverse order: it is shrunk, tilted 10 degrees, turned to
        // the cue angle, then moved to the cue ball plus the pull.
        gl.Translatef(cueBall.GetRenderX() + frame.cuePullX, cueBall.GetRenderY() + frame.cuePullY, 1);
        gl.Rotatef(frame.cueAngle, 0, 0, 1);
        gl.Rotatef(10, 1, 0, 0);
        gl.Scalef(0.7f, 0.7f, 0.7f);
        g_cueModel.Draw(gl);
        gl.PopMatrix();
    }

    // Shadows are painted whatever depth the table left, and before the balls so that these cover
    // them.
    gl.Disable(kGlDepthTest);
    for (int i = 0; i < kBallCount; ++i)
        g_ballDrawings[i].DrawShadow(gl, balls[i]);
    gl.Enable(kGlDepthTest);

    int level = kMaxMeshLevel;
    for (int i = 0; i < kBallCount; ++i) {
        level = BallMeshLevel(balls[i].GetRenderX(), balls[i].GetRenderY(), g_camera.X(), g_camera.Y(), g_camera.Z());
        g_ballDrawings[i].Draw(gl, balls[i], level);
    }
    g_ballDrawings[0].Draw(gl, cueBall, kMaxMeshLevel);
    if (g_gameState == GS_AIMING && frame.showAimLine) {
        // With lighting on, Color3f would not set the line's colour, and a bound texture would
        // tint it.
        gl.Disable(kGlLighting);
        gl.Disable(kGlTexture2D);
        gl.Color3f(0, 0, 0);
        gl.LineWidth(3);
        gl.Begin(kGlLines);
        gl.Vertex3f(cueBall.GetRenderX(), cueBall.GetRenderY(), 0);
        gl.Vertex3f(frame.aimX, frame.aimY, 0);
        gl.End();
        gl.LineWidth(1);
        // Needed again for the cue ball drawn next.
        gl.Enable(kGlLighting);
    }
    g_ballDrawings[0].Draw(gl, cueBall, level);   // covers the start of the aim line

    gl.Disable(kGlDepthTest);
    gl.BlendFunc(kGlSrcAlpha, kGlOneMinusSrcAlpha);
    gl.Disable(kGlLighting);
    g_statusText.Draw(gl, m_statusFont);
    // Moves once per drawn frame, so the speed follows the frame rate. A notice from
    // ShowStatusMessage starts at 38 and disappears on its 63rd step, at 101.
    g_statusText.Advance();

    OverlayInput in;
    in.width = table.m_clientWidth;
    in.height = table.m_clientHeight;
    in.desktopWidth = GetSystemMetrics(SM_CXSCREEN);
    in.myPlayer = frame.myPlayer;
    in.players = frame.players;
    in.mySeat = table.m_mySeat;
    in.shooterSeat = table.m_shooterSeat;
    in.playerStates = table.m_players;
    in.playerNames = table.m_playerNames;
    in.power = table.m_power;
    in.maxPower = table.m_maxPower;
    in.spin = g_spin;
    in.ballInPlay = table.m_ballInPlay;
    in.shotClock = table.m_shotClock;
    in.startTimer = table.m_startTimer;
    in.startCountdown = table.m_startCountdown;
    in.sessionJoined = frame.sessionJoined;
    in.gameState = g_gameState;
    in.textures = g_overlayTextures;
    in.buttons[0] = &m_startButton;
    in.buttons[1] = &m_drawButton;
    in.buttons[2] = &m_giveUpButton;
    DrawOverlay(gl, m_overlayFont, in);
}
