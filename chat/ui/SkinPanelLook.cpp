/*
 * Paints a panel picture in layers and adjusts the window styles that go with it.
 * RenderSkinPicture lays down a background, then the rounded shape, then the inner shadow, and
 * blurs the result last. That order matters because the shadow recognises the panel's inside by
 * its exact fill colour, which the blur would alter. Both the border and the shadow take their
 * colours from BlendColour.
 */
#include "SkinPanelLook.h"

#include <cmath>

namespace {

const double kPi = 3.14159265358979323846;
const double kLightAngle = 0.956;

// Works on one channel and drops the fraction: t = 0.25, a = 200, b = 100 gives 125. A weight
// outside 0 to 1 can leave the byte range, hence the two limits before the cast.
BYTE Mix(double t, BYTE a, BYTE b) {
    // b + t (a - b) is (1 - t) b + t a, and exactly b when a == b.
    double v = b + t * (static_cast<double>(a) - b);
    if (v <= 0) return 0;
    if (v >= 255) return 255;
    return static_cast<BYTE>(v);
}

}  // namespace

COLORREF BlendColour(double t, COLORREF a, COLORREF b) {
    return RGB(Mix(t, GetRValue(a), GetRValue(b)), Mix(t, GetGValue(a), GetGValue(b)),
               Mix(t, GetBValue(a), GetBValue(b)));
}

// Half of cosine plus one maps the angle to a weight from 0 to 1. Rows grow downwards, so negative
// angles lie in the upper half and the peak at -0.956 falls in the upper right corner.
double ShadeWeight(double alpha) {
    double theta = -alpha - kLightAngle;
    if (theta < -3.1415) theta += 6.293;
    return (std::cos(theta) + 1.0) * 0.5;
}

void DrawShadedRoundRect(CDib24Buffer& pic, SkinRect rect, int r, COLORREF lit, COLORREF shade, COLORREF fill) {
    const int left = rect.left + 2, top = rect.top + 2, right = rect.right - 2, bottom = rect.bottom - 2;
    // Integer circle walk over one eighth of the corner, mirrored into eight points. d equals x*x
    // - x + y*y - r*r, so x steps inwards once d reaches 0. For r = 8 the points are (8,0), (8,1),
    // (8,2), (7,3), (7,4) and (6,5).
    int x = r, y = 0, d = -r;
    while (y <= x) {
        const double phi = std::atan2(static_cast<double>(y), static_cast<double>(x));
        pic.FillRow(left + r - x, right - r + x, top + r - y, fill);
        pic.FillRow(left + r - y, right - r + y, top + r - x, fill);
        pic.FillRow(left + r - x, right - r + x, bottom - r + y, fill);
        pic.FillRow(left + r - y, right - r + y, bottom - r + x, fill);
        const struct {
            int column, row;
            double alpha;
        } points[8] = {
            {right - r + x, bottom - r + y, phi},
            {right - r + y, bottom - r + x, kPi / 2 - phi},
            {left + r - y, bottom - r + x, kPi / 2 + phi},
            {left + r - x, bottom - r + y, kPi - phi},
            {left + r - x, top + r - y, phi - kPi},
            {left + r - y, top + r - x, -kPi / 2 - phi},
            {right - r + y, top + r - x, phi - kPi / 2},
            {right - r + x, top + r - y, -phi},
        };
        for (const auto& p : points) pic.SetPixel(p.column, p.row, BlendColour(ShadeWeight(p.alpha), lit, shade));
        d += 2 * y + 1;
        ++y;
        if (d >= 0) {
            d += -2 * x + 2;
            --x;
        }
    }
    for (int row = top + r; row < bottom - r; ++row) pic.FillRow(left + 1, right, row, fill);
    // The straight edges must follow the corner loop, whose fill rows also cover the top and
    // bottom rows while x equals r.
    pic.FillColumn(left, top + r, bottom - r, shade);
    pic.FillColumn(right, top + r, bottom - r, lit);
    pic.FillRow(left + r, right - r, top, lit);
    pic.FillRow(left + r, right - r, bottom, shade);
}

// Shades the bottom and left inner edges, one ring per k, fading inwards. With depth 2 the weights
// are 0.5 and 0.25, so a red channel of 200 over a fill of 255 becomes 227 and then 241.
void DrawInnerShadow(CDib24Buffer& pic, SkinRect rect, int depth, COLORREF shade, COLORREF fill) {
    if (depth <= 0) return;
    const int left = rect.left + 2, top = rect.top + 2, right = rect.right - 2, bottom = rect.bottom - 2;
    for (int k = 0; k < depth; ++k) {
        const double w = static_cast<double>(depth - k) / (depth + 2);
        const COLORREF c = BlendColour(w, shade, fill);
        const int row = bottom - 1 - k;
        // Only pixels still of the fill colour take the shadow (SetPixel clips).
        for (int i = 0, x = left + k + 1; i < right - left - k - 2; ++i, ++x)
            if (pic.GetPixel(x, row) == fill) pic.SetPixel(x, row, c);
        const int column = left + k + 1;
        // Stops at bottom - k - 2, just above this ring's row, so the corner pixel is left to the
        // row.
        for (int i = 0, y = top + 1; i < bottom - k - top - 2; ++i, ++y)
            if (pic.GetPixel(column, y) == fill) pic.SetPixel(column, y, c);
    }
}

bool RenderSkinPicture(int width, int height, const CDib24Buffer* tile, int r, int depth, COLORREF lit,
                       COLORREF shade, COLORREF fill, CDib24Buffer& out) {
    // Drawing goes to a separate picture, so out is not touched until the final copy.
    CDib24Buffer work;
    if (!work.Create(width, height)) return false;
    if (tile && !tile->IsEmpty()) {
        for (int y = 0; y < height; y += tile->Height())
            for (int x = 0; x < width; x += tile->Width()) work.Blit(*tile, x, y);
    } else {
        work.Fill(fill);
    }
    const SkinRect client = {0, 0, width, height};
    DrawShadedRoundRect(work, client, r, lit, shade, fill);
    DrawInnerShadow(work, client, depth, shade, fill);
    const float ninth = 1.0f / 9.0f;
    // The nine equal weights add up to one, so flat areas keep their brightness apart from
    // rounding.
    const float box[9] = {ninth, ninth, ninth, ninth, ninth, ninth, ninth, ninth, ninth};
    work.ConvolveDib3x3(box);
    return work.CopyTo(out);
}

DWORD SkinPanelStyle(DWORD style) {
    const DWORD kClip = 0x04000000 | 0x02000000;  // WS_CLIPSIBLINGS | WS_CLIPCHILDREN
    const DWORD kNotify = 0x100, kTypeMask = 0x1F, kOwnerDraw = 0x0D;
    // The old type bits are cleared first, since merging them would select another type: 0x02 |
    // 0x0D is 0x0F. A style of 0x50000000 becomes 0x5600010D.
    return (style & ~kTypeMask) | kClip | kNotify | kOwnerDraw;
}

DWORD SkinPanelExStyle(DWORD exStyle) { return exStyle & ~static_cast<DWORD>(0x00020000); }  // WS_EX_STATICEDGE
