#include "Centering.h"

void CenteredPosition(int width, int height, const CenterBox* centre, const CenterBox& area, int* x, int* y) {
    const CenterBox& c = centre ? *centre : area;
    int left = c.left + ((c.right - c.left) - width) / 2;
    int top = c.top + ((c.bottom - c.top) - height) / 2;
    // Inside the area; a window larger than the area keeps its top-left corner in it.
    if (left + width > area.right) left = area.right - width;
    if (left < area.left) left = area.left;
    if (top + height > area.bottom) top = area.bottom - height;
    if (top < area.top) top = area.top;
    *x = left;
    *y = top;
}
