/*
 * Works out pane sizes, drag limits and column widths by integer arithmetic alone, keeping no
 * state between calls. LayoutMinSizeTracks writes its results into the caller's tracks, ideal
 * sizes included, so one layout feeds the next. BarDragLimits reads those current sizes and
 * therefore needs a layout first.
 */
#include "SplitterRules.h"

#include <climits>

SplitterMetrics MakeSplitterMetrics(DWORD version) {
    SplitterMetrics m;
    m.bWin4 = (version & 0xFF) >= 4 ? 1 : 0;
    m.bNotWin4 = 1 - m.bWin4;
    m.cxBorder2 = m.cyBorder2 = m.bWin4 ? 2 : 1;
    return m;
}

void LayoutMinSizeTracks(SplitTrack* t, int count, int size, int bar, const SplitterMetrics& metrics) {
    if (!t || count <= 0) return;
    int s = size < 0 ? 0 : size;
    for (int i = 0; i + 1 < count; ++i) {
        if (t[i].idealSize < t[i].minSize) t[i].idealSize = t[i].minSize;
        t[i].curSize = t[i].idealSize;
    }
    // INT_MAX exceeds the pixels left, so the loop below cuts the last track down to the
    // remainder.
    t[count - 1].curSize = INT_MAX;

    for (int i = 0; i < count; ++i) {
        // With size 100, bar 5, minimums 20 and 30 and a first ideal of 90, track 1 is left with
        // 5, borrows 25 from track 0 and ends at 30 beside 65.
        if (s == 0 || (i > 0 && s < t[i].minSize)) {
            t[i].curSize = s;
            int missing = t[i].minSize - s;
            for (int k = count - 1; k >= 0 && missing > 0; --k) {
                if (k == i || t[k].curSize <= t[k].minSize) continue;
                int spare = t[k].curSize - t[k].minSize;
                int give = spare < missing ? spare : missing;
                t[k].curSize -= give;
                // The next layout starts from ideal sizes, so the loan has to be taken off here
                // too.
                t[k].idealSize -= give;
                t[i].curSize += give;
                missing -= give;
            }
            s = 0;
        } else if (t[i].curSize == 0) {
            // an empty record stays empty
        } else if (s < t[i].curSize) {
            t[i].curSize = s;
            s = 0;
        } else {
            s -= t[i].curSize;
        }
        if (i + 1 < count) {
            if (s > bar) {
                s -= bar;
            } else {
                t[i].curSize += s;
                if (t[i].curSize > bar - metrics.cxBorder2) t[i].curSize -= bar - metrics.cyBorder2;
                s = 0;
            }
        }
    }
    // If no track had pixels to lend, this can push the sum past `size`.
    for (int i = 0; i < count; ++i)
        if (t[i].curSize < t[i].minSize) t[i].curSize = t[i].minSize;
}

int MinTotalSize(const SplitTrack* t, int count, int border, int bar) {
    if (!t || count <= 0) return 0;
    int total = 2 * border + (count - 1) * bar;
    for (int i = 0; i < count; ++i) total += t[i].minSize;
    return total;
}

// Going from 100 to 120 with size 30 and minimum 50 gives position 100 and size 50: the far edge
// stays at 150.
void ClampSpan(int currentPos, int minSize, int& pos, int& size) {
    if (size >= minSize) return;
    int missing = minSize - size;
    size = minSize;
    if (currentPos < pos) pos -= missing;
}

DragLimits BarDragLimits(const SplitTrack* t, int count, int index, int clientSize, int border, int bar,
                         bool isRow) {
    DragLimits d = {0, clientSize};
    if (!t || index < 0 || index >= count) return d;
    bool atMinimum = t[index].curSize == t[index].minSize;
    d.lower = index * bar;
    for (int k = 0; k <= index; ++k) d.lower += atMinimum ? t[k].curSize : t[k].minSize;
    if (isRow) d.lower += border + bar / 2 - 2;
    int after = count - 1 - index;
    d.upper = clientSize - border - (after - 1) * bar - 2 * (bar / 2);
    for (int k = index + 1; k < count; ++k) d.upper -= t[k].minSize;
    return d;
}

int ClampToDragLimits(int pos, const DragLimits& limits) {
    // The upper limit is applied last, so it wins if the two cross.
    if (pos < limits.lower) pos = limits.lower;
    if (pos > limits.upper) pos = limits.upper;
    return pos;
}

ColumnPlan PlanColumns(int desktopWidth) {
    ColumnPlan p;
    // Only exactly 800 matches; 1024 takes the last branch and leaves 312 for the side column.
    if (desktopWidth == 800) {
        p.gameIdeal = 609;
        p.gameMin = 609;
    } else if (desktopWidth <= 640) {
        p.gameIdeal = 424;
        p.gameMin = 300;
    } else {
        // The minimum above the ideal is meant: the layout raises the column to it.
        p.gameIdeal = 712;
        p.gameMin = 850;
    }
    p.sideIdeal = desktopWidth - p.gameIdeal;
    p.sideMin = 20;
    return p;
}
