/*
 * Turns a rectangle's corners into the position and size CreateEx takes, with the id in its menu
 * parameter.
 */
#include "CWindowImpl.h"

BOOL CContainedWindow::Create(const char* className, HWND parent, const RECT& rect, const char* name, DWORD style,
                              DWORD exStyle, UINT id) {
    return CreateEx(exStyle, className, name, style, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)));
}
