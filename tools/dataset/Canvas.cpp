/*
 * Draws into a grid of pixels in memory, stored row by row from the top, and turns it into an
 * uncompressed 24-bit BMP. Disc works out how much of each pixel it covers and leaves clipping and
 * mixing to Blend, while FillRect clips for itself and overwrites whole pixels. SaveBmp writes the
 * bytes that BmpBytes builds.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

Canvas::Canvas(int width, int height, Colour fill)
    : m_width(width), m_height(height), m_pixels(static_cast<size_t>(width) * height, fill) {}

Colour Mix(Colour a, Colour b, float t) {
    // Clamping keeps each channel between its two ends: 100 towards 200 at 0.25 gives 125, and a t
    // of 3 gives 200.
    t = std::min(1.0f, std::max(0.0f, t));
    auto mix = [t](uint8_t x, uint8_t y) { return static_cast<uint8_t>(std::lround(x + (y - x) * t)); };
    return Colour{mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b)};
}

void Canvas::Blend(int x, int y, Colour c, float coverage) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height || coverage <= 0.0f) return;
    Colour& p = m_pixels[static_cast<size_t>(y) * m_width + x];
    p = Mix(p, c, coverage);
}

// The right and bottom edges are exclusive, so x0 equal to x1 draws nothing.
void Canvas::FillRect(int x0, int y0, int x1, int y1, Colour c) {
    for (int y = std::max(0, y0); y < std::min(m_height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(m_width, x1); ++x) m_pixels[static_cast<size_t>(y) * m_width + x] = c;
}

void Canvas::Disc(float cx, float cy, float radius, Colour c, float inner) {
    int x0 = static_cast<int>(std::floor(cx - radius - 1)), x1 = static_cast<int>(std::ceil(cx + radius + 1));
    int y0 = static_cast<int>(std::floor(cy - radius - 1)), y1 = static_cast<int>(std::ceil(cy + radius + 1));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            // Coverage fades over one pixel at the edge: with radius 11 it is 1 at distance 10.5,
            // 0.5 at 11 and 0 at 11.5. A positive inner cuts a hole with the same soft edge.
            float cover = std::min(1.0f, std::max(0.0f, radius + 0.5f - d));
            if (inner > 0.0f) cover = std::min(cover, std::min(1.0f, std::max(0.0f, d - inner + 0.5f)));
            Blend(x, y, c, cover);
        }
    }
}

// Reversing the whole sequence moves x, y to width - 1 - x, height - 1 - y.
void Canvas::Rotate180() { std::reverse(m_pixels.begin(), m_pixels.end()); }

std::vector<unsigned char> Canvas::BmpBytes() const {
    // BMP rows are padded to a multiple of 4 bytes: a width of 5 needs 15 and takes 16.
    const uint32_t stride = (static_cast<uint32_t>(m_width) * 3 + 3) / 4 * 4;
    const uint32_t imageSize = stride * static_cast<uint32_t>(m_height);
    std::vector<unsigned char> b(54 + static_cast<size_t>(imageSize), 0);
    b[0] = 'B';
    b[1] = 'M';
    auto put32 = [&b](int at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[static_cast<size_t>(at + i)] = static_cast<unsigned char>(v >> (8 * i));
    };
    put32(2, 54 + imageSize);
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(m_width));
    put32(22, static_cast<uint32_t>(m_height));
    b[26] = 1;   // planes
    b[28] = 24;  // bits per pixel
    put32(34, imageSize);
    put32(38, 2835);  // 72 dpi
    put32(42, 2835);
    size_t at = 54;
    for (int y = m_height - 1; y >= 0; --y) {  // bottom row first
        for (int x = 0; x < m_width; ++x) {
            Colour c = At(x, y);
            b[at + 3 * static_cast<size_t>(x)] = c.b;
            b[at + 3 * static_cast<size_t>(x) + 1] = c.g;
            b[at + 3 * static_cast<size_t>(x) + 2] = c.r;
        }
        at += stride;
    }
    return b;
}

bool Canvas::SaveBmp(const std::string& path) const {
    const std::vector<unsigned char> bytes = BmpBytes();
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first so the file is closed even after a short write, and a failed final flush
    // counts as failure.
    return std::fclose(f) == 0 && ok;
}
