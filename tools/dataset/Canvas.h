// An RGB picture drawn in memory (row 0 at the top) and saved as a 24-bit BMP.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Colour {
    uint8_t r, g, b;
};

class Canvas {
public:
    Canvas(int width, int height, Colour fill);
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    Colour At(int x, int y) const { return m_pixels[static_cast<size_t>(y) * m_width + x]; }
    // `coverage` 0 .. 1 of `c` over what is there; points outside are ignored.
    void Blend(int x, int y, Colour c, float coverage = 1.0f);
    void FillRect(int x0, int y0, int x1, int y1, Colour c);  // x1, y1 exclusive
    // An anti-aliased disc (ring when inner > 0).
    void Disc(float cx, float cy, float radius, Colour c, float inner = 0.0f);
    void Rotate180();
    // A 24-bit BMP file of the canvas, bottom row first.
    std::vector<unsigned char> BmpBytes() const;
    // False (with errno set) when the file cannot be written.
    bool SaveBmp(const std::string& path) const;

private:
    int m_width, m_height;
    std::vector<Colour> m_pixels;
};

Colour Mix(Colour a, Colour b, float t);  // a at 0, b at 1
