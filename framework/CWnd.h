// A window object per HWND. Windows made through CreateEx (and dialogs made
// from templates) are subclassed as they are created, so every message,
// WM_NCCREATE and WM_CREATE included, reaches the object's WindowProc and its
// message map; what no handler takes goes to the window's own class procedure.
#pragma once

#include "CDC.h"
#include "CMenu.h"
#include "MessageMap.h"
#include "RuntimeClass.h"
#include "Types.h"

#include <windows.h>

class CDataExchange;
struct CCreateContext;

// A window class of the framework's own (DefWindowProc, double clicks, the
// arrow cursor, no background), registered on first use; returns its name.
const char* AfxFrameworkClass(const char* name);

// Child id of a frame's client window and of a splitter's first pane.
const UINT AFX_IDW_PANE_FIRST = 0xE900;

class CWnd : public CObject {
    DECLARE_DYNAMIC(CWnd)

public:
    HWND m_hWnd = nullptr;

    CWnd();
    ~CWnd() override;

    operator HWND() const { return m_hWnd; }
    HWND GetSafeHwnd() const { return m_hWnd; }
    // The window object of a handle, or null when the handle has none.
    static CWnd* FromHandle(HWND wnd);

    virtual BOOL PreCreateWindow(CREATESTRUCTA& cs);
    BOOL CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x, int y,
                  int width, int height, HWND parent, HMENU menuOrId, void* param = nullptr);
    virtual BOOL Create(const char* className, const char* windowName, DWORD style, const RECT& rect,
                        CWnd* parent, UINT id, CCreateContext* context = nullptr);
    virtual BOOL DestroyWindow();
    // Attaches this object to an existing window (a dialog's control).
    BOOL SubclassWindow(HWND wnd);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    HWND UnsubclassWindow();

    // Called for every message the application's loop takes, from the target
    // window up to the top-level window, before it is dispatched.
    virtual BOOL PreTranslateMessage(MSG* msg);
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual void PostNcDestroy();
    virtual void DoDataExchange(CDataExchange* dx);
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    // Keeps PostNcDestroy (which may delete the object) from running while a
    // caller still uses the object, e.g. across a creation that can fail after
    // its window was made. ReleaseFinish runs one that waited and returns true
    // when it did: the object may then be gone.
    void HoldFinish() { ++m_dispatchDepth; }
    bool ReleaseFinish();

    // The message being handled, passed to the class procedure.
    LRESULT Default();
    const MSG* GetCurrentMessage() const { return &m_currentMsg; }

    // Thin calls on the window.
    LRESULT SendMessage(UINT m, WPARAM wp = 0, LPARAM lp = 0) const { return ::SendMessageA(m_hWnd, m, wp, lp); }
    BOOL PostMessage(UINT m, WPARAM wp = 0, LPARAM lp = 0) const { return ::PostMessageA(m_hWnd, m, wp, lp); }
    void SendMessageToDescendants(UINT m, WPARAM wp = 0, LPARAM lp = 0) const;
    void GetClientRect(LPRECT r) const { ::GetClientRect(m_hWnd, r); }
    void GetWindowRect(LPRECT r) const { ::GetWindowRect(m_hWnd, r); }
    BOOL MoveWindow(int x, int y, int w, int h, BOOL repaint = TRUE) { return ::MoveWindow(m_hWnd, x, y, w, h, repaint); }
    BOOL SetWindowPos(HWND after, int x, int y, int w, int h, UINT flags) { return ::SetWindowPos(m_hWnd, after, x, y, w, h, flags); }
    BOOL ShowWindow(int show) { return ::ShowWindow(m_hWnd, show); }
    void UpdateWindow() { ::UpdateWindow(m_hWnd); }
    void Invalidate(BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, erase); }
    void SetWindowText(const char* text) { ::SetWindowTextA(m_hWnd, text); }
    HWND GetDlgItem(int id) const { return ::GetDlgItem(m_hWnd, id); }
    void SetDlgItemText(int id, const char* text) { ::SetDlgItemTextA(m_hWnd, id, text); }
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
    CWnd* GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
    HICON SetIcon(HICON icon, BOOL big) { return reinterpret_cast<HICON>(SendMessage(WM_SETICON, big ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon))); }
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse) { return ::SetTimer(m_hWnd, id, elapse, nullptr); }
    BOOL KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }
    // The system menu (valid while the window lives), or null.
    CMenu* GetSystemMenu(BOOL revert);

protected:
    static const MsgMap* GetThisMessageMap();
    virtual const MsgMap* GetMessageMap() const;

    // Handlers: each passes the message on to the class procedure.
    int OnCreate(LPCREATESTRUCTA) { return static_cast<int>(Default()); }
    void OnDestroy() { Default(); }
    void OnClose() { Default(); }
    void OnSize(UINT, int, int) { Default(); }
    void OnSizing(UINT, LPRECT) { Default(); }
    void OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
    void OnSysCommand(UINT, LPARAM) { Default(); }
    BOOL OnQueryNewPalette() { return static_cast<BOOL>(Default()); }
    void OnPaletteChanged(HWND) { Default(); }
    void OnActivate(UINT, HWND, BOOL) { Default(); }
    void OnWindowPosChanging(WINDOWPOS*) { Default(); }
    BOOL OnEraseBkgnd(HDC) { return static_cast<BOOL>(Default()); }
    void OnPaint() { Default(); }
    void OnTimer(UINT_PTR) { Default(); }
    BOOL OnSetCursor(HWND, UINT, UINT) { return static_cast<BOOL>(Default()); }
    void OnCancelMode() { Default(); }
    void OnCaptureChanged(HWND) { Default(); }
    void OnMouseMove(UINT, CPoint) { Default(); }
    void OnLButtonDown(UINT, CPoint) { Default(); }
    void OnLButtonUp(UINT, CPoint) { Default(); }
    void OnRButtonDown(UINT, CPoint) { Default(); }
    void OnRButtonUp(UINT, CPoint) { Default(); }
    void OnKeyDown(UINT, UINT, UINT) { Default(); }
    void OnKeyUp(UINT, UINT, UINT) { Default(); }

    // Arms the creation hook: the next window this thread creates is attached
    // to `wnd`. Used by CreateEx and by the template-based windows.
    static void BeginCreate(CWnd* wnd);
    static bool EndCreate(CWnd* wnd);  // true when the window was attached

private:
    CWnd(const CWnd&);
    CWnd& operator=(const CWnd&);

    void Attach(HWND wnd);
    void Detach();
    static LRESULT CALLBACK StdWndProc(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK CreateHook(int code, WPARAM wParam, LPARAM lParam);

    WNDPROC m_superProc = nullptr;
    MSG m_currentMsg = {};
    int m_dispatchDepth = 0;  // messages of this window being handled
    bool m_destroyed = false;  // WM_NCDESTROY seen, PostNcDestroy not yet run
    CMenu m_sysMenu;
};
