// The side panel's chat output control as the chat client writes into it.
// The window side implements it over the rich edit control (trimming the
// start with ChatTrimCount and scrolling with ChatScrollLines, under its
// lock); tests record what is appended.
#pragma once

#include "WinTypes.h"

const int kChatOutputLimit = 32768;   // characters the output holds

class IChatOutput {
public:
    // The control's window still exists.
    virtual bool IsAlive() = 0;
    // Appends at the end without a line break: colour, size in points, the
    // character effects (CFE_ flags); a non-empty selection is kept. 1 done.
    virtual int Append(const char* text, COLORREF colour, int size, DWORD effects) = 0;
    virtual void SetBackground(COLORREF colour) = 0;

protected:
    ~IChatOutput() {}
};

// Characters to delete from the start before appending `added` characters to
// an output holding `current`, so that it then holds at most `limit`; never
// more than it holds.
int ChatTrimCount(int current, int added, int limit = kChatOutputLimit);

// Lines to scroll down so that the last line is in view, from the vertical
// scroll information and the line count; 0 when there is nothing to scroll or
// the numbers give no line height.
int ChatScrollLines(int maximum, int position, int page, int lineCount);

// The view is at the end of the output (its last line in view), from the
// vertical scroll information: the page reaches the range's end, within the
// one unit by which rich edit controls differ there. A page of 0 (no height)
// is at the end only at the last position.
bool ChatEndInView(int maximum, int position, int page);
