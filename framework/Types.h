// Thin value types over the Win32 POINT, SIZE and RECT records.
#pragma once

#include <windows.h>

class CPoint : public POINT {
public:
    CPoint() { x = 0; y = 0; }
    CPoint(int px, int py) { x = px; y = py; }
    // The casts to short keep positions left of or above the origin negative: a low word of 0xFFFF
    // gives x = -1, not 65535.
    explicit CPoint(LPARAM lp) {
        x = static_cast<short>(LOWORD(lp));
        y = static_cast<short>(HIWORD(lp));
    }
};

class CSize : public SIZE {
public:
    CSize() { cx = 0; cy = 0; }
    CSize(int w, int h) { cx = w; cy = h; }
};

class CRect : public RECT {
public:
    CRect() { left = top = right = bottom = 0; }
    CRect(int l, int t, int r, int b) { left = l; top = t; right = r; bottom = b; }
    CRect(const RECT& r) { left = r.left; top = r.top; right = r.right; bottom = r.bottom; }
    // The right edge is exclusive: 10 to 30 is 20 wide. Swapped edges give a negative width.
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return CSize(Width(), Height()); }
    // Points at this object itself, so a call that fills the RECT changes this CRect.
    operator RECT*() { return this; }
    operator const RECT*() const { return this; }
};
