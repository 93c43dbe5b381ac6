// A menu handle with the calls the program makes on the system menu.
#pragma once

#include <windows.h>

class CMenu {
public:
    HMENU m_hMenu = nullptr;

    HMENU GetSafeHmenu() const { return m_hMenu; }
    BOOL AppendMenu(UINT flags, UINT_PTR id = 0, const char* item = nullptr) {
        return m_hMenu && ::AppendMenuA(m_hMenu, flags, id, item);
    }
    int GetMenuItemCount() const { return m_hMenu ? ::GetMenuItemCount(m_hMenu) : -1; }
};
