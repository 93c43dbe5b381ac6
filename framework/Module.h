// The module whose window classes and resources the framework's windows use.
// A program uses its own; a DLL names its own at load (AfxInitModule), so
// that its dialogs, strings, menus, icons, bitmaps and window classes are
// found in the DLL and never in the program that loaded it, even where the
// program has a resource of the same id.
#pragma once

#include <windows.h>

// Code module: window classes are registered in it and windows made with it.
HINSTANCE AfxGetInstanceHandle();
// Resource module: every template, string, menu, icon and bitmap lookup.
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE resources);
// Sets both for a DLL (from its DllMain).
void AfxInitModule(HINSTANCE module);
