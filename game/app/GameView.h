// The game view: the left pane of the main frame, a form on an empty
// template whose client area is the OpenGL surface showing the table. Its
// game state and logic are the portable CGamePlay it derives from; the
// window side here passes input, timers and sounds to it.
#pragma once

#include "Framework.h"
#include "GamePlay.h"
#include "GameSiteWindow.h"
#include "GameViewHost.h"
#include "GlSurface.h"
#include "SoundDevice.h"
#include "SoundEffect.h"

class CGameView : public CFormView, public CGamePlay {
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

    // Sounds: the device, then the effects from the data folder; called once.
    void LoadSounds();
    void ShowSoundSettings();
    void PlayGameSound(GameSound sound);
    void EnableOverlayStartButton(int enabled);

    // The table point drawn under a window point in the last frame.
    void ScreenToTable(int x, int y, int depth, double* px, double* py, double* pz);
    BOOL PreTranslateMessage(MSG* msg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    HCURSOR m_arrowCursor;
    HCURSOR m_cueTipCursor;

    CSoundDevice m_soundDevice;
    CSoundEffect m_cueSound;
    CSoundEffect m_ballSounds[16];
    CSoundEffect m_cushionSound;
    CSoundEffect m_pocketSound;

protected:
    DECLARE_MESSAGE_MAP()
    BOOL OnEraseBkgnd(HDC dc);
    void OnSize(UINT type, int cx, int cy);
    void OnPaint();
    void OnDestroy();
    void OnTimer(UINT_PTR id);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnRButtonUp(UINT flags, CPoint point);
    void OnViewCommand(UINT id);

private:
    CGameViewHost m_host;
    CGameSiteWindow m_siteWindow;
};

extern CGlSurface* g_clientDC;  // the view's OpenGL surface while it exists
extern HGLRC g_hglrc;

// Bitmap fonts on the Windows folder's "FONTS\simsun.ttc", face size 10 at 72 dpi.
class FTFont;
extern FTFont* g_overlayFont;
extern FTFont* g_statusFont;
