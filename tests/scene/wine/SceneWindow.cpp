/*
 * Builds a popup window with an OpenGL context, loads what the scene needs and draws single frames
 * of it. Create has to succeed before the camera is settled or a frame drawn. The table and fonts
 * belong to the window, while g_scene and g_camera are globals that Create sets up for this
 * window's size and the other methods then use.
 */
#include "SceneWindow.h"

#include <GL/gl.h>

#include <FTGL/ftgl.h>

#include "Camera.h"
#include "FtglFont.h"
#include "SharedFolder.h"
#include "Textures.h"

// The null tests let a window whose Create stopped halfway be destroyed too. The context is made
// not current before it is deleted, and the surface goes before its window.
CSceneWindow::~CSceneWindow() {
    if (m_rc) {
        wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(m_rc);
    }
    m_surface.Destroy();
    if (m_wnd)
        DestroyWindow(m_wnd);
    delete m_overlayFont;
    delete m_statusFont;
}

bool CSceneWindow::Create(int width, int height, std::string* error, const char* modelShare) {
    m_width = width;
    m_height = height;
    WNDCLASSA wc = {};
    wc.style = CS_OWNDC;
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "SceneWindowTest";
    RegisterClassA(&wc);
    RECT r = {0, 0, width, height};
    AdjustWindowRect(&r, WS_POPUP, FALSE);
    m_wnd = CreateWindowExA(0, "SceneWindowTest", "scene", WS_POPUP | WS_VISIBLE, 0, 0, r.right - r.left,
                            r.bottom - r.top, nullptr, nullptr, wc.hInstance, nullptr);
    if (!m_wnd)
        return *error = "no window", false;
    if (!m_surface.Create(m_wnd))
        return *error = "no GL surface", false;
    m_rc = CreateSceneContext(m_surface);
    if (!m_rc)
        return *error = "no GL context", false;
    m_surface.Resize(width, height);
    if (!LoadTextures())
        return *error = "overlay textures missing (is the lobby set up?)", false;
    const char* share = SharedFolder();
    if (!share)
        return *error = "no shared folder", false;
    m_overlayFont = OpenGameFont();
    m_statusFont = OpenGameFont();

    // What the game view's set-up does.
    g_scene.Init(m_table, modelShare ? modelShare : share, m_overlayFont, m_statusFont);
    m_table.SetUpTable();
    glViewport(0, 0, width, height);
    g_camera.SetAspect(static_cast<float>(width) / static_cast<float>(height));
    g_camera.SetViewSize(width, height);
    m_table.m_clientWidth = width;
    m_table.m_clientHeight = height;
    g_scene.PlaceButtons(m_wnd, height);
    return true;
}

void CSceneWindow::SettleCamera() {
    // Equal values and zero rates leave no movement over; the frustum is updated last, once every
    // value is in place.
    for (int k = 0; k < kCamValues; ++k) {
        g_camera.m_cur[k] = g_camera.m_target[k];
        g_camera.m_rate[k] = 0;
    }
    g_camera.UpdateFrustum();
}

void CSceneWindow::DrawFrame(const SceneFrame& frame) {
    glClearColor(0.0f, 0.5f, 0.5f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    g_scene.Draw(m_table, frame);
    glFlush();
}
