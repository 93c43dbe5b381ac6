// The side panel's chat output control as the chat client writes into it.
// The window side implements it over the rich edit control (trimming the
// start with ChatTrimStart and ChatLineBreakEnd, scrolling with
// ChatScrollLines, under its lock); tests record what is appended.
#pragma once

#include "WinTypes.h"

#include <cstddef>

const int kChatOutputLimit = 32768;   // characters the output holds
// A trim takes whole lines from the start, this many characters more than
// it must, so that the output is trimmed once in many lines.
const int kChatTrimStep = 8192;

class IChatOutput {
public:
    // The control's window still exists.
    virtual bool IsAlive() = 0;
    // Appends at the end without a line break: colour, size in points, the
    // character effects (CFE_ flags); a non-empty selection is kept. 1 done.
    virtual int Append(const char* text, COLORREF colour, int size, DWORD effects) = 0;
    virtual void SetBackground(COLORREF colour) = 0;
    // Appends between these are not painted one by one: at ReleasePainting
    // the output is scrolled and repainted once.
    virtual void HoldPainting() = 0;
    virtual void ReleasePainting() = 0;

protected:
    ~IChatOutput() {}
};

// The fewest characters to delete from the start before appending `added`
// characters to an output holding `current`: 0 when the output then holds
// at most kChatOutputLimit, else as many as leave it kChatTrimStep below that
// limit (never more than it holds). The cut then moves on to the start of a
// line (ChatLineBreakEnd).
int ChatTrimStart(int current, int added);

// The output's text from one character before a cut on (GBK, len bytes):
// the characters from its start to just after its first line break (CR, LF
// or CR LF, one character in the output), -1 when it holds none.
int ChatLineBreakEnd(const char* text, size_t len);

// Lines to scroll down so that the last line is in view, from the vertical
// scroll information and the line count; 0 when there is nothing to scroll or
// the numbers give no line height.
int ChatScrollLines(int maximum, int position, int page, int lineCount);

// The view is at the end of the output (its last line in view), from the
// vertical scroll information: the page reaches the range's end, within the
// one unit by which rich edit controls differ there. A page of 0 (no height)
// is at the end only at the last position.
bool ChatEndInView(int maximum, int position, int page);
