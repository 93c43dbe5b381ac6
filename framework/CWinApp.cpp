#include "CWinApp.h"

#include "ModalLoop.h"

#include <commctrl.h>

IMPLEMENT_DYNAMIC(CWinApp, CObject)

namespace {

CWinApp* g_app = nullptr;

bool IsIdleMessage(const MSG& msg) {
    // Mouse moves to the same place and the caret's blink would restart the
    // idle count for nothing.
    static POINT last = {-1, -1};
    // A move counts only when the screen position differs from the last one seen.
    if (msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE) {
        if (msg.pt.x == last.x && msg.pt.y == last.y) return false;
        last = msg.pt;
        return true;
    }
    return msg.message != WM_PAINT && msg.message != 0x0118;  // WM_SYSTIMER
}

}  // namespace

CWinApp::CWinApp() { g_app = this; }

CWinApp::~CWinApp() {
    if (g_app == this) g_app = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }

BOOL CWinApp::OnIdle(LONG) { return FALSE; }

BOOL CWinApp::PreTranslateMessage(MSG* msg) { return CWnd::PreTranslateFromTarget(msg); }

int CWinApp::Run() {
    bool idle = true;
    LONG count = 0;
    MSG msg;
    for (;;) {
        // Idle calls get 0, 1, 2 and so on until OnIdle returns FALSE or a message waits; after
        // that GetMessage below blocks instead of spinning.
        while (idle && !::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(count++)) idle = false;
        }
        do {
            // Zero means WM_QUIT, whose wParam carries the exit code given to PostQuitMessage.
            if (::GetMessageA(&msg, nullptr, 0, 0) <= 0) {
                m_exitCode = static_cast<int>(msg.wParam);
                return ExitInstance();
            }
            if (!PreTranslateMessage(&msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
            }
            if (IsIdleMessage(msg)) {
                idle = true;
                count = 0;
            }
        } while (::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    }
}

int CWinApp::ExitInstance() { return m_exitCode; }

void AfxThrowResourceException() { throw CResourceException(); }

CWinApp* AfxGetApp() { return g_app; }

CWnd* AfxGetMainWnd() { return g_app ? g_app->m_pMainWnd : nullptr; }

int AfxMessageBox(const char* text, UINT type, UINT) {
    CWnd* main = AfxGetMainWnd();
    HWND owner = main ? main->m_hWnd : nullptr;
    const char* caption = g_app ? g_app->m_pszAppName : "";
    return AfxModalMessageBox(owner, text, caption, type);
}

// The static handle means one load attempt per process: later calls repeat the first answer, even
// a failure.
BOOL AfxInitRichEdit() {
    static HMODULE lib = ::LoadLibraryA("riched32.dll");
    return lib != nullptr;
}

BOOL AfxInitRichEdit2() {
    static HMODULE lib = ::LoadLibraryA("riched20.dll");
    return lib != nullptr;
}

// The application object must already have been constructed, otherwise -1 is returned.
int AfxWinMain(HINSTANCE instance, HINSTANCE, LPSTR cmdLine, int show) {
    CWinApp* app = AfxGetApp();
    if (!app) return -1;
    app->m_hInstance = instance;
    app->m_lpCmdLine = cmdLine ? cmdLine : "";
    app->m_nCmdShow = show;
    int n = ::LoadStringA(AfxGetResourceHandle(), AFX_IDS_APP_TITLE, app->m_appName, sizeof app->m_appName);
    // Without a title resource the module's file name serves, without its folder and cut at the
    // first dot: C:\Tools\demo.exe gives "demo".
    if (n <= 0) {
        char path[MAX_PATH] = {};
        ::GetModuleFileNameA(instance, path, sizeof path);
        const char* name = path;
        for (const char* p = path; *p; ++p)
            if (*p == '\\' || *p == '/') name = p + 1;
        lstrcpynA(app->m_appName, name, sizeof app->m_appName);
        for (char* p = app->m_appName; *p; ++p)
            if (*p == '.') *p = '\0';
    }
    app->m_pszAppName = app->m_appName;

    // Dialog templates may hold list views and other common controls.
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&icc);

    int result;
    try {
        if (!app->InitInstance()) {
            // InitInstance may give up after making the main window, so that window is destroyed
            // before ExitInstance.
            if (app->m_pMainWnd && app->m_pMainWnd->m_hWnd) app->m_pMainWnd->DestroyWindow();
            result = app->ExitInstance();
            AfxOleTerm();
            return result;
        }
        result = app->Run();
    } catch (const CResourceException&) {
        result = -1;
    }
    AfxOleTerm();
    return result;
}
