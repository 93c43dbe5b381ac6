/*
 * Starts the program and draws its frames. InitInstance needs the shared folder and then the
 * game-kind library before it makes the main frame, since the window title comes from that
 * library; failing to get either ends the start-up. From then on OnIdle calls RenderFrame, which
 * advances the game through TickFrame and draws the scene from the globals. While g_hdc or
 * g_gameView is null, RenderFrame neither draws nor ticks.
 */
#include "GameApp.h"

#include "Camera.h"
#include "FrameClock.h"
#include "GameGlobals.h"
#include "GameKindLib.h"
#include "GameView.h"
#include "MainFrame.h"
#include "SceneWin32.h"
#include "SharedFolder.h"
#include "resource.h"

#include <GL/gl.h>

#include <cstring>

CGameApp theApp;

GameKindRecord g_gameKindRecord;
int g_statsMode = 0;
char g_startPageUrl[kGameKindStringSize];
char g_aboutText[kGameKindStringSize];
char g_helpDocument[kGameKindStringSize];

HDC g_hdc = nullptr;
CGameView* g_gameView = nullptr;
int g_sceneReady = 0;

namespace {

// The library fills these buffers, so the last byte is set to zero here: a later read as a C
// string then ends inside the array. N is deduced from the array, so a plain pointer does not
// compile.
template <size_t N>
void Terminate(char (&buffer)[N]) {
    buffer[N - 1] = '\0';
}

}  // namespace

BOOL CGameApp::InitInstance() {
    // The side panel holds an ActiveX control (its browser pane) and a
    // rich-edit control (its chat output).
    AfxEnableControlContainer();
    AfxInitRichEdit();
    AfxInitRichEdit2();

    const char* share = SharedFolder();
    if (!share) return FALSE;

    if (!g_gameKindLib.Load(share)) return FALSE;
    IGameKindInfoHelper* kind = g_gameKindLib.GetHelper();
    kind->GetKindInfo(kGameKindPool, &g_gameKindRecord, kGameKindRecordSize);
    Terminate(g_gameKindRecord.title);
    Terminate(g_gameKindRecord.folder);
    g_statsMode = kind->GetKindInt(kGameKindPool, 2);
    kind->GetKindString(kGameKindPool, 1, g_startPageUrl);
    kind->GetKindString(kGameKindPool, 3, g_helpDocument);
    kind->GetKindString(kGameKindPool, 2, g_aboutText);
    Terminate(g_startPageUrl);
    Terminate(g_helpDocument);
    Terminate(g_aboutText);

    CMainFrame* frame = new CMainFrame;

    CString className;
    className.LoadString(IDS_MAINCLASS);
    WNDCLASSA wc;
    // Succeeds when the class is registered already; registering the same name again for this
    // module would fail.
    if (!GetClassInfoA(m_hInstance, className, &wc)) {
        std::memset(&wc, 0, sizeof wc);
        wc.style = CS_SAVEBITS;
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = m_hInstance;
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        wc.lpszClassName = className;
        if (!RegisterClassA(&wc)) {
            // The frame has no window yet that could delete it, and the throw leaves this
            // function.
            delete frame;
            AfxThrowResourceException();
        }
    }

    // A frame whose window was made deletes itself when the window goes; one
    // whose window never came to be is deleted here.
    frame->HoldFinish();
    BOOL created = frame->Create(className, g_gameKindRecord.title, WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault,
                                 nullptr, nullptr, 0, nullptr);
    bool finished = frame->ReleaseFinish();
    if (!created) {
        if (!finished) delete frame;
        return FALSE;
    }

    m_pMainWnd = frame;
    HICON icon = LoadIconA(m_hInstance, MAKEINTRESOURCEA(IDR_MAINFRAME));
    // The same icon serves as the large one (TRUE) and the small one (FALSE).
    frame->SetIcon(icon, TRUE);
    frame->SetIcon(icon, FALSE);
    frame->ShowWindow(m_nCmdShow);
    frame->UpdateWindow();
    return TRUE;
}

BOOL CGameApp::OnIdle(LONG count) {
    CWinApp::OnIdle(count);
    RenderFrame();
    Sleep(1);
    // TRUE whatever the base class answered: it asks for more idle time, so frames go on when no
    // message arrives.
    return TRUE;
}

namespace {

class CFrameWork : public IFrameWork {
public:
    void UpdateGame() override {
        if (g_gameView) g_gameView->UpdateGame();
    }
    void EveryFrame() override {
        ApplyHeldKeys();
        g_camera.Advance();
    }
};

}  // namespace

void TickFrame() {
    CFrameWork work;
    StepFrame(GetTickCount(), work);
}

void RenderFrame() {
    // Nothing to draw before the view's context exists or after the view is gone.
    if (!g_hdc || !g_gameView) return;
    // Ticks before the copying below, so that the angles and the aim point drawn are those of this
    // frame.
    TickFrame();
    glClearColor(0.0f, 0.5f, 0.5f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    SceneFrame frame;
    frame.tableAngle = g_tableAngle;
    frame.cueAngle = g_cueAngle;
    frame.cuePullX = g_cuePullX;
    frame.cuePullY = g_cuePullY;
    // The turn counts only in online mode 1: there the line is hidden while another player shoots,
    // and in other modes the cursor on the table is enough.
    frame.showAimLine = g_cursorOnTable && (g_onlineMode != 1 || g_myTurn);
    frame.aimX = g_aimPoint.x;
    frame.aimY = g_aimPoint.y;
    frame.sessionJoined = g_sessionJoined;
    frame.myPlayer = g_gameView->m_pMyPlayer;
    frame.players = g_gameView->m_pPlayers;
    g_scene.Draw(*g_gameView, frame);
    glFlush();
    g_gameView->PresentFrame();
}
