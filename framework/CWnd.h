// A window object per HWND. Windows made through CreateEx (and dialogs made
// from templates) are subclassed as they are created, so every message,
// WM_NCCREATE and WM_CREATE included, reaches the object's WindowProc and its
// message map. A child's notification that no handler takes is reflected to
// the child when it is a window object (message + OCM__BASE; see
// MessageRouting.h); what nobody takes goes to the window's class procedure.
#pragma once

#include "CDC.h"
#include "CMenu.h"
#include "CWindow.h"
#include "MessageMap.h"
#include "MessageRouting.h"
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

class CWnd : public CObject, public CWindow {
    DECLARE_DYNAMIC(CWnd)

public:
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
    // That walk: TRUE when one of the window objects took the message.
    static BOOL PreTranslateFromTarget(MSG* msg);
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual void PostNcDestroy();
    virtual void DoDataExchange(CDataExchange* dx);
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    // A window object is finished (PostNcDestroy, which may delete it) only
    // once every window procedure of it and of the objects of its child
    // windows (a dialog's controls, which are often its members) has
    // returned; the framework's pre-translation counts as one.
    //
    // Keeps PostNcDestroy from running while a caller still uses the object,
    // e.g. across a creation that can fail after its window was made.
    // ReleaseFinish runs one that waited and returns true when it did: the
    // object may then be gone.
    void HoldFinish() { EnterBusy(); }
    bool ReleaseFinish() { return LeaveBusy(); }
    // Destroys the window when there is one and deletes the object once it is
    // finished: at once when none of its procedures runs, else when the last
    // returns. For objects made with new whose PostNcDestroy deletes nothing.
    void DeleteWhenFinished();

    // The message being handled, passed to the class procedure.
    LRESULT Default();
    const MSG* GetCurrentMessage() const { return &m_currentMsg; }

    // The parent's window object, or null. (The thin calls come from CWindow.)
    CWnd* GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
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
    // Makes the modeless dialog of a template of the resource module as this
    // object's window: its handle, or null (one made but not attached is
    // destroyed).
    HWND CreateFromTemplate(UINT templateId, HWND owner, DLGPROC proc, LPARAM init);

private:
    CWnd(const CWnd&);
    CWnd& operator=(const CWnd&);

    // container: the object of the parent window of a child window, or null.
    void Attach(HWND wnd, CWnd* container);
    void Detach();
    void EnterBusy();
    bool LeaveBusy();  // true when this object was finished
    void Finish();
    static LRESULT CALLBACK StdWndProc(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK CreateHook(int code, WPARAM wParam, LPARAM lParam);

    WNDPROC m_superProc = nullptr;
    MSG m_currentMsg = {};
    // Procedures of this window running, plus contained objects that are busy.
    int m_busy = 0;
    CWnd* m_container = nullptr;
    CWnd* m_heldContainer = nullptr;  // the container this object holds busy
    bool m_destroyed = false;  // WM_NCDESTROY seen, PostNcDestroy not yet run
    bool m_deleteWhenFinished = false;
    CMenu m_sysMenu;
};
