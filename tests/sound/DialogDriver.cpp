/*
 * A thread timer works the modal dialog from inside its own message loop, passing what it finds
 * through one shared script pointer.
 */
#include "DialogDriver.h"

#include "SoundSetDlg.h"
#include "resource.h"

namespace {

DialogScript* g_script = nullptr;

BOOL CALLBACK FindDialog(HWND wnd, LPARAM out) {
    if (GetDlgItem(wnd, IDC_SOUND_EFFECT)) {
        *reinterpret_cast<HWND*>(out) = wnd;
        return FALSE;
    }
    return TRUE;
}

void CALLBACK DriveDialog(HWND, UINT, UINT_PTR id, DWORD) {
    HWND dlg = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindDialog, reinterpret_cast<LPARAM>(&dlg));
    // Until the dialog exists the timer stays alive and tries again 50 ms later.
    if (!dlg)
        return;
    KillTimer(nullptr, id);
    HWND box = GetDlgItem(dlg, IDC_SOUND_EFFECT);
    g_script->sawChecked = SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
    if (g_script->clickBox)
        SendMessageA(box, BM_CLICK, 0, 0);
    // Posted, so this callback returns before the dialog handles the button.
    PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(g_script->button, BN_CLICKED), 0);
}

}  // namespace

int RunSoundDialog(DialogScript& script) {
    g_script = &script;
    SetTimer(nullptr, 0, 50, DriveDialog);
    CSoundSetDlg dlg;
    return static_cast<int>(dlg.DoModal());
}
