// A window with the game view's OpenGL set-up and the whole scene in it, for
// the scene's Wine test and its frame-rate benchmark.
#pragma once

#include <windows.h>

#include <string>

#include "GameTable.h"
#include "GlSurface.h"
#include "SceneWin32.h"

class FTFont;

class CSceneWindow {
public:
    ~CSceneWindow();
    // False, with the reason in `error`, when any step fails. The models come
    // from `modelShare`\Quenmar when it is given, else from the shared folder.
    bool Create(int width, int height, std::string* error, const char* modelShare = nullptr);
    // One frame as the frame loop draws it, without presenting it.
    void DrawFrame(const SceneFrame& frame);
    void Present() { m_surface.Present(); }
    // The camera at its target at once (no glide).
    void SettleCamera();

    CGameTable m_table;
    int m_width = 0, m_height = 0;

private:
    HWND m_wnd = nullptr;
    CGlSurface m_surface;
    HGLRC m_rc = nullptr;
    FTFont* m_overlayFont = nullptr;
    FTFont* m_statusFont = nullptr;
};
