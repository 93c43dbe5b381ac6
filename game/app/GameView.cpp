#include "GameView.h"

#include "Camera.h"
#include "GameApp.h"
#include "SoundSetDlg.h"
#include "GlWin32.h"
#include "Overlay.h"
#include "SceneWin32.h"
#include "SharedFolder.h"
#include "StatusText.h"
#include "Textures.h"
#include "resource.h"

#include <FTGL/ftgl.h>
#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdio>
#include <string>

IMPLEMENT_DYNCREATE(CGameView, CFormView)

BEGIN_MESSAGE_MAP(CGameView, CFormView)
ON_WM_ERASEBKGND()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_DESTROY()
ON_WM_TIMER()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_COMMAND_RANGE(1035, 1039, OnViewCommand)
END_MESSAGE_MAP()

CGlSurface* g_clientDC = nullptr;
HGLRC g_hglrc = nullptr;
FTFont* g_overlayFont = nullptr;
FTFont* g_statusFont = nullptr;

CGameView::CGameView()
    : CFormView(IDD_GAMEVIEW),
      m_arrowCursor(nullptr),
      m_cueTipCursor(nullptr),
      m_host(this),
      m_siteWindow(this, LifeToken()) {
    SetHost(&m_host);
    SetSiteWindow(&m_siteWindow);
    g_sceneReady = 0;
    // Without the font file the view draws no text but works.
    g_overlayFont = OpenGameFont();
    g_statusFont = OpenGameFont();
}

CGameView::~CGameView() {
    // Both cursors are shared (loaded, not created), so they are not destroyed.
    delete g_overlayFont;
    delete g_statusFont;
    g_overlayFont = g_statusFont = nullptr;
    if (g_gameView == this) g_gameView = nullptr;
}

void CGameView::OnInitialUpdate() {
    CFormView::OnInitialUpdate();
    g_hdc = nullptr;
    if (CreateGLContext()) {
        InitScene();
        g_hdc = g_clientDC->DC();
    }
    g_sceneReady = 1;
    SetTimer(TIMER_SECOND, 1000);
}

int CGameView::CreateGLContext() {
    g_clientDC = new CGlSurface;
    if (!g_clientDC->Create(m_hWnd)) {
        delete g_clientDC;
        g_clientDC = nullptr;
        return 0;
    }
    g_hglrc = CreateSceneContext(*g_clientDC);
    if (!g_hglrc) return 0;
    if (!LoadTextures()) return 0;
    OnSize(0, 0, 0);
    return 1;
}

void CGameView::InitScene() {
    // Meshes, balls, table, lights, cue, the GL state and the camera's top view.
    const char* share = SharedFolder();
    g_scene.Init(*this, share ? share : "", g_overlayFont, g_statusFont);
    SetUpTable();
    if (!m_cueTipCursor) m_cueTipCursor = LoadCursorA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(IDC_CUETIP));
    if (!m_arrowCursor) m_arrowCursor = LoadCursorA(nullptr, IDC_ARROW);
    LoadSounds();
}

void CGameView::OnSize(UINT type, int cx, int cy) {
    CFormView::OnSize(type, cx, cy);
    m_clientWidth = cx;
    m_clientHeight = cy;
    if (!g_clientDC) return;
    SetupViewport();
    g_scene.PlaceButtons(m_hWnd, cy);
}

void CGameView::SetupViewport() {
    CRect r;
    GetClientRect(&r);
    int w = r.Width(), h = r.Height();
    if (g_clientDC) g_clientDC->Resize(w, h);
    glViewport(0, 0, w, h);
    if (h > 0) g_camera.SetAspect(static_cast<float>(w) / static_cast<float>(h));
    g_camera.SetViewSize(w, h);
}

void CGameView::PresentFrame() {
    if (g_clientDC) g_clientDC->Present();
}

BOOL CGameView::OnEraseBkgnd(HDC) { return TRUE; }

void CGameView::OnPaint() {
    // Drawing happens in the frame loop; this only validates the window.
    CPaintDC dc(this);
}

void CGameView::OnTimer(UINT_PTR id) {
    // The shot clocks, the start clock (101) and the key table (103).
    OnTimerTick(static_cast<UINT>(id));
    ++g_statusTicks;
    CFormView::OnTimer(id);
}

void CGameView::LoadSounds() {
    m_soundDevice.Create(m_hWnd);
    // An unreadable shared folder leaves the name empty: every effect stays silent.
    const char* folder = SharedFolder();
    std::string base = std::string(folder ? folder : "") + "\\Quenmar";
    if (!g_soundAvailable) return;
    m_cueSound.Create(&m_soundDevice, (base + "\\PoleBall.wav").c_str(), 1);
    for (CSoundEffect& ball : m_ballSounds) ball.Create(&m_soundDevice, (base + "\\BallBall.wav").c_str(), 1);
    m_cushionSound.Create(&m_soundDevice, (base + "\\BallDesk.wav").c_str(), 1);
    m_pocketSound.Create(&m_soundDevice, (base + "\\BallBag.wav").c_str(), 1);
}

void CGameView::ShowSoundSettings() {
    CSoundSetDlg dlg;
    dlg.DoModal();
}

void CGameView::PlayGameSound(GameSound sound) {
    switch (sound) {
    case SOUND_CUE: m_cueSound.Play(0); break;
    case SOUND_BALL: m_ballSounds[0].Play(0); break;
    case SOUND_CUSHION: m_cushionSound.Play(0); break;
    case SOUND_POCKET: m_pocketSound.Play(0); break;
    }
}

void CGameView::EnableOverlayStartButton(int enabled) {
    g_scene.m_startButton.Enable(enabled);
}

void CGameView::ScreenToTable(int x, int y, int, double* px, double* py, double* pz) {
    GLint viewport[4];
    GLdouble model[16], projection[16];
    glGetIntegerv(GL_VIEWPORT, viewport);
    // Rows count from the bottom: the window's row y is row h - 1 - y.
    GLint row = viewport[3] - 1 - y;
    GLfloat depth = 1.0f;
    glReadPixels(x, row, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    gluUnProject(x, row, depth, model, projection, viewport, px, py, pz);
}

void CGameView::OnMouseMove(UINT flags, CPoint point) {
    TableHit hit{0.0, 0.0, 0.0};
    // Nothing drawn, or a point off the view (while a charge holds the mouse):
    // nothing under the mouse.
    if (g_hdc && InClientArea(point.x, point.y)) ScreenToTable(point.x, point.y, 0, &hit.x, &hit.y, &hit.z);
    else hit.x = 1e9;
    if (OnMouseMoveAt(point.x, point.y, hit)) CFormView::OnMouseMove(flags, point);
}

void CGameView::OnLButtonDown(UINT flags, CPoint point) {
    bool framework = OnLButtonDownAt(point.x, point.y);
    // A charge holds the mouse, so that its release reaches the view wherever
    // the button is let go.
    if (m_charging && ::GetCapture() != m_hWnd) ::SetCapture(m_hWnd);
    if (framework) CFormView::OnLButtonDown(flags, point);
}

void CGameView::OnLButtonUp(UINT flags, CPoint point) {
    if (OnLButtonUpAt(point.x, point.y)) CFormView::OnLButtonUp(flags, point);
}

void CGameView::OnRButtonDown(UINT flags, CPoint point) {
    if (OnRButtonDownAt()) CFormView::OnRButtonDown(flags, point);
}

void CGameView::OnRButtonUp(UINT flags, CPoint point) {
    OnRButtonUpAt();
    CFormView::OnRButtonUp(flags, point);
}

void CGameView::OnViewCommand(UINT id) {
    static const int kCodes[] = {0, 3, 2, 1, 4};   // commands 1035 .. 1039
    SetViewPreset(kCodes[id - 1035]);
}

BOOL CGameView::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_KEYDOWN) OnKeyDownMsg(static_cast<UINT>(msg->wParam));
    else if (msg->message == WM_KEYUP) OnKeyUpMsg(static_cast<UINT>(msg->wParam));
    return CFormView::PreTranslateMessage(msg);
}

LRESULT CGameView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The overlay's three buttons see every message first; a press or
    // release one of them took is not also a shot or a placement.
    // A view takes the keyboard when clicked, so the camera keys reach it.
    if ((message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN) && ::GetFocus() != m_hWnd) ::SetFocus(m_hWnd);
    if (message == WM_LBUTTONUP) {
        // Every release ends a charge, also one a button takes (before its
        // command and any box it opens); the shot is the table's to decide.
        EndCharge();
        if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    } else if (message == WM_CAPTURECHANGED) {
        // The mouse was taken away (a box, another program): no release will come.
        EndCharge();
    }
    int taken = g_scene.HandleMouse(message, wParam, lParam);
    if (taken && (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP)) return 0;
    if (message == WM_COMMAND) {
        // Commands 0, 1 and 2 count only from the buttons, which name
        // themselves in lParam; Enter and Escape in the form send 1 and 2 too.
        WORD id = LOWORD(wParam);
        if (id == 0 && lParam == reinterpret_cast<LPARAM>(&g_scene.m_startButton)) {
            OnStartButton();
            return 1;
        }
        if (id == 1 && lParam == reinterpret_cast<LPARAM>(&g_scene.m_drawButton)) {
            OnRequestDraw();
            return 1;
        }
        if (id == 2 && lParam == reinterpret_cast<LPARAM>(&g_scene.m_giveUpButton)) {
            OnGiveUp();
            return 1;
        }
    }
    return CFormView::WindowProc(message, wParam, lParam);
}

void CGameView::BeginOverlay2D() { ::BeginOverlay2D(g_gl, m_clientWidth, m_clientHeight); }

void CGameView::EndOverlay2D() { ::EndOverlay2D(g_gl); }

void CGameView::OnDestroy() {
    CFormView::OnDestroy();
    ReleaseGLContext();
}

void CGameView::ReleaseGLContext() {
    if (!g_clientDC) return;
    if (g_hglrc) {
        wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(g_hglrc);
        g_hglrc = nullptr;
    }
    delete g_clientDC;
    g_clientDC = nullptr;
    g_hdc = nullptr;
}
