/*
 * Draws the chat window's bitmaps and icon in code and returns them as named files held in memory.
 * Line icons are built from Stroke, directly or through Polyline and Arc, and blended onto a
 * Canvas. ToolbarImage paints a button face and then calls an icon function with the offset for
 * its look. DrawChatArt turns each canvas into BMP bytes, while the chat icon goes through
 * IconBytes, which relies on one exact colour to mark transparent pixels.
 */
#include "ChatArt.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

const Colour kInk = {24, 52, 120};
const Colour kWhite = {255, 255, 255};

// Little-endian, as BMP and ICO fields are; bits above the low 16 are dropped.
void Put16(std::vector<unsigned char>& b, unsigned v) {
    b.push_back(static_cast<unsigned char>(v));
    b.push_back(static_cast<unsigned char>(v >> 8));
}
void Put32(std::vector<unsigned char>& b, unsigned v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// An anti-aliased stroke of the given width between two points.
void Stroke(Canvas& c, float x0, float y0, float x1, float y1, float width, Colour colour) {
    const float half = width / 2;
    // The box grows by half the width plus one pixel, so the soft edge is not cut off.
    const int minX = static_cast<int>(std::floor(std::min(x0, x1) - half - 1)),
              maxX = static_cast<int>(std::ceil(std::max(x0, x1) + half + 1));
    const int minY = static_cast<int>(std::floor(std::min(y0, y1) - half - 1)),
              maxY = static_cast<int>(std::ceil(std::max(y0, y1) + half + 1));
    const float dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
    for (int y = minY; y <= maxY; ++y)
        for (int x = minX; x <= maxX; ++x) {
            // Distances are measured from the pixel's centre, not its corner.
            const float px = x + 0.5f, py = y + 0.5f;
            // Position of the nearest point along the line, 0 at the start and 1 at the end. A
            // zero-length stroke uses 0 and becomes a dot.
            float t = len2 > 0 ? ((px - x0) * dx + (py - y0) * dy) / len2 : 0;
            // Clamping to the ends gives the stroke round caps, which also close the joints in a
            // Polyline.
            t = std::min(1.0f, std::max(0.0f, t));
            const float d = std::hypot(px - (x0 + t * dx), py - (y0 + t * dy));
            // Coverage falls from 1 to 0 across one pixel at the edge. For width 2, a distance of
            // 0.5 gives 1, 1.0 gives 0.5 and 1.5 gives 0.
            c.Blend(x, y, colour, std::min(1.0f, std::max(0.0f, half + 0.5f - d)));
        }
}

// Fewer than two points draw nothing. The path is not closed unless its last point repeats the
// first.
void Polyline(Canvas& c, const std::vector<std::pair<float, float>>& pts, float width, Colour colour) {
    for (size_t i = 1; i < pts.size(); ++i)
        Stroke(c, pts[i - 1].first, pts[i - 1].second, pts[i].first, pts[i].second, width, colour);
}

// Approximates the arc with 24 straight pieces. Angles are in radians and y grows downward, so
// increasing angles run clockwise on screen.
void Arc(Canvas& c, float cx, float cy, float r, float from, float to, float width, Colour colour) {
    std::vector<std::pair<float, float>> pts;
    for (int i = 0; i <= 24; ++i) {
        float a = from + (to - from) * i / 24;
        pts.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    Polyline(c, pts, width, colour);
}

// The border lies inside the rectangle, whose right and bottom edges are exclusive: 0 to 25 paints
// columns 0 and 24.
void Frame(Canvas& c, int x0, int y0, int x1, int y1, Colour colour) {
    c.FillRect(x0, y0, x1, y0 + 1, colour);
    c.FillRect(x0, y1 - 1, x1, y1, colour);
    c.FillRect(x0, y0, x0 + 1, y1, colour);
    c.FillRect(x1 - 1, y0, x1, y1, colour);
}

// The toolbar images: a button face in one of three looks with an icon
// drawn on it (one pixel lower and further right while pressed).
enum Look { kNormal, kPressed, kHover };
typedef std::function<void(Canvas&, float)> Icon;  // the icon at offset d

Canvas ToolbarImage(Look look, const Icon& icon) {
    // Both tables are indexed by Look, so their rows must keep the order normal, pressed, hover.
    const Colour face[] = {{236, 241, 250}, {205, 215, 235}, {255, 236, 180}};
    const Colour edge[] = {{160, 180, 215}, {110, 130, 170}, {229, 151, 0}};
    Canvas c(25, 25, face[look]);
    Frame(c, 0, 0, 25, 25, edge[look]);
    icon(c, look == kPressed ? 1.0f : 0.0f);
    return c;
}

void ClearIcon(Canvas& c, float d) {
    // The offset is 0 or 1, so whole-pixel rectangles and fractional strokes shift by the same
    // amount.
    const int o = static_cast<int>(d);
    c.FillRect(6 + o, 5 + o, 17 + o, 20 + o, kWhite);
    Frame(c, 6 + o, 5 + o, 17 + o, 20 + o, {120, 130, 150});
    // Text lines at y = 8, 11, 14 and 17; the red cross is drawn afterwards so that it covers
    // them.
    for (int y = 8; y < 18; y += 3) c.FillRect(8 + o, y + o, 15 + o, y + 1 + o, {170, 180, 200});
    Stroke(c, 13 + d, 13 + d, 20 + d, 20 + d, 2.4f, {210, 40, 40});
    Stroke(c, 20 + d, 13 + d, 13 + d, 20 + d, 2.4f, {210, 40, 40});
}

void PictureIcon(Canvas& c, float d) {
    c.Disc(12.5f + d, 12.5f + d, 8.5f, {250, 205, 40});
    Arc(c, 12.5f + d, 12.5f + d, 8.5f, 0, 6.2832f, 1.0f, {170, 110, 0});
    c.Disc(9.5f + d, 10 + d, 1.3f, {60, 40, 0});
    c.Disc(15.5f + d, 10 + d, 1.3f, {60, 40, 0});
    // Angles 0.5 to 2.64 pass through the lowest point of the circle, which makes the mouth a
    // smile.
    Arc(c, 12.5f + d, 12.5f + d, 4.5f, 0.5f, 2.64f, 1.4f, {120, 60, 0});
}

void EmotionIcon(Canvas& c, float d) {
    const int o = static_cast<int>(d);
    c.FillRect(4 + o, 5 + o, 21 + o, 16 + o, kWhite);
    Frame(c, 4 + o, 5 + o, 21 + o, 16 + o, kInk);
    // The tail is left open where it meets the bubble's bottom edge.
    Polyline(c, {{8 + d, 15.5f + d}, {7 + d, 20.5f + d}, {12.5f + d, 15.5f + d}}, 1.2f, kInk);
    for (int i = 0; i < 3; ++i) c.Disc(8.5f + 4 * i + d, 10.5f + d, 1.2f, {220, 60, 60});
}

void FontIcon(Canvas& c, float d) {
    Polyline(c, {{6.5f + d, 20 + d}, {12.5f + d, 5 + d}, {18.5f + d, 20 + d}}, 2.2f, kInk);
    // At y = 15 the legs are at x = 8.5 and 16.5, so the bar ends within their thickness.
    Stroke(c, 9 + d, 15 + d, 16 + d, 15 + d, 1.8f, kInk);
}

void ColourIcon(Canvas& c, float d) {
    // Four 7-pixel squares with a one-pixel gap: 5 to 11 and 13 to 19 in both directions.
    const int o = static_cast<int>(d);
    c.FillRect(5 + o, 5 + o, 12 + o, 12 + o, {230, 30, 30});
    c.FillRect(13 + o, 5 + o, 20 + o, 12 + o, {30, 170, 40});
    c.FillRect(5 + o, 13 + o, 12 + o, 20 + o, {30, 60, 230});
    c.FillRect(13 + o, 13 + o, 20 + o, 20 + o, {250, 210, 0});
}

void ExitIcon(Canvas& c, float d) {
    Stroke(c, 7 + d, 7 + d, 18 + d, 18 + d, 3.0f, {200, 30, 30});
    Stroke(c, 18 + d, 7 + d, 7 + d, 18 + d, 3.0f, {200, 30, 30});
}

void EditorIcon(Canvas& c, float d) {
    Stroke(c, 17 + d, 6 + d, 9 + d, 16 + d, 4.0f, {240, 190, 30});
    Polyline(c, {{7.5f + d, 15 + d}, {6 + d, 20 + d}, {11 + d, 18.5f + d}}, 1.4f, {60, 40, 20});
    Stroke(c, 5 + d, 21 + d, 20 + d, 21 + d, 1.0f, kInk);
}

void BoldIcon(Canvas& c, float d) {
    Stroke(c, 8 + d, 5 + d, 8 + d, 20 + d, 3.0f, kInk);
    // Both bows start and end on the stem at x = 8 and share the bar at y = 12.
    Polyline(c, {{8 + d, 5 + d}, {14 + d, 5 + d}, {17 + d, 8 + d}, {14 + d, 12 + d}, {8 + d, 12 + d}}, 3.0f, kInk);
    Polyline(c, {{8 + d, 12 + d}, {15 + d, 12 + d}, {18 + d, 16 + d}, {15 + d, 20 + d}, {8 + d, 20 + d}}, 3.0f, kInk);
}

void ItalicIcon(Canvas& c, float d) {
    Stroke(c, 15 + d, 5 + d, 10 + d, 20 + d, 2.0f, kInk);
    Stroke(c, 12 + d, 5 + d, 18 + d, 5 + d, 1.6f, kInk);
    Stroke(c, 7 + d, 20 + d, 13 + d, 20 + d, 1.6f, kInk);
}

void UnderlineIcon(Canvas& c, float d) {
    Polyline(c, {{8 + d, 4 + d}, {8 + d, 14 + d}, {10 + d, 17 + d}, {15 + d, 17 + d}, {17 + d, 14 + d}, {17 + d, 4 + d}},
             2.0f, kInk);
    Stroke(c, 6 + d, 21 + d, 19 + d, 21 + d, 1.6f, kInk);
}

void UndoIcon(Canvas& c, float d) {
    // The arc starts near (6.9, 11.8), where the point of the arrowhead below is placed.
    Arc(c, 13 + d, 14 + d, 6.5f, -2.8f, 1.6f, 2.0f, kInk);
    Polyline(c, {{4 + d, 8 + d}, {6.5f + d, 12.5f + d}, {10.5f + d, 9 + d}}, 2.0f, kInk);
}

void NewLineIcon(Canvas& c, float d) {
    Polyline(c, {{19 + d, 5 + d}, {19 + d, 15 + d}, {7 + d, 15 + d}}, 2.0f, kInk);
    // The arrowhead's middle point is the end of the path above, so the two must move together.
    Polyline(c, {{11 + d, 11 + d}, {7 + d, 15 + d}, {11 + d, 19 + d}}, 2.0f, kInk);
}

Canvas Background() { return Canvas(12, 12, {223, 224, 239}); }

Canvas ToolbarStrip() {
    Canvas c(19, 28, kWhite);
    // The blend factor runs from 0 in row 0 to 1 in row 27; row 0 is then covered by the border
    // line.
    for (int y = 0; y < 28; ++y) c.FillRect(0, y, 19, y + 1, Mix({244, 247, 253}, {200, 214, 238}, y / 27.0f));
    c.FillRect(0, 0, 19, 1, {160, 180, 215});
    return c;
}

Canvas ChatIcon(int size) {
    // Must equal the transparent colour DrawChatArt passes to IconBytes, or the background becomes
    // opaque.
    const Colour clear = {255, 0, 255};
    Canvas c(size, size, clear);
    // Coordinates are laid out on a 32-pixel grid. At size 16 the scale is 0.5, so the body covers
    // rows 2 to 10.
    const float s = size / 32.0f;
    for (int y = static_cast<int>(4 * s); y < static_cast<int>(22 * s); ++y)
        for (int x = static_cast<int>(2 * s); x < static_cast<int>(30 * s); ++x) c.Blend(x, y, {40, 110, 210});
    // The tail: hard edges, so that no pixel mixes with the transparent colour.
    for (int y = static_cast<int>(22 * s); y < static_cast<int>(29 * s); ++y) {
        // Down the tail, the right edge moves from 15 towards 7 and the left from 7 towards 6, in
        // grid units.
        float t = (y - 22 * s) / (7 * s);
        for (int x = static_cast<int>(7 * s + t * -1 * s); x < static_cast<int>(15 * s - t * 8 * s); ++x)
            c.Blend(x, y, {40, 110, 210});
    }
    // The dots lie well inside the blue body, so their rims cannot mix with the transparent
    // colour.
    for (int i = 0; i < 3; ++i) c.Disc((9 + 7 * i) * s, 13 * s, 2 * s, kWhite);
    return c;
}

}  // namespace

// Writes the header, then one 16-byte entry per image, then the bodies. The bodies are built first
// because each entry needs its body's size and offset.
std::vector<unsigned char> IconBytes(const std::vector<Canvas>& images, Colour transparent) {
    std::vector<unsigned char> b;
    Put16(b, 0);
    Put16(b, 1);  // icon
    Put16(b, static_cast<unsigned>(images.size()));
    std::vector<std::vector<unsigned char>> bodies;
    for (const Canvas& c : images) {
        const unsigned w = static_cast<unsigned>(c.Width()), h = static_cast<unsigned>(c.Height());
        // Mask rows hold one bit per pixel, rounded up to 4 bytes: widths 16 and 32 take 4 bytes,
        // 33 takes 8. Colour rows have 4 bytes per pixel and need no padding.
        const unsigned maskStride = (w + 31) / 32 * 4;
        std::vector<unsigned char> body;
        Put32(body, 40);
        Put32(body, w);
        Put32(body, h * 2);  // image and mask
        Put16(body, 1);
        Put16(body, 32);
        Put32(body, 0);
        // Colour and mask bytes together, without the 40-byte header: 4096 + 128 = 4224 for a 32 x
        // 32 image.
        Put32(body, w * h * 4 + maskStride * h);
        for (int i = 0; i < 4; ++i) Put32(body, 0);
        // Rows go bottom to top and pixels as blue, green, red, alpha.
        for (int y = static_cast<int>(h) - 1; y >= 0; --y)
            for (unsigned x = 0; x < w; ++x) {
                Colour p = c.At(static_cast<int>(x), y);
                // Only an exact match is transparent; a blended neighbour would stay as a coloured
                // fringe.
                bool clear = p.r == transparent.r && p.g == transparent.g && p.b == transparent.b;
                body.push_back(clear ? 0 : p.b);
                body.push_back(clear ? 0 : p.g);
                body.push_back(clear ? 0 : p.r);
                body.push_back(clear ? 0 : 255);
            }
        for (int y = static_cast<int>(h) - 1; y >= 0; --y) {
            std::vector<unsigned char> row(maskStride, 0);
            for (unsigned x = 0; x < w; ++x) {
                Colour p = c.At(static_cast<int>(x), y);
                // A set mask bit means transparent, with the leftmost pixel in the highest bit: x
                // = 10 sets 0x20 in byte 1.
                if (p.r == transparent.r && p.g == transparent.g && p.b == transparent.b)
                    row[x / 8] = static_cast<unsigned char>(row[x / 8] | (0x80 >> (x % 8)));
            }
            body.insert(body.end(), row.begin(), row.end());
        }
        bodies.push_back(body);
    }
    // With two images the first body starts at 6 + 32 = 38. A 32 x 32 body takes 4264 bytes, so
    // the second starts at 4302.
    unsigned offset = 6 + 16 * static_cast<unsigned>(images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        // The field is one byte; a width of 256 becomes 0, which the icon format reads as 256.
        b.push_back(static_cast<unsigned char>(images[i].Width() & 0xFF));
        b.push_back(static_cast<unsigned char>(images[i].Height() & 0xFF));
        b.push_back(0);  // no palette
        b.push_back(0);
        Put16(b, 1);
        Put16(b, 32);
        Put32(b, static_cast<unsigned>(bodies[i].size()));
        Put32(b, offset);
        offset += static_cast<unsigned>(bodies[i].size());
    }
    // Same order as the entries, since the offsets were added up that way.
    for (const auto& body : bodies) b.insert(b.end(), body.begin(), body.end());
    return b;
}

std::vector<ChatArtFile> DrawChatArt() {
    std::vector<ChatArtFile> files;
    auto add = [&files](const std::string& name, const Canvas& c) { files.push_back({name, c.BmpBytes()}); };
    add("289.bmp", Background());
    add("292.bmp", Canvas(48, 48, kWhite));
    add("316.bmp", ToolbarStrip());
    // Bitmap ids of each toolbar image: normal, pressed, hover.
    const struct {
        // The ids follow no fixed step between looks, so each row spells out all three.
        int normal, pressed, hover;
        Icon icon;
    } toolbar[] = {
        {341, 340, 342, ClearIcon},  {335, 334, 336, PictureIcon},  {338, 319, 339, EmotionIcon},
        {332, 331, 333, FontIcon},   {320, 337, 321, ColourIcon},   {344, 345, 343, ExitIcon},
        {354, 355, 353, EditorIcon}, {323, 322, 324, BoldIcon},     {326, 325, 327, ItalicIcon},
        {329, 328, 330, UnderlineIcon}, {350, 349, 346, UndoIcon}, {347, 351, 348, NewLineIcon},
    };
    for (const auto& t : toolbar) {
        add(std::to_string(t.normal) + ".bmp", ToolbarImage(kNormal, t.icon));
        add(std::to_string(t.pressed) + ".bmp", ToolbarImage(kPressed, t.icon));
        add(std::to_string(t.hover) + ".bmp", ToolbarImage(kHover, t.icon));
    }
    files.push_back({"chat.ico", IconBytes({ChatIcon(32), ChatIcon(16)}, {255, 0, 255})});
    // Sorting makes the order independent of the table above. The numbered names all have three
    // digits, so text order is numeric order, and chat.ico comes last.
    std::sort(files.begin(), files.end(), [](const ChatArtFile& a, const ChatArtFile& b) { return a.name < b.name; });
    return files;
}
