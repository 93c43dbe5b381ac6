// The skinned panel's picture: the shaded rounded rectangle, the inner
// shadow, the box blur and the whole render, pixel by pixel. Expected
// corner colours were worked out apart from the code (a short script that
// follows the drawing steps with the same numbers).
#include "SkinPanelLook.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const COLORREF kTile = RGB(223, 224, 239);
const COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kWhite = RGB(255, 255, 255);

CDib24Buffer Picture(int w, int h, COLORREF c) {
    CDib24Buffer p;
    EXPECT_TRUE(p.Create(w, h));
    p.Fill(c);
    return p;
}

TEST(SkinPanel, PicturesAreBottomUpRowsOfBlueGreenRedPaddedToFourBytes) {
    CDib24Buffer p;
    ASSERT_TRUE(p.Create(5, 3));
    EXPECT_EQ(p.Stride(), 16u);  // 15 bytes padded
    const DibHeader& h = p.Header();
    EXPECT_EQ(h.biSize, 40u);
    EXPECT_EQ(h.biWidth, 5);
    EXPECT_EQ(h.biHeight, 3);  // positive: bottom-up
    EXPECT_EQ(h.biPlanes, 1);
    EXPECT_EQ(h.biBitCount, 24);
    EXPECT_EQ(h.biSizeImage, 48u);
    p.SetPixel(1, 2, RGB(10, 20, 30));
    const BYTE* px = p.Bits() + 2 * 16 + 1 * 3;
    EXPECT_EQ(px[0], 30);  // blue first
    EXPECT_EQ(px[1], 20);
    EXPECT_EQ(px[2], 10);
    EXPECT_EQ(p.Bits(), p.Block() + 40);
    EXPECT_FALSE(p.Create(0, 3));
    EXPECT_TRUE(p.IsEmpty());
}

TEST(SkinPanel, EveryWriteStaysInsideThePicture) {
    CDib24Buffer p = Picture(6, 4, 0);
    p.SetPixel(-1, 0, kRed);
    p.SetPixel(6, 0, kRed);
    p.FillRow(-5, 100, 3, kBlue);    // clipped to the row
    p.FillRow(0, 6, 4, kRed);        // no such row
    p.FillColumn(5, -3, 10, kWhite);
    CDib24Buffer tile = Picture(3, 3, kRed);
    p.Blit(tile, -2, -2);  // only its top-right corner lands
    p.Blit(tile, 5, 3);
    EXPECT_EQ(p.GetPixel(0, 0), kRed);
    EXPECT_EQ(p.GetPixel(1, 0), 0u);
    EXPECT_EQ(p.GetPixel(0, 3), kBlue);
    EXPECT_EQ(p.GetPixel(5, 0), kWhite);
    EXPECT_EQ(p.GetPixel(5, 3), kRed);  // the second blit's only pixel inside
    EXPECT_EQ(p.GetPixel(4, 3), kBlue);
}

TEST(SkinPanel, ShadeWeightIsLitAlongTheLightAndShadeOpposite) {
    const struct {
        double alpha;
        COLORREF expected;  // BlendColour(ShadeWeight(alpha), red, blue)
    } cases[] = {
        {-0.956, kRed},
        {0.0, RGB(201, 0, 53)},
        {3.14159265358979 - 0.956, RGB(0, 0, 254)},
        {3.14159265358979 / 2, RGB(23, 0, 231)},
    };
    for (const auto& c : cases) EXPECT_EQ(BlendColour(ShadeWeight(c.alpha), kRed, kBlue), c.expected) << c.alpha;
    // One colour blended with itself stays that colour, whatever the weight.
    for (double t = 0; t <= 1.0; t += 0.0625) EXPECT_EQ(BlendColour(t, kSkinShade, kSkinShade), kSkinShade) << t;
}

TEST(SkinPanel, RoundRectBordersCornersAndMargins) {
    CDib24Buffer p = Picture(40, 30, kTile);
    DrawShadedRoundRect(p, {0, 0, 40, 30}, 8, kRed, kBlue, kWhite);
    const struct {
        int x, y;
        COLORREF c;
    } pixels[] = {
        {38, 19, kRed},   {38, 10, kRed},             // right column: lit
        {2, 15, kBlue},                               // left column: shade
        {20, 2, kRed},    {20, 28, kBlue},            // rows top (lit) and bottom (shade)
        {20, 15, kWhite}, {3, 15, kWhite},            // the inside
        {37, 23, RGB(154, 0, 100)}, {3, 23, RGB(18, 0, 236)}, {3, 7, RGB(100, 0, 154)},
        {37, 7, RGB(236, 0, 18)},   {38, 20, RGB(201, 0, 53)},  // corners, shaded by angle
        {0, 15, kTile},   {1, 15, kTile},   {20, 0, kTile}, {20, 1, kTile},  // two-pixel margins
        {39, 15, kTile},  {20, 29, kTile},            // one-pixel margins at the far sides
        {2, 2, kTile},    {38, 28, kTile},            // outside the rounded corners
    };
    for (const auto& px : pixels) EXPECT_EQ(p.GetPixel(px.x, px.y), px.c) << px.x << "," << px.y;
}

TEST(SkinPanel, WithOneBorderColourEveryBorderPixelIsThatColour) {
    CDib24Buffer p = Picture(40, 30, kTile);
    DrawShadedRoundRect(p, {0, 0, 40, 30}, SKIN_RADIUS, kSkinLit, kSkinShade, kSkinFill);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            COLORREF c = p.GetPixel(x, y);
            EXPECT_TRUE(c == kTile || c == kSkinFill || c == kSkinShade) << x << "," << y;
        }
}

TEST(SkinPanel, InnerShadowDarkensTheTopAndLeftInsideOnlyWhereTheFillIs) {
    CDib24Buffer p = Picture(40, 30, kWhite);
    p.SetPixel(10, 27, kRed);  // not the fill colour: kept
    DrawInnerShadow(p, {0, 0, 40, 30}, 2, kSkinShade, kWhite);
    const COLORREF half = RGB(227, 237, 247), quarter = RGB(241, 246, 251);  // 0.5 and 0.25 of the shade
    EXPECT_EQ(p.GetPixel(3, 27), half);
    EXPECT_EQ(p.GetPixel(36, 27), half);
    EXPECT_EQ(p.GetPixel(37, 27), kWhite);  // the row is right - left - 2 long
    EXPECT_EQ(p.GetPixel(2, 27), kWhite);
    EXPECT_EQ(p.GetPixel(10, 27), kRed);
    EXPECT_EQ(p.GetPixel(4, 26), quarter);
    EXPECT_EQ(p.GetPixel(3, 3), half);  // the column, from the row above the top
    EXPECT_EQ(p.GetPixel(3, 26), half);
    EXPECT_EQ(p.GetPixel(3, 2), kWhite);
    EXPECT_EQ(p.GetPixel(4, 25), quarter);
    EXPECT_EQ(p.GetPixel(20, 15), kWhite);
    CDib24Buffer none = Picture(10, 10, kWhite);
    DrawInnerShadow(none, {0, 0, 10, 10}, 0, kSkinShade, kWhite);
    EXPECT_EQ(none.GetPixel(3, 7), kWhite);
}

TEST(SkinPanel, BoxBlurKeepsUniformAreasAndTheOutermostPixels) {
    const float ninth = 1.0f / 9.0f;
    const float box[9] = {ninth, ninth, ninth, ninth, ninth, ninth, ninth, ninth, ninth};
    for (int v = 0; v < 256; ++v) {
        CDib24Buffer p = Picture(4, 4, RGB(v, v, v));
        ASSERT_TRUE(p.ConvolveDib3x3(box));
        ASSERT_EQ(p.GetPixel(1, 2), static_cast<COLORREF>(RGB(v, v, v))) << v;
    }
    CDib24Buffer dot = Picture(9, 9, 0);
    dot.SetPixel(4, 4, kWhite);
    dot.SetPixel(0, 0, kWhite);
    ASSERT_TRUE(dot.ConvolveDib3x3(box));
    EXPECT_EQ(dot.GetPixel(3, 5), RGB(28, 28, 28));  // 255 / 9, truncated
    EXPECT_EQ(dot.GetPixel(4, 4), RGB(28, 28, 28));
    EXPECT_EQ(dot.GetPixel(2, 4), 0u);
    EXPECT_EQ(dot.GetPixel(0, 0), kWhite);  // the border is never blurred
    EXPECT_EQ(dot.GetPixel(1, 1), RGB(28, 28, 28));

    // The kernel runs column by column: k1 weighs the pixel to the left.
    const float left[9] = {0, 1, 0, 0, 0, 0, 0, 0, 0};
    CDib24Buffer shift = Picture(5, 5, 0);
    shift.SetPixel(2, 2, kRed);
    ASSERT_TRUE(shift.ConvolveDib3x3(left));
    EXPECT_EQ(shift.GetPixel(3, 2), kRed);
    EXPECT_EQ(shift.GetPixel(2, 2), 0u);
    const float down[9] = {0, 0, 0, 1, 0, 0, 0, 0, 0};  // k3: the pixel of the row before
    CDib24Buffer rows = Picture(5, 5, 0);
    rows.SetPixel(2, 2, kRed);
    ASSERT_TRUE(rows.ConvolveDib3x3(down));
    EXPECT_EQ(rows.GetPixel(2, 3), kRed);
}

TEST(SkinPanel, RenderTilesDrawsAndBlurs) {
    CDib24Buffer tile = Picture(12, 12, kTile), out;
    ASSERT_TRUE(RenderSkinPicture(60, 40, &tile, SKIN_RADIUS, SKIN_SHADOW_DEPTH, kSkinLit, kSkinShade, kSkinFill, out));
    EXPECT_EQ(out.Width(), 60);
    EXPECT_EQ(out.Height(), 40);
    EXPECT_EQ(out.GetPixel(0, 0), kTile);    // corner margins: tile, blurred with tile
    EXPECT_EQ(out.GetPixel(1, 1), kTile);
    EXPECT_EQ(out.GetPixel(59, 39), kTile);
    EXPECT_EQ(out.GetPixel(30, 20), kSkinFill);  // the middle: fill, blurred with fill
}

TEST(SkinPanel, AMissingTileLeavesThePlainFillAndALargeTileIsCut) {
    CDib24Buffer out;
    ASSERT_TRUE(RenderSkinPicture(30, 20, nullptr, SKIN_RADIUS, SKIN_SHADOW_DEPTH, kSkinLit, kSkinShade, kSkinFill, out));
    EXPECT_EQ(out.GetPixel(0, 0), kSkinFill);
    CDib24Buffer empty;
    ASSERT_TRUE(RenderSkinPicture(30, 20, &empty, SKIN_RADIUS, SKIN_SHADOW_DEPTH, kSkinLit, kSkinShade, kSkinFill, out));
    EXPECT_EQ(out.GetPixel(29, 19), kSkinFill);

    CDib24Buffer big;
    ASSERT_TRUE(big.Create(100, 100));
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) big.SetPixel(x, y, RGB(x, y, 7));
    ASSERT_TRUE(RenderSkinPicture(30, 20, &big, SKIN_RADIUS, SKIN_SHADOW_DEPTH, kSkinLit, kSkinShade, kSkinFill, out));
    EXPECT_EQ(out.GetPixel(0, 0), RGB(0, 0, 7));     // outermost pixels are not blurred
    EXPECT_EQ(out.GetPixel(29, 0), RGB(29, 0, 7));
    EXPECT_EQ(out.GetPixel(0, 19), RGB(0, 19, 7));
}

TEST(SkinPanel, PanelsSmallerThanTheirCornersStillRenderInsideThePicture) {
    CDib24Buffer tile = Picture(12, 12, kTile), out;
    for (int w = 1; w <= 12; ++w)
        for (int h = 1; h <= 12; ++h)
            ASSERT_TRUE(RenderSkinPicture(w, h, &tile, SKIN_RADIUS, SKIN_SHADOW_DEPTH, kSkinLit, kSkinShade, kSkinFill, out));
}

TEST(SkinPanel, TheOwnerDrawStyleReplacesTheStaticsType) {
    const DWORD child = 0x50000000;  // WS_CHILD | WS_VISIBLE
    EXPECT_EQ(SkinPanelStyle(child | 0x0), child | 0x0600010Du);   // SS_LEFT
    EXPECT_EQ(SkinPanelStyle(child | 0x3), child | 0x0600010Du);   // SS_ICON: not 0x0F
    EXPECT_EQ(SkinPanelStyle(child | 0x0600010D), child | 0x0600010Du);
    EXPECT_EQ(SkinPanelStyle(child | 0x200), child | 0x0600030Du);  // other bits stay
    EXPECT_EQ(SkinPanelExStyle(0x00020004), 0x4u);
}

}  // namespace
