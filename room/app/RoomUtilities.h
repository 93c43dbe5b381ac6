// Small window helpers of the room client: bringing a window to the front,
// opening a document in the browser, closing the main window.
#pragma once

#include "Framework.h"

// Brings a shown window forward and activates it (restored when minimised).
// Nothing for a NULL or hidden window. It sends no mouse input: a click on
// the window could act on what lies under it (a shot on the table).
void ForceForegroundWindow(CWnd* window);
// Opens the document with the shell's "open" verb; when that fails, with the
// command registered for ".htm", the document's path quoted after it. The
// shell's result when it is above 32, else the last failing result.
int OpenHtmlDocument(const char* file, int showCommand);
// WM_CLOSE to the main window when there is one (it asks before it closes).
void CloseMainWindow();
// The same posted (CModalLoop::PostWhenNoneRuns), for code whose windows the
// close would take from under it (the game view and its table site).
void PostCloseMainWindow();
