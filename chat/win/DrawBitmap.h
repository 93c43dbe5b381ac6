// Draws part of a bitmap stretched onto a device context.
#pragma once

#include <windows.h>

// Source size 0 or less: the bitmap's own. The bitmap stays the caller's.
void DrawBitmapStretched(HDC dc, int x, int y, int width, int height, HBITMAP bitmap, int srcX, int srcY, int srcWidth,
                         int srcHeight);
