// How one window object takes a message, the same for every window class of
// the framework: its own message maps first; then, for a child's
// notification, the owner reflects it to that child as the message plus
// OCM__BASE when the child is a window object; whatever nobody takes gets the
// window's default processing. A reflected message that the child's maps do
// not take goes back to the owner, whose default processing then sees the
// original message; one sent to the child directly reaches the child's own
// default processing as the original message.
#pragma once

#include "WindowMessages.h"

// What routing needs of the window system.
class IWindowSystem {
public:
    // True for a window that has a window object of the framework.
    virtual bool IsWindowObject(HWND wnd) = 0;
    virtual HWND ChildFromId(HWND parent, int id) = 0;
    // The visible child under a point in the parent's client area, or null.
    virtual HWND ChildFromPoint(HWND parent, int x, int y) = 0;
    virtual LRESULT Send(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) = 0;
};

// One window object as routing sees it.
class IRoutedWindow {
public:
    virtual HWND RoutedHandle() = 0;
    // The object's message maps; true when one of them took the message.
    virtual bool RouteToMaps(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) = 0;
    // The window's class procedure (default processing).
    virtual LRESULT RouteToDefault(UINT message, WPARAM wParam, LPARAM lParam) = 0;
};

// True for the notifications an owner reflects.
bool IsReflectableMessage(UINT message);
// True for a reflected notification (OCM__BASE plus a reflectable message).
bool IsReflectedMessage(UINT message);
// The child that a notification names, or null (a menu's item, a command
// without control, a window's own scroll bar, the owner itself).
HWND ReflectionTarget(HWND owner, UINT message, WPARAM wParam, LPARAM lParam, IWindowSystem& system);

// Takes one message for `window`.
LRESULT RouteWindowMessage(IRoutedWindow& window, UINT message, WPARAM wParam, LPARAM lParam,
                           IWindowSystem& system);
