/*
 * Loads a bitmap from the library's resource module anew on each call, copies it stretched to a DC
 * or makes a brush of it, and frees it before returning.
 */
#include "DrawBitmap.h"

#include "Module.h"

void DrawResourceBitmap(HDC dc, int x, int y, int width, int height, UINT bitmapId, int srcX, int srcY, int srcWidth,
                        int srcHeight) {
    if (!dc) return;
    HBITMAP bitmap = ::LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCEA(bitmapId));
    if (!bitmap) return;
    BITMAP info = {};
    ::GetObjectA(bitmap, sizeof info, &info);
    if (srcWidth <= 0) srcWidth = info.bmWidth;
    if (srcHeight <= 0) srcHeight = info.bmHeight;
    // The source in the DC's logical units, as the memory DC takes its mapping.
    POINT points[2] = {{srcX, srcY}, {srcWidth, srcHeight}};
    ::DPtoLP(dc, points, 2);
    HDC mem = ::CreateCompatibleDC(dc);
    ::SetMapMode(mem, ::GetMapMode(dc));
    // GDI does not delete a bitmap that is selected into a DC, so the old object goes back first.
    HGDIOBJ old = ::SelectObject(mem, bitmap);
    ::StretchBlt(dc, x, y, width, height, mem, points[0].x, points[0].y, points[1].x, points[1].y, SRCCOPY);
    ::SelectObject(mem, old);
    ::DeleteDC(mem);
    ::DeleteObject(bitmap);
}

int LoadPatternBrush(HBRUSH& holder, UINT bitmapId) {
    HBITMAP bitmap = ::LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCEA(bitmapId));
    if (holder) ::DeleteObject(holder);
    // A missing bitmap leaves the holder null, its former brush already deleted.
    holder = bitmap ? ::CreatePatternBrush(bitmap) : nullptr;
    if (bitmap) ::DeleteObject(bitmap);
    return 1;
}
