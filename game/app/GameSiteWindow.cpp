/*
 * Carries out the table site's requests on the main window and asks its yes-or-no questions.
 */
#include "GameSiteWindow.h"

#include "Framework.h"
#include "RoomUtilities.h"

void CGameSiteWindow::CloseMainWindow() { PostCloseMainWindow(); }

void CGameSiteWindow::BringMainWindowForward() { ForceForegroundWindow(AfxGetMainWnd()); }

bool CGameSiteWindow::MainWindowExists() {
    CWnd* main = AfxGetMainWnd();
    return main && main->m_hWnd && ::IsWindow(main->m_hWnd);
}

bool CGameSiteWindow::AskYesNo(const char* text, const char* caption) {
    CWnd* main = AfxGetMainWnd();
    // A local copy, because the box's loop may destroy the view and this object with it; m_view is
    // read only if the copy still says alive.
    CLifeToken view = m_viewLife;
    int answer = AfxModalMessageBox(main ? main->m_hWnd : nullptr, text, caption, MB_YESNO | MB_ICONQUESTION);
    if (view && m_view->m_hWnd) m_view->SetFocus();
    return answer == IDYES;
}
