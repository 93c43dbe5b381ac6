// The thread's record of our modal loops. A message box, a dialog's run, a
// popup menu, a colour or font dialog dispatches everything while it runs
// (link, socket and timer messages, posted closes), so code that opened it
// would find its windows gone afterwards if a close were carried out
// meanwhile. Every loop of ours runs inside a CModalLoop; a frame's close
// asked for while one runs waits until the outermost has returned
// (CFrameWnd), and then happens.
//
// A dialog's loop may also lose a posted message: as it ends it drops the
// one it fetched in the turn in which the dialog was ended from a message
// another thread sent (a click sent to its button; Wine's dialog loop, see
// the wine notes). A message that is posted only once (the socket's and the
// link's notifications, a close) is therefore made good after each loop of
// ours returns: posts of PostWhenNoneRuns are posted again until taken, and
// a window that waits for such a message has a renewal posted to it.
#pragma once

#include <windows.h>

class CModalLoop {
public:
    CModalLoop();
    ~CModalLoop();
    CModalLoop(const CModalLoop&) = delete;
    CModalLoop& operator=(const CModalLoop&) = delete;

    // A loop of ours runs on this thread.
    static bool Running();
    // Posts `message` to `wnd` (wParam kHeldPost) once no loop of ours runs:
    // at once when none does, else when the outermost has returned (once,
    // however often asked). Until the window has taken it (Take), it is
    // posted again after each loop of ours that returns.
    static void PostWhenNoneRuns(HWND wnd, UINT message);
    // A window passes each message it gets here before acting on it: false
    // for a copy of a post of PostWhenNoneRuns that it has already taken.
    static bool Take(HWND wnd, UINT message, WPARAM wParam);
    static const WPARAM kHeldPost = 0x484C44;

    // After each loop of ours returns, `message` (wParam 0, lParam `lParam`)
    // is posted to `wnd`, until StopRenewing or the window goes.
    static void RenewAfterEach(HWND wnd, UINT message, LPARAM lParam);
    static void StopRenewing(HWND wnd);
};

// The system's modal calls, each inside a CModalLoop.
int AfxModalMessageBox(HWND owner, const char* text, const char* caption, UINT type);
BOOL AfxTrackPopupMenu(HMENU menu, UINT flags, int x, int y, HWND owner);
struct tagCHOOSECOLORA;
BOOL AfxChooseColor(tagCHOOSECOLORA* choice);
struct tagOFNA;
BOOL AfxGetSaveFileName(tagOFNA* choice);
