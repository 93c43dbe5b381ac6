// The chat view that the private window and the special editor embed in a
// STATIC control of their dialog. The view's own code installs the maker at
// the library's start; without one those windows show no conversation.
#pragma once

#include "IChatView.h"

#include <windows.h>

// Subclasses `control` with a new view of `sink` (may be NULL) and loads its
// page (the edit page in edit mode); a stored background colour takes effect
// when the page has loaded. The view, or NULL.
typedef IChatView* (*ChildChatViewMaker)(HWND control, IChatViewSink* sink, BOOL editMode,
                                         const COLORREF* storedBackColour);

void SetChildChatViewMaker(ChildChatViewMaker maker);
IChatView* MakeChildChatView(HWND control, IChatViewSink* sink, BOOL editMode, const COLORREF* storedBackColour);
