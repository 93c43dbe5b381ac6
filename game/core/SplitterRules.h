// Size rules of the main window's splitter: pane sizes never below their
// minimum, the splitter never smaller than its panes' minimums, drag limits
// for its bars, and the game column's width for the desktop.
#pragma once

#include "WinTypes.h"

struct SplitterMetrics {
    int cxBorder2;
    int cyBorder2;
    int bWin4;     // 1 on Windows 4 and later
    int bNotWin4;  // 1 - bWin4
};
// From GetVersion's result: the major version is its low byte.
SplitterMetrics MakeSplitterMetrics(DWORD version);

// One row or column of the splitter.
struct SplitTrack {
    int minSize;
    int idealSize;
    int curSize;
};

// Turns ideal sizes into current sizes for `size` pixels with `bar` pixels
// between neighbours; a record below its minimum takes the missing pixels
// from the others (last first), and no record ends below its minimum.
void LayoutMinSizeTracks(SplitTrack* tracks, int count, int size, int bar, const SplitterMetrics& metrics);

// Border + minimums + bars + border; 0 when there are no records.
int MinTotalSize(const SplitTrack* tracks, int count, int border, int bar);

// A window about to take (pos, size) along one axis, whose current near edge
// is at `currentPos`: a size below `minSize` grows to it, and a window that
// was moving towards the far side moves back by what it grew.
void ClampSpan(int currentPos, int minSize, int& pos, int& size);

struct DragLimits {
    int lower;
    int upper;
};
// Where the bar after track `index` may be dragged to (its near edge), with
// `clientSize` pixels in the splitter. Rows add the border and half a bar
// less 2 to the lower limit (`isRow`).
DragLimits BarDragLimits(const SplitTrack* tracks, int count, int index, int clientSize, int border, int bar,
                         bool isRow);
// The bar's near edge limited to the limits.
int ClampToDragLimits(int pos, const DragLimits& limits);

// Column sizes for a desktop `desktopWidth` pixels wide.
struct ColumnPlan {
    int gameIdeal, gameMin;
    int sideIdeal, sideMin;
};
ColumnPlan PlanColumns(int desktopWidth);

// Right edge of the client rectangle given to the game view at creation.
const int kSidePanelReserve = 270;
// The frame's smallest tracking size.
const int kFrameMinWidth = 550;
const int kFrameMinHeight = 400;
