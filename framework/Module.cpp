/*
 * Keeps the two module handles behind the framework's lookups: resources fall back to the code
 * module, and that to the application's instance, then to the executable.
 */
#include "Module.h"

#include "CWinApp.h"

namespace {

HINSTANCE g_module = nullptr;
HINSTANCE g_resources = nullptr;

}  // namespace

HINSTANCE AfxGetInstanceHandle() {
    if (g_module) return g_module;
    CWinApp* app = AfxGetApp();
    if (app && app->m_hInstance) return app->m_hInstance;
    return ::GetModuleHandleA(nullptr);
}

HINSTANCE AfxGetResourceHandle() { return g_resources ? g_resources : AfxGetInstanceHandle(); }

void AfxSetResourceHandle(HINSTANCE resources) { g_resources = resources; }

void AfxInitModule(HINSTANCE module) {
    g_module = module;
    g_resources = module;
}
