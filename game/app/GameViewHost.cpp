/*
 * Carries the game play's requests out through the view, the Win32 API or the application's free
 * functions. It keeps no state except the view pointer, which nearly half of the methods
 * dereference without a check, so the view must be alive whenever they are called.
 */
#include "GameViewHost.h"

#include "GameApp.h"
#include "GameView.h"
#include "RoomUtilities.h"
#include "StatusText.h"

int CGameViewHost::SceneReady() { return g_sceneReady; }

void CGameViewHost::SleepFor(DWORD ms) { ::Sleep(ms); }

DWORD CGameViewHost::TickCount() { return ::GetTickCount(); }

void CGameViewHost::StartTimer(UINT id, UINT ms) { m_view->SetTimer(id, ms); }

void CGameViewHost::StopTimer(UINT id) { m_view->KillTimer(id); }

int CGameViewHost::ShowBox(const char* text, int type) {
    CLifeToken view = m_view->LifeToken();
    // The box runs its own message loop, in which the view can be destroyed, so the token taken
    // beforehand is tested before m_view is touched again.
    int answer = AfxMessageBox(text, type == PLAY_BOX_YES_NO ? MB_YESNO : MB_OK);
    // The camera keys work again without a click on the table (which would shoot).
    if (view && m_view->m_hWnd) m_view->SetFocus();
    return answer;
}

// The leading :: matters: without it the name would resolve to this member and recurse.
void CGameViewHost::ShowStatusMessage(const char* text) { ::ShowStatusMessage(text); }

void CGameViewHost::EnableStartButton(int enabled) { m_view->EnableOverlayStartButton(enabled); }

void CGameViewHost::PlayGameSound(GameSound sound) { m_view->PlayGameSound(sound); }

void CGameViewHost::SetCursorShape(PlayCursor cursor) {
    switch (cursor) {
    case PLAY_CURSOR_HIDDEN: ::SetCursor(nullptr); break;
    case PLAY_CURSOR_CUETIP: ::SetCursor(m_view->m_cueTipCursor); break;
    case PLAY_CURSOR_ARROW: ::SetCursor(m_view->m_arrowCursor); break;
    }
}

void CGameViewHost::LoadText(UINT id, char* out, int size) {
    if (size <= 0) return;
    // A missing string yields an empty text, never stale buffer contents.
    if (::LoadStringA(AfxGetInstanceHandle(), id, out, size) <= 0) out[0] = '\0';
}

void CGameViewHost::CloseMainWindow() { PostCloseMainWindow(); }

void CGameViewHost::BringMainWindowToFront() { ForceForegroundWindow(AfxGetMainWnd()); }

void CGameViewHost::Trace(const char* line) { ::OutputDebugStringA(line); }
