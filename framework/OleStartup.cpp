// OLE for the program's UI thread, started once and ended when the message
// loop has ended.
#include "AxHost.h"
#include "CWinApp.h"

#include <ole2.h>

namespace {

bool g_oleStarted = false;

}  // namespace

BOOL AfxOleInit() {
    if (g_oleStarted) return TRUE;
    // S_FALSE: OLE was already started on this thread; that start is ended too.
    if (FAILED(::OleInitialize(nullptr))) return FALSE;
    g_oleStarted = true;
    return TRUE;
}

void AfxOleTerm() {
    if (!g_oleStarted) return;
    g_oleStarted = false;
    ::OleUninitialize();
}

BOOL AfxEnableControlContainer() { return AfxOleInit() && AxWinInit(); }
