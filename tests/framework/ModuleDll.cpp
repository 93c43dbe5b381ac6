// A DLL built on the framework: at load it names itself the framework's
// module, so its dialogs, strings and window classes come from it even where
// the program that loads it has resources of the same ids.
#include "Framework.h"

#include <cstring>

namespace {

class CModuleDialog : public CDialog {
public:
    CModuleDialog() : CDialog(200) {}
    char caption[64] = {};
    BOOL OnInitDialog() override {
        ::GetWindowTextA(m_hWnd, caption, sizeof caption);
        PostMessage(WM_COMMAND, IDOK);
        return TRUE;
    }
};

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) AfxInitModule(instance);
    return TRUE;
}

// What the module's own lookups find: the dialog's caption, string 300, and
// the module that a framework window class was registered in.
extern "C" __declspec(dllexport) void ModuleLookups(char* caption, char* text, HINSTANCE* classModule) {
    CModuleDialog dlg;
    dlg.DoModal();
    std::strcpy(caption, dlg.caption);
    CString s;
    s.LoadString(300);
    std::strcpy(text, s);
    CWnd w;
    *classModule = nullptr;
    if (w.CreateEx(0, AfxFrameworkClass("ModuleTestWnd"), "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr)) {
        *classModule = reinterpret_cast<HINSTANCE>(::GetClassLongPtrA(w.m_hWnd, GCLP_HMODULE));
        w.DestroyWindow();
    }
}
