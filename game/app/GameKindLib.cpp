/*
 * Loads the game-kind library and holds its module together with the interface it hands out. Load
 * first empties the holder, then throws a message text at the first step that fails; the handlers
 * unload before they show the box, so both fields are null while its loop dispatches messages.
 */
#include "GameKindLib.h"

#include "ModalLoop.h"

#include <cstddef>
#include <cstdio>

static_assert(offsetof(CGameKindLib, m_pHelper) == 0, "the library writes the interface at the holder's start");

CGameKindLib g_gameKindLib;

CGameKindLib::CGameKindLib() : m_pHelper(nullptr), m_hModule(nullptr) {}

CGameKindLib::~CGameKindLib() { Unload(); }

void CGameKindLib::Unload() {
    // The interface's code lies in the library, so it is released before the module is freed.
    // Nulling both fields lets Unload run again, as the destructor does.
    if (m_pHelper) {
        m_pHelper->Release();
        m_pHelper = nullptr;
    }
    if (m_hModule) {
        FreeLibrary(m_hModule);
        m_hModule = nullptr;
    }
}

int CGameKindLib::Load(const char* sharedFolder) {
    Unload();
    try {
        char path[MAX_PATH];
        // snprintf returns the length the whole path needs, so a result equal to the buffer's size
        // already means it was cut.
        int n = std::snprintf(path, sizeof path, "%s\\Pravik.dll", sharedFolder ? sharedFolder : "");
        // A folder too long for a path cannot hold the library either.
        if (n < 0 || n >= static_cast<int>(sizeof path)) throw "找不到Pravik.dll,请重新安装大厅";
        m_hModule = LoadLibraryA(path);
        if (!m_hModule) throw "找不到Pravik.dll,请重新安装大厅";
        CreateGameKindFn create =
            reinterpret_cast<CreateGameKindFn>(reinterpret_cast<void*>(GetProcAddress(m_hModule, "CreateGameKind")));
        if (!create) throw "Pravik.dll版本太旧";
        // A library that answers yes without handing out its interface is as good as an old one.
        if (!create(kGameKindLibVersion, this) || !m_pHelper) throw "Pravik.dll版本太旧!";
        return 1;
    } catch (const char* text) {
        Unload();
        AfxModalMessageBox(nullptr, text, "Warning", MB_ICONINFORMATION);
        return 0;
    } catch (...) {
        Unload();
        AfxModalMessageBox(nullptr, "Error : IGameKindInfoHelper::Create() : catch error", "warning", MB_OK);
        return 0;
    }
}
