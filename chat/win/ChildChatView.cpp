/*
 * Keeps one process-wide maker function and passes view requests to it, answering NULL while none
 * is installed.
 */
#include "ChildChatView.h"

namespace {
ChildChatViewMaker s_maker = nullptr;
}

void SetChildChatViewMaker(ChildChatViewMaker maker) { s_maker = maker; }

IChatView* MakeChildChatView(HWND control, IChatViewSink* sink, BOOL editMode, const COLORREF* storedBackColour) {
    return s_maker ? s_maker(control, sink, editMode, storedBackColour) : nullptr;
}
