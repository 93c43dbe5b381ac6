// The application object: start-up hook, message loop with idle processing,
// and the pieces of global state the framework hands out.
#pragma once

#include "CWnd.h"
#include "Module.h"

class CWinApp : public CObject {
    DECLARE_DYNAMIC(CWinApp)

public:
    CWinApp();
    ~CWinApp() override;

    // FALSE ends the program before the message loop.
    virtual BOOL InitInstance();
    // Called while the message queue is empty, with a count that restarts
    // after each message; TRUE asks to be called again.
    virtual BOOL OnIdle(LONG count);
    virtual BOOL PreTranslateMessage(MSG* msg);
    virtual int Run();
    virtual int ExitInstance();

    HINSTANCE m_hInstance = nullptr;
    const char* m_lpCmdLine = "";
    int m_nCmdShow = SW_SHOWNORMAL;
    CWnd* m_pMainWnd = nullptr;
    const char* m_pszAppName = "";  // string resource 57344, else the module name

    // Returns the message loop's exit code.
    int m_exitCode = 0;

private:
    char m_appName[256] = {};
    friend int AfxWinMain(HINSTANCE, HINSTANCE, LPSTR, int);
};

// Thrown when a resource the framework needs cannot be made (a window class
// that cannot be registered).
class CResourceException {};
[[noreturn]] void AfxThrowResourceException();

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
// A message box owned by the main window and captioned with the application title.
int AfxMessageBox(const char* text, UINT type = MB_OK, UINT helpId = 0);
// Loads the rich-edit control library for dialogs that hold one.
BOOL AfxInitRichEdit();
// Loads RichEdit 2.0 (class "RichEdit20A") for dialogs that hold one.
BOOL AfxInitRichEdit2();
// OLE on the UI thread, once; ended when the message loop has ended.
BOOL AfxOleInit();
void AfxOleTerm();
// OLE and the "AtlAxWin" control host (AxHost.h), for dialogs that hold
// ActiveX controls; TRUE when both are there.
BOOL AfxEnableControlContainer();

// The program's WinMain calls this.
int AfxWinMain(HINSTANCE instance, HINSTANCE previous, LPSTR cmdLine, int show);

// String id of the application title.
const UINT AFX_IDS_APP_TITLE = 57344;
