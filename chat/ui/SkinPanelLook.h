// The light, rounded panels behind groups of controls, rendered once per
// size into a 24-bit picture: the tile bitmap repeated, a rounded rectangle
// whose border is shaded by a fixed light direction, a sunken inner shadow
// along the top and left, and a 3x3 box blur over everything.
#pragma once

#include "Dib24Buffer.h"

// The values every owner passes.
enum { SKIN_RADIUS = 8, SKIN_SHADOW_DEPTH = 2 };
constexpr COLORREF kSkinLit = 0xF0DCC8;
constexpr COLORREF kSkinShade = 0xF0DCC8;
constexpr COLORREF kSkinFill = 0xFFFFFF;

// Per channel: the truncation of (1 - t) * b + t * a.
COLORREF BlendColour(double t, COLORREF a, COLORREF b);
// Weight of the lit colour at angle alpha of a corner: near 1 around -0.956.
double ShadeWeight(double alpha);

struct SkinRect {
    int left, top, right, bottom;
};

void DrawShadedRoundRect(CDib24Buffer& pic, SkinRect rect, int r, COLORREF lit, COLORREF shade, COLORREF fill);
void DrawInnerShadow(CDib24Buffer& pic, SkinRect rect, int depth, COLORREF shade, COLORREF fill);

// The whole panel of width x height into out. A missing or empty tile leaves
// the plain fill colour under the shape. False (out unchanged) when the
// working picture cannot be made.
bool RenderSkinPicture(int width, int height, const CDib24Buffer* tile, int r, int depth, COLORREF lit,
                       COLORREF shade, COLORREF fill, CDib24Buffer& out);

// The panel's window styles: clipping, notifications and owner drawing (the
// type bits of the static replaced), no static edge.
DWORD SkinPanelStyle(DWORD style);
DWORD SkinPanelExStyle(DWORD exStyle);
