// A menu handle: the system menu, and popup menus the program builds,
// tracks and destroys itself (the object never destroys the menu).
#pragma once

#include "ModalLoop.h"

#include <windows.h>

class CMenu {
public:
    HMENU m_hMenu = nullptr;

    HMENU GetSafeHmenu() const { return m_hMenu; }
    BOOL AppendMenu(UINT flags, UINT_PTR id = 0, const char* item = nullptr) {
        return m_hMenu && ::AppendMenuA(m_hMenu, flags, id, item);
    }
    int GetMenuItemCount() const { return m_hMenu ? ::GetMenuItemCount(m_hMenu) : -1; }

    BOOL CreatePopupMenu() {
        m_hMenu = ::CreatePopupMenu();
        return m_hMenu != nullptr;
    }
    BOOL DestroyMenu() {
        HMENU menu = m_hMenu;
        m_hMenu = nullptr;
        return menu && ::DestroyMenu(menu);
    }
    // MF_BYCOMMAND or MF_BYPOSITION with MF_ENABLED or MF_GRAYED; the previous state, or -1.
    UINT EnableMenuItem(UINT item, UINT flags) { return m_hMenu ? ::EnableMenuItem(m_hMenu, item, flags) : UINT(-1); }
    // Shows the popup at the screen point; the chosen item's command goes to
    // `owner` as WM_COMMAND (with TPM_RETURNCMD it is returned instead).
    BOOL TrackPopupMenu(UINT flags, int x, int y, HWND owner) {
        return m_hMenu && AfxTrackPopupMenu(m_hMenu, flags, x, y, owner);
    }
};
