// The game view: the left pane of the main frame, a form on an empty
// template whose client area is the OpenGL surface showing the table. Its
// game state and logic are the portable CGameTable it derives from.
#pragma once

#include "Framework.h"
#include "GameTable.h"
#include "GlSurface.h"

class CChatClient;
class CSafeLink;
struct IGameSite;
struct ISeatUser;
struct IUserCollection;

// The view's timers.
enum {
    TIMER_START_CLOCK = 101,
    TIMER_SECOND = 102,
    TIMER_KEY_RESET = 103,
};

class CGameView : public CFormView, public CGameTable {
    DECLARE_DYNCREATE(CGameView)

public:
    CGameView();
    ~CGameView() override;

    void OnInitialUpdate() override;

    int CreateGLContext();
    void InitScene();
    void SetupViewport();
    void ReleaseGLContext();
    // Overlay coordinates: window pixels, y growing downwards.
    void BeginOverlay2D();
    void EndOverlay2D();
    // Puts the finished frame on the screen.
    void PresentFrame();

    ISeatUser* m_pMyPlayer;
    CChatClient* m_pChat;
    CSafeLink* m_pLink;
    IGameSite* m_pSite;
    IUserCollection* m_pPlayers;
    HCURSOR m_arrowCursor;
    HCURSOR m_cueTipCursor;

protected:
    DECLARE_MESSAGE_MAP()
    BOOL OnEraseBkgnd(HDC dc);
    void OnSize(UINT type, int cx, int cy);
    void OnPaint();
    void OnDestroy();
    void OnTimer(UINT_PTR id);
};

extern CGlSurface* g_clientDC;  // the view's OpenGL surface while it exists
extern HGLRC g_hglrc;

// Bitmap fonts on the Windows folder's "FONTS\simsun.ttc", face size 10 at 72 dpi.
class FTFont;
extern FTFont* g_overlayFont;
extern FTFont* g_statusFont;
