// Message maps of the window implementations (CWindowImpl, CDialogImpl and
// the windows they contain): a ProcessWindowMessage written by macros in the
// class, with numbered maps. Map 0 serves the object's own window; a
// contained window names another map of the same object (ALT_MSG_MAP).
//
//   BEGIN_MSG_MAP(CMyButton)
//       MESSAGE_HANDLER(WM_MOUSEMOVE, OnMouseMove)
//       MESSAGE_HANDLER(OCM_DRAWITEM, OnDrawItem)
//   ALT_MSG_MAP(1)
//       MESSAGE_HANDLER(WM_PAINT, OnPopupPaint)
//   END_MSG_MAP()
//
// Handlers are entered with handled TRUE; one that sets it FALSE lets the
// search go on, and a message no entry takes gets the window's default
// processing (reflected to a child first when it is a child's notification).
//   MESSAGE_HANDLER:  LRESULT Fn(UINT message, WPARAM, LPARAM, BOOL& handled)
//   COMMAND_*:        LRESULT Fn(WORD code, WORD id, HWND control, BOOL& handled)
//   NOTIFY_*:         LRESULT Fn(int id, NMHDR* header, BOOL& handled)
#pragma once

#include "WindowMessages.h"

class CMessageMap {
public:
    virtual BOOL ProcessWindowMessage(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                      DWORD mapId) = 0;

protected:
    ~CMessageMap() {}
};

#define BEGIN_MSG_MAP(cls_)                                                                   \
public:                                                                                      \
    BOOL ProcessWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult, \
                              DWORD dwMsgMapID = 0) override {                               \
        BOOL bHandled = TRUE;                                                                \
        (void)hWnd;                                                                          \
        (void)bHandled;                                                                      \
        switch (dwMsgMapID) {                                                                \
            case 0:

#define ALT_MSG_MAP(id_) \
    break;               \
    case id_:

#define END_MSG_MAP() \
    break;            \
    default:          \
        break;        \
        }             \
        return FALSE; \
        }

#define MSGMAP_TAKE_(call_)        \
    {                              \
        bHandled = TRUE;           \
        lResult = call_;           \
        if (bHandled) return TRUE; \
    }
#define MSGMAP_ID_ LOWORD(wParam)
#define MSGMAP_CODE_ HIWORD(wParam)
#define MSGMAP_NMHDR_ reinterpret_cast<NMHDR*>(lParam)
#define MSGMAP_COMMAND_CALL_(fn_) fn_(MSGMAP_CODE_, MSGMAP_ID_, reinterpret_cast<HWND>(lParam), bHandled)
#define MSGMAP_NOTIFY_CALL_(fn_) fn_(static_cast<int>(wParam), MSGMAP_NMHDR_, bHandled)

#define MESSAGE_HANDLER(msg_, fn_) \
    if (uMsg == static_cast<UINT>(msg_)) MSGMAP_TAKE_(fn_(uMsg, wParam, lParam, bHandled))

#define MESSAGE_RANGE_HANDLER(first_, last_, fn_)                               \
    if (uMsg >= static_cast<UINT>(first_) && uMsg <= static_cast<UINT>(last_)) \
    MSGMAP_TAKE_(fn_(uMsg, wParam, lParam, bHandled))

#define COMMAND_HANDLER(id_, code_, fn_)                                                                \
    if (uMsg == WM_COMMAND && MSGMAP_ID_ == static_cast<WORD>(id_) && MSGMAP_CODE_ == static_cast<WORD>(code_)) \
    MSGMAP_TAKE_(MSGMAP_COMMAND_CALL_(fn_))

#define COMMAND_ID_HANDLER(id_, fn_) \
    if (uMsg == WM_COMMAND && MSGMAP_ID_ == static_cast<WORD>(id_)) MSGMAP_TAKE_(MSGMAP_COMMAND_CALL_(fn_))

#define COMMAND_CODE_HANDLER(code_, fn_) \
    if (uMsg == WM_COMMAND && MSGMAP_CODE_ == static_cast<WORD>(code_)) MSGMAP_TAKE_(MSGMAP_COMMAND_CALL_(fn_))

#define COMMAND_RANGE_HANDLER(first_, last_, fn_)                                                    \
    if (uMsg == WM_COMMAND && MSGMAP_ID_ >= static_cast<WORD>(first_) && MSGMAP_ID_ <= static_cast<WORD>(last_)) \
    MSGMAP_TAKE_(MSGMAP_COMMAND_CALL_(fn_))

#define NOTIFY_HANDLER(id_, code_, fn_)                                                       \
    if (uMsg == WM_NOTIFY && lParam && MSGMAP_NMHDR_->idFrom == static_cast<UINT_PTR>(id_) && \
        MSGMAP_NMHDR_->code == static_cast<UINT>(code_))                                      \
    MSGMAP_TAKE_(MSGMAP_NOTIFY_CALL_(fn_))

#define NOTIFY_CODE_HANDLER(code_, fn_) \
    if (uMsg == WM_NOTIFY && lParam && MSGMAP_NMHDR_->code == static_cast<UINT>(code_)) MSGMAP_TAKE_(MSGMAP_NOTIFY_CALL_(fn_))

// What a control gets back from its owner (OCM_COMMAND, OCM_NOTIFY).
#define REFLECTED_COMMAND_CODE_HANDLER(code_, fn_) \
    if (uMsg == OCM_COMMAND && MSGMAP_CODE_ == static_cast<WORD>(code_)) MSGMAP_TAKE_(MSGMAP_COMMAND_CALL_(fn_))

#define REFLECTED_NOTIFY_CODE_HANDLER(code_, fn_) \
    if (uMsg == OCM_NOTIFY && lParam && MSGMAP_NMHDR_->code == static_cast<UINT>(code_)) MSGMAP_TAKE_(MSGMAP_NOTIFY_CALL_(fn_))

// The maps of a base class (its map 0), or of a member that has maps.
#define CHAIN_MSG_MAP(base_) \
    if (base_::ProcessWindowMessage(hWnd, uMsg, wParam, lParam, lResult, 0)) return TRUE;
#define CHAIN_MSG_MAP_MEMBER(member_) \
    if ((member_).ProcessWindowMessage(hWnd, uMsg, wParam, lParam, lResult, 0)) return TRUE;
