// Bitmap resources of the library's module: part of one drawn stretched onto
// a device context, and one as a pattern brush.
#pragma once

#include <windows.h>

// Source size 0 or less: the bitmap's own. Nothing is drawn when the module
// has no such bitmap.
void DrawResourceBitmap(HDC dc, int x, int y, int width, int height, UINT bitmapId, int srcX, int srcY, int srcWidth,
                        int srcHeight);

// Replaces the brush in `holder` by a pattern brush of a bitmap resource of
// the library's module (deleting the one it held); 1.
int LoadPatternBrush(HBRUSH& holder, UINT bitmapId);
