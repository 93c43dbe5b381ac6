// Builds BMP files byte by byte for the readers' tests.
#pragma once

#include <cstdint>
#include <vector>

struct BmpFixture {
    int32_t width = 1, height = 1;
    uint16_t planes = 1, bits = 24;
    uint32_t compression = 0, colours = 0;
    uint32_t infoSize = 40;
    std::vector<uint8_t> palette;  // B, G, R, 0 per entry
    std::vector<uint8_t> gap;      // bytes between the palette and the pixels
    std::vector<uint8_t> pixels;   // rows as stored, padding included

    std::vector<uint8_t> Bytes() const {
        std::vector<uint8_t> b(54, 0);
        auto put32 = [&b](size_t at, uint32_t v) {
            for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
        };
        auto put16 = [&b](size_t at, uint16_t v) {
            b[at] = static_cast<uint8_t>(v);
            b[at + 1] = static_cast<uint8_t>(v >> 8);
        };
        b[0] = 'B';
        b[1] = 'M';
        uint32_t offset = static_cast<uint32_t>(54 + palette.size() + gap.size());
        put32(2, offset + static_cast<uint32_t>(pixels.size()));
        put32(10, offset);
        put32(14, infoSize);
        put32(18, static_cast<uint32_t>(width));
        put32(22, static_cast<uint32_t>(height));
        put16(26, planes);
        put16(28, bits);
        put32(30, compression);
        put32(46, colours);
        b.insert(b.end(), palette.begin(), palette.end());
        b.insert(b.end(), gap.begin(), gap.end());
        b.insert(b.end(), pixels.begin(), pixels.end());
        return b;
    }
};

// 3 x 2, 24 bits: rows of 9 pixel bytes and 3 padding bytes, bottom row first.
inline BmpFixture ThreeByTwo24() {
    BmpFixture f;
    f.width = 3;
    f.height = 2;
    f.pixels = {
        0, 128, 255, 1, 2, 3, 4, 5, 6, 0xEE, 0xEE, 0xEE,        // bottom row (B, G, R per pixel)
        10, 20, 30, 40, 50, 60, 70, 80, 90, 0xEE, 0xEE, 0xEE,   // top row
    };
    return f;
}
