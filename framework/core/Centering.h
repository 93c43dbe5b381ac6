// Where a window goes when it is centred: over the window it is centred on,
// kept inside the area it may use (a work area, or a parent's client area).
#pragma once

struct CenterBox {
    int left, top, right, bottom;
};

// The new top-left corner of a window of the given size. With no centre
// (hidden, minimised or no owner) the window is centred in the area.
void CenteredPosition(int width, int height, const CenterBox* centre, const CenterBox& area, int* x, int* y);
