// What the game view's table site does to the program's windows: closing and
// bringing forward the main window, and its question box.
#pragma once

#include "IGameSiteWindow.h"
#include "LifeGuard.h"

#include <utility>

class CWnd;

class CGameSiteWindow : public IGameSiteWindow {
public:
    // view: gets the keyboard back after the question, while viewLife says it lives.
    CGameSiteWindow(CWnd* view, CLifeToken viewLife) : m_view(view), m_viewLife(std::move(viewLife)) {}

    // Posted: the close takes the game view, and the site in it, away.
    void CloseMainWindow() override;
    void BringMainWindowForward() override;
    bool MainWindowExists() override;
    bool AskYesNo(const char* text, const char* caption) override;

private:
    CWnd* m_view;
    CLifeToken m_viewLife;
};
