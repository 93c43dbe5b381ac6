/*
 * Computes a hover button's gradient rows, their colours and the caption's place as plain numbers,
 * without drawing.
 */
#include "HoverButtonLook.h"

#include <algorithm>

int HoverBrushIndex(int y, int h) {
    if (h <= 0 || y >= h) return HOVER_GRADIENT_STEPS - 1;
    if (y <= 0) return 0;
    // Row 10 of height 20 gives 63 * 10 / 20 = 31.
    return std::min(HOVER_GRADIENT_STEPS - 1, (HOVER_GRADIENT_STEPS - 1) * y / h);
}

COLORREF HoverGradientColour(int i, bool hovered, bool emphasis) {
    i = std::max(0, std::min(HOVER_GRADIENT_STEPS - 1, i));
    // At step 63 this is 240 hovered and 234 otherwise.
    int redGreen = 255 - (hovered ? i / 4 : i / 3);
    int blue = 255 - (emphasis ? (hovered ? i / 3 : i / 4) : i / 5);
    return RGB(redGreen, redGreen, blue);
}

std::vector<HoverGradientRow> HoverGradientRows(const HoverRect& inner) {
    std::vector<HoverGradientRow> rows;
    const int h = inner.bottom - inner.top;
    // Top 2 and bottom 22 give h = 20 and rows 2 to 22; the last three use step 63.
    for (int y = inner.top; y <= h + 2; ++y)
        rows.push_back({{inner.left, y, (inner.right - inner.left) + 2, y + 1}, HoverBrushIndex(y, h)});
    return rows;
}

void HoverCaptionPosition(const HoverRect& inner, int cx, int cy, bool pressed, int* x, int* y) {
    *x = (inner.left + inner.right) / 2 - cx / 2 + (pressed ? 1 : 0);
    *y = (inner.top + inner.bottom) / 2 - cy / 2 + (pressed ? 1 : 0);
}
