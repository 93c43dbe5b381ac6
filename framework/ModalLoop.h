// The thread's record of our modal loops. A message box, a dialog's run, a
// popup menu, a colour or font dialog dispatches everything while it runs
// (link, socket and timer messages, posted closes), so code that opened it
// would find its windows gone afterwards if a close were carried out
// meanwhile. Every loop of ours runs inside a CModalLoop; a frame's close
// asked for while one runs waits until the outermost has returned
// (CFrameWnd), and then happens.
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
    // Posts `message` to `wnd` once no loop of ours runs: at once when none
    // does, else when the outermost has returned (once, however often asked).
    static void PostWhenNoneRuns(HWND wnd, UINT message);
};

// The system's modal calls, each inside a CModalLoop.
int AfxModalMessageBox(HWND owner, const char* text, const char* caption, UINT type);
BOOL AfxTrackPopupMenu(HMENU menu, UINT flags, int x, int y, HWND owner);
struct tagCHOOSECOLORA;
BOOL AfxChooseColor(tagCHOOSECOLORA* choice);
struct tagOFNA;
BOOL AfxGetSaveFileName(tagOFNA* choice);
