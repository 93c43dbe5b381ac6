// Message maps: a static table per window class from window messages (and
// command ids) to handlers, searched from the most derived class to CWnd.
// Each entry's call is a captureless lambda that unpacks the message's
// parameters and calls the handler the class can see under that name, so a
// class that declares its own OnSize gets its own, others the base's.
#pragma once

#include <windows.h>

#include "WindowMessages.h"

class CWnd;

typedef LRESULT (*MsgCall)(CWnd* self, WPARAM wParam, LPARAM lParam);

struct MsgMapEntry {
    UINT message;  // 0 ends the table
    UINT code;     // WM_COMMAND, WM_NOTIFY: notification code (0 for menus and button clicks)
    UINT idFirst;  // WM_COMMAND, WM_NOTIFY: id range
    UINT idLast;
    MsgCall call;
};

struct MsgMap {
    const MsgMap* (*base)();
    const MsgMapEntry* entries;
};

#define DECLARE_MESSAGE_MAP()                   \
protected:                                      \
    static const MsgMap* GetThisMessageMap();   \
    const MsgMap* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(cls, baseCls)                                 \
    const MsgMap* cls::GetMessageMap() const { return GetThisMessageMap(); } \
    const MsgMap* cls::GetThisMessageMap() {                            \
        typedef cls ThisClass;                                          \
        typedef baseCls TheBase;                                        \
        static const MsgMapEntry entries[] = {
#define END_MESSAGE_MAP()                                            \
    {0, 0, 0, 0, nullptr}};                                          \
    static const MsgMap map = {&TheBase::GetThisMessageMap, entries}; \
    return &map;                                                     \
    }

#define FW_MSG(msg, body) {msg, 0, 0, 0, [](CWnd* w_, WPARAM wp_, LPARAM lp_) -> LRESULT { \
    ThisClass* self_ = static_cast<ThisClass*>(w_); (void)self_; (void)wp_; (void)lp_; body }},

#define FW_X(lp) static_cast<short>(LOWORD(lp))
#define FW_Y(lp) static_cast<short>(HIWORD(lp))

#define ON_WM_CREATE() FW_MSG(WM_CREATE, return self_->OnCreate(reinterpret_cast<LPCREATESTRUCTA>(lp_));)
#define ON_WM_DESTROY() FW_MSG(WM_DESTROY, self_->OnDestroy(); return 0;)
#define ON_WM_CLOSE() FW_MSG(WM_CLOSE, self_->OnClose(); return 0;)
#define ON_WM_SIZE() FW_MSG(WM_SIZE, self_->OnSize(static_cast<UINT>(wp_), FW_X(lp_), FW_Y(lp_)); return 0;)
#define ON_WM_SIZING() FW_MSG(WM_SIZING, self_->OnSizing(static_cast<UINT>(wp_), reinterpret_cast<LPRECT>(lp_)); return TRUE;)
#define ON_WM_GETMINMAXINFO() FW_MSG(WM_GETMINMAXINFO, self_->OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lp_)); return 0;)
#define ON_WM_SYSCOMMAND() FW_MSG(WM_SYSCOMMAND, self_->OnSysCommand(static_cast<UINT>(wp_), lp_); return 0;)
#define ON_WM_QUERYNEWPALETTE() FW_MSG(WM_QUERYNEWPALETTE, return self_->OnQueryNewPalette();)
#define ON_WM_PALETTECHANGED() FW_MSG(WM_PALETTECHANGED, self_->OnPaletteChanged(reinterpret_cast<HWND>(wp_)); return 0;)
#define ON_WM_ACTIVATE() FW_MSG(WM_ACTIVATE, self_->OnActivate(LOWORD(wp_), reinterpret_cast<HWND>(lp_), HIWORD(wp_) != 0); return 0;)
#define ON_WM_WINDOWPOSCHANGING() FW_MSG(WM_WINDOWPOSCHANGING, self_->OnWindowPosChanging(reinterpret_cast<WINDOWPOS*>(lp_)); return 0;)
#define ON_WM_ERASEBKGND() FW_MSG(WM_ERASEBKGND, return self_->OnEraseBkgnd(reinterpret_cast<HDC>(wp_));)
#define ON_WM_PAINT() FW_MSG(WM_PAINT, self_->OnPaint(); return 0;)
#define ON_WM_TIMER() FW_MSG(WM_TIMER, self_->OnTimer(static_cast<UINT_PTR>(wp_)); return 0;)
#define ON_WM_SETCURSOR() FW_MSG(WM_SETCURSOR, return self_->OnSetCursor(reinterpret_cast<HWND>(wp_), LOWORD(lp_), HIWORD(lp_));)
#define ON_WM_CANCELMODE() FW_MSG(WM_CANCELMODE, self_->OnCancelMode(); return 0;)
#define ON_WM_CAPTURECHANGED() FW_MSG(WM_CAPTURECHANGED, self_->OnCaptureChanged(reinterpret_cast<HWND>(lp_)); return 0;)
#define ON_WM_MOUSEMOVE() FW_MSG(WM_MOUSEMOVE, self_->OnMouseMove(static_cast<UINT>(wp_), CPoint(lp_)); return 0;)
#define ON_WM_LBUTTONDOWN() FW_MSG(WM_LBUTTONDOWN, self_->OnLButtonDown(static_cast<UINT>(wp_), CPoint(lp_)); return 0;)
#define ON_WM_LBUTTONUP() FW_MSG(WM_LBUTTONUP, self_->OnLButtonUp(static_cast<UINT>(wp_), CPoint(lp_)); return 0;)
#define ON_WM_RBUTTONDOWN() FW_MSG(WM_RBUTTONDOWN, self_->OnRButtonDown(static_cast<UINT>(wp_), CPoint(lp_)); return 0;)
#define ON_WM_RBUTTONUP() FW_MSG(WM_RBUTTONUP, self_->OnRButtonUp(static_cast<UINT>(wp_), CPoint(lp_)); return 0;)
#define ON_WM_KEYDOWN() FW_MSG(WM_KEYDOWN, self_->OnKeyDown(static_cast<UINT>(wp_), LOWORD(lp_), HIWORD(lp_)); return 0;)
#define ON_WM_KEYUP() FW_MSG(WM_KEYUP, self_->OnKeyUp(static_cast<UINT>(wp_), LOWORD(lp_), HIWORD(lp_)); return 0;)

// handler: LRESULT Fn(WPARAM, LPARAM)
#define ON_MESSAGE(msg, fn) FW_MSG(msg, return self_->fn(wp_, lp_);)

// handler: void Fn()
#define ON_CONTROL(code, id, fn) {WM_COMMAND, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id), \
    [](CWnd* w_, WPARAM, LPARAM) -> LRESULT { static_cast<ThisClass*>(w_)->fn(); return 0; }},
#define ON_COMMAND(id, fn) ON_CONTROL(0, id, fn)
#define ON_BN_CLICKED(id, fn) ON_CONTROL(BN_CLICKED, id, fn)
#define ON_CBN_SELCHANGE(id, fn) ON_CONTROL(CBN_SELCHANGE, id, fn)
#define ON_EN_CHANGE(id, fn) ON_CONTROL(EN_CHANGE, id, fn)
// A control's WM_NOTIFY to its owner. handler: void Fn(NMHDR* header, LRESULT* result),
// *result 0 on entry and returned to the control.
#define ON_NOTIFY(code, id, fn) {WM_NOTIFY, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id), \
    [](CWnd* w_, WPARAM, LPARAM lp_) -> LRESULT { LRESULT r_ = 0; \
        static_cast<ThisClass*>(w_)->fn(reinterpret_cast<NMHDR*>(lp_), &r_); return r_; }},
// handler: void Fn(UINT id)
#define ON_COMMAND_RANGE(first, last, fn) {WM_COMMAND, 0, static_cast<UINT>(first), static_cast<UINT>(last), \
    [](CWnd* w_, WPARAM wp_, LPARAM) -> LRESULT { static_cast<ThisClass*>(w_)->fn(LOWORD(wp_)); return 0; }},

// A control's own colours: its owner's WM_CTLCOLOR* comes back to it
// reflected (OCM_CTLCOLOR*). handler: HBRUSH CtlColor(HDC dc, UINT ctlColor)
// with ctlColor CTLCOLOR_EDIT, CTLCOLOR_STATIC, ...; a null brush leaves the
// colours to the control's default processing.
#define FW_CTLCOLOR_REFLECT_(msg)                                                                  \
    FW_MSG(OCM__BASE + msg, HBRUSH b_ = self_->CtlColor(reinterpret_cast<HDC>(wp_), msg - WM_CTLCOLORMSGBOX); \
           return b_ ? reinterpret_cast<LRESULT>(b_) : self_->Default();)
#define ON_WM_CTLCOLOR_REFLECT()                                                               \
    FW_CTLCOLOR_REFLECT_(WM_CTLCOLORMSGBOX) FW_CTLCOLOR_REFLECT_(WM_CTLCOLOREDIT)              \
    FW_CTLCOLOR_REFLECT_(WM_CTLCOLORLISTBOX) FW_CTLCOLOR_REFLECT_(WM_CTLCOLORBTN)              \
    FW_CTLCOLOR_REFLECT_(WM_CTLCOLORDLG) FW_CTLCOLOR_REFLECT_(WM_CTLCOLORSCROLLBAR)            \
    FW_CTLCOLOR_REFLECT_(WM_CTLCOLORSTATIC)
