// Bitmaps on device contexts: part of one drawn stretched, and a bitmap
// resource of the library's module as a pattern brush.
#pragma once

#include <windows.h>

// Source size 0 or less: the bitmap's own. The bitmap stays the caller's.
void DrawBitmapStretched(HDC dc, int x, int y, int width, int height, HBITMAP bitmap, int srcX, int srcY, int srcWidth,
                         int srcHeight);

// Replaces the brush in `holder` by a pattern brush of a bitmap resource of
// the library's module (deleting the one it held); 1.
int LoadPatternBrush(HBRUSH& holder, UINT bitmapId);
