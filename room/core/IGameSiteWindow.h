// The few things the table site does to the program's windows. The game
// view's window side implements it; tests record the calls.
#pragma once

class IGameSiteWindow {
public:
    // WM_CLOSE to the main window (it asks the table before it closes).
    virtual void CloseMainWindow() = 0;
    // ForceForegroundWindow on the main window.
    virtual void BringMainWindowForward() = 0;
    virtual bool MainWindowExists() = 0;
    // A modal box with Yes and No and the question icon; true for Yes.
    virtual bool AskYesNo(const char* text, const char* caption) = 0;

protected:
    ~IGameSiteWindow() {}
};
