#include "GameView.h"

#include "GameApp.h"
#include "Textures.h"
#include "resource.h"

#include <FTGL/ftgl.h>
#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdio>

IMPLEMENT_DYNCREATE(CGameView, CFormView)

BEGIN_MESSAGE_MAP(CGameView, CFormView)
ON_WM_ERASEBKGND()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_DESTROY()
ON_WM_TIMER()
END_MESSAGE_MAP()

CGlSurface* g_clientDC = nullptr;
HGLRC g_hglrc = nullptr;
FTFont* g_overlayFont = nullptr;
FTFont* g_statusFont = nullptr;

namespace {

FTFont* MakeFont() {
    char windows[MAX_PATH] = {};
    GetWindowsDirectoryA(windows, sizeof windows);
    char path[MAX_PATH + 32];
    std::snprintf(path, sizeof path, "%s\\FONTS\\simsun.ttc", windows);
    FTFont* font = new FTGLBitmapFont(path);
    font->FaceSize(10, 72);
    return font;
}

}  // namespace

CGameView::CGameView()
    : CFormView(IDD_GAMEVIEW),
      m_pMyPlayer(nullptr),
      m_pChat(nullptr),
      m_pLink(nullptr),
      m_pSite(nullptr),
      m_pPlayers(nullptr),
      m_arrowCursor(nullptr),
      m_cueTipCursor(nullptr) {
    g_sceneReady = 0;
    g_overlayFont = MakeFont();
    g_statusFont = MakeFont();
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
    PIXELFORMATDESCRIPTOR pfd = {};
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 16;
    pfd.cDepthBits = 16;
    pfd.iLayerType = PFD_MAIN_PLANE;

    g_clientDC = new CGlSurface;
    if (!g_clientDC->Create(m_hWnd)) {
        delete g_clientDC;
        g_clientDC = nullptr;
        return 0;
    }
    HDC dc = g_clientDC->DC();
    int format = ChoosePixelFormat(dc, &pfd);
    if (!format || !SetPixelFormat(dc, format, &pfd)) return 0;
    g_hglrc = wglCreateContext(dc);
    if (!g_hglrc || !g_clientDC->MakeCurrent(g_hglrc)) return 0;
    if (!LoadTextures()) return 0;
    OnSize(0, 0, 0);
    return 1;
}

void CGameView::InitScene() {
    // Sphere meshes and the 16 ball objects (CBall::Init with level 7 and
    // shadows) come with the scene.
    SetUpTable();
    // The table's, the lights' and the cue's display lists come with the scene.
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glEnable(GL_NORMALIZE);
    glEnable(GL_BLEND);
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_POINT_SMOOTH);
    glShadeModel(GL_SMOOTH);
    glHint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    // The camera's top view (preset 10) comes with the camera.
    if (!m_cueTipCursor) m_cueTipCursor = LoadCursorA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(IDC_CUETIP));
    if (!m_arrowCursor) m_arrowCursor = LoadCursorA(nullptr, IDC_ARROW);
    // The sounds are loaded here once they exist.
}

void CGameView::OnSize(UINT type, int cx, int cy) {
    CFormView::OnSize(type, cx, cy);
    m_clientWidth = cx;
    m_clientHeight = cy;
    if (!g_clientDC) return;
    SetupViewport();
    // The three overlay buttons are placed here (x 30, 94, 158 at cy - 60).
}

void CGameView::SetupViewport() {
    CRect r;
    GetClientRect(&r);
    int w = r.Width(), h = r.Height();
    if (g_clientDC) g_clientDC->Resize(w, h);
    glViewport(0, 0, w, h);
    // The camera takes the aspect w / h (kept as it was while h is 0) and the view size.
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
    if (m_clockRunning) {
        ++m_shotClock;
        ++m_clockCheck;
    }
    // The status text's tick counter and the start clock (101) join here
    // with the overlay and the game flow.
    if (id == TIMER_KEY_RESET) {
        // The held-key table is cleared here with the keyboard control.
        KillTimer(TIMER_KEY_RESET);
    }
    CFormView::OnTimer(id);
}

void CGameView::BeginOverlay2D() {
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluOrtho2D(0, m_clientWidth, 0, m_clientHeight);
    glScalef(1.0f, -1.0f, 1.0f);
    glTranslatef(0.0f, static_cast<GLfloat>(-m_clientHeight), 0.0f);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
}

void CGameView::EndOverlay2D() {
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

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
