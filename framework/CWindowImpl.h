// Window implementations: window objects whose messages go to a message map
// written in the class (BEGIN_MSG_MAP ... END_MSG_MAP, core/MsgMap.h). They
// share CWnd's window core: the handle map, the creation hook, the routing
// with its reflection of child notifications, and SubclassWindow for a
// control that already exists (a dialog's template control).
#pragma once

#include "CWnd.h"
#include "MsgMap.h"

class CWindowImpl : public CWnd, public CMessageMap {
public:
    // Map 0 of the object takes its window's messages.
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
        return ProcessWindowMessage(m_hWnd, message, wParam, lParam, *result, 0);
    }
    BOOL ProcessWindowMessage(HWND, UINT, WPARAM, LPARAM, LRESULT&, DWORD) override { return FALSE; }
};

// A window of its own whose messages go to another object's map `mapId`
// (a popup that the object drives, say).
class CContainedWindow : public CWnd {
public:
    CContainedWindow(CMessageMap* object, DWORD mapId) : m_object(object), m_mapId(mapId) {}

    // Makes the window of a class already registered; FALSE when it cannot.
    BOOL Create(const char* className, HWND parent, const RECT& rect, const char* name, DWORD style,
                DWORD exStyle = 0, UINT id = 0);
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
        return m_object->ProcessWindowMessage(m_hWnd, message, wParam, lParam, *result, m_mapId);
    }

private:
    CMessageMap* m_object;
    DWORD m_mapId;
};
