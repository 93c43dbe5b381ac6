// How a hover button is drawn: a vertical gradient of 64 steps, edge lines
// while hovered or focused, the caption centred.
#pragma once

#include "WinTypes.h"

#include <vector>

enum { HOVER_GRADIENT_STEPS = 64 };

// The step of gradient row y for an inner height h: min(63, 63 y / h); rows
// at or below the bottom, and every row of a rectangle without height, use 63.
int HoverBrushIndex(int y, int h);
// Colour of step i (0 .. 63).
COLORREF HoverGradientColour(int i, bool hovered, bool emphasis);

struct HoverRect {
    int left, top, right, bottom;
};

struct HoverGradientRow {
    HoverRect rect;
    int step;
};

// The gradient's rows inside the inner rectangle (the item rectangle less
// the edges): one row each from its top while y <= h + 2, counted from the
// item rectangle's top, not the inner one's.
std::vector<HoverGradientRow> HoverGradientRows(const HoverRect& inner);

// Top-left of a caption of size cx x cy: centred, one pixel right and down
// while pressed.
void HoverCaptionPosition(const HoverRect& inner, int cx, int cy, bool pressed, int* x, int* y);
