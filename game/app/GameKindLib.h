// The platform's game-kind information library (Pravik.dll in the shared
// folder), loaded at run time.
#pragma once

#include "IGameKindInfoHelper.h"

#include <windows.h>

class CGameKindLib {
public:
    CGameKindLib();
    ~CGameKindLib();

    // Loads the library from the shared folder and creates its interface;
    // 1 on success. A failure has shown its message box and left nothing loaded.
    int Load(const char* sharedFolder);
    void Unload();
    IGameKindInfoHelper* GetHelper() const { return m_pHelper; }

    // The library's CreateGameKind stores the interface in the holder's first field.
    IGameKindInfoHelper* m_pHelper;
    HMODULE m_hModule;

private:
    CGameKindLib(const CGameKindLib&);
    CGameKindLib& operator=(const CGameKindLib&);
};

extern CGameKindLib g_gameKindLib;
