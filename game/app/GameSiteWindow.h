// What the game view's table site does to the program's windows: closing and
// bringing forward the main window, and its question box.
#pragma once

#include "IGameSiteWindow.h"

class CWnd;

class CGameSiteWindow : public IGameSiteWindow {
public:
    // view: gets the keyboard back after the question.
    explicit CGameSiteWindow(CWnd* view) : m_view(view) {}

    void CloseMainWindow() override;
    void BringMainWindowForward() override;
    bool MainWindowExists() override;
    bool AskYesNo(const char* text, const char* caption) override;

private:
    CWnd* m_view;
};
