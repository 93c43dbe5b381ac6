/*
 * Turns an uncompressed BMP into a tightly packed RGB image whose first row is the bottom one.
 * auxDIBImageLoadA gathers the file's bytes in memory and passes them to auxDecodeDIB, which
 * checks the header, palette and pixel extent against the byte count before it allocates or reads
 * a pixel. Failures come back as null with nothing left allocated, and no state is kept between
 * calls.
 */
#include "GlauxDib.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

const int kMaxSide = 8192;
const size_t kMaxFileSize = size_t(1) << 28;

// Builds the value byte by byte, little-endian, so p needs no alignment.
uint32_t U32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

}  // namespace

AUX_RGBImageRec* auxDecodeDIB(const unsigned char* b, size_t size) {
    if (!b || size < 54 || b[0] != 'B' || b[1] != 'M') return nullptr;
    uint32_t dataOffset = U32(b + 10);
    uint32_t infoSize = U32(b + 14);
    int32_t width = static_cast<int32_t>(U32(b + 18));
    int32_t rawHeight = static_cast<int32_t>(U32(b + 22));
    unsigned planes = U16(b + 26), bits = U16(b + 28);
    uint32_t compression = U32(b + 30), colours = U32(b + 46);
    if (infoSize < 40 || infoSize > size - 14 || planes != 1 || compression != 0) return nullptr;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return nullptr;
    // The lower bound also keeps -rawHeight from overflowing, and the largest image, 8192 * 8192 *
    // 3 bytes, still fits a 32-bit size_t.
    if (width <= 0 || width > kMaxSide || rawHeight == 0 || rawHeight < -kMaxSide || rawHeight > kMaxSide)
        return nullptr;
    const bool topDown = rawHeight < 0;
    const size_t w = static_cast<size_t>(width), h = static_cast<size_t>(topDown ? -rawHeight : rawHeight);

    const unsigned char* palette = nullptr;
    if (bits <= 8) {
        // Zero means a full palette: 16 colours at 4 bits.
        if (colours == 0) colours = 1u << bits;
        if (colours > (1u << bits)) return nullptr;
        size_t at = 14 + static_cast<size_t>(infoSize);
        // The palette lies between the info header and the pixels.
        if (at > dataOffset || dataOffset > size || (dataOffset - at) / 4 < colours) return nullptr;
        palette = b + at;
    }
    // File rows are padded to 4 bytes: 10 pixels of 24 bits give (240 + 31) / 32 * 4 = 32 bytes,
    // 30 of them used.
    size_t stride = (w * bits + 31) / 32 * 4;
    // Dividing instead of multiplying avoids overflow; the last row must have its padding too.
    if (dataOffset > size || (size - dataOffset) / stride < h) return nullptr;

    unsigned char* pixels = static_cast<unsigned char*>(std::malloc(w * h * 3));
    AUX_RGBImageRec* image = static_cast<AUX_RGBImageRec*>(std::malloc(sizeof(AUX_RGBImageRec)));
    if (!pixels || !image) {
        std::free(pixels);
        std::free(image);
        return nullptr;
    }
    for (size_t r = 0; r < h; ++r) {
        const unsigned char* row = b + dataOffset + r * stride;
        // A top-down file is flipped: with h = 3, its row 0 goes to output row 2.
        unsigned char* out = pixels + (topDown ? h - 1 - r : r) * w * 3;
        for (size_t x = 0; x < w; ++x, out += 3) {
            if (bits >= 24) {
                const unsigned char* p = row + x * (bits / 8);
                out[0] = p[2];
                out[1] = p[1];
                out[2] = p[0];
                continue;
            }
            // The leftmost pixel sits in the highest bits: at 4 bits, x = 1 gives bit 4 and shift
            // 0, the low half of byte 0.
            size_t bit = x * bits;
            unsigned index = (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
            if (index >= colours) {
                std::free(pixels);
                std::free(image);
                return nullptr;
            }
            const unsigned char* c = palette + index * 4;
            out[0] = c[2];
            out[1] = c[1];
            out[2] = c[0];
        }
    }
    image->sizeX = width;
    image->sizeY = static_cast<int>(h);
    image->data = pixels;
    return image;
}

AUX_RGBImageRec* auxDIBImageLoadA(const char* path) {
    FILE* f = path ? std::fopen(path, "rb") : nullptr;
    if (!f) return nullptr;
    std::vector<unsigned char> bytes;
    unsigned char chunk[65536];
    size_t n;
    // Stops soon after passing the limit, so an oversized file is not read to its end.
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0 && bytes.size() <= kMaxFileSize)
        bytes.insert(bytes.end(), chunk, chunk + n);
    std::fclose(f);
    if (bytes.size() > kMaxFileSize) return nullptr;
    return auxDecodeDIB(bytes.data(), bytes.size());
}
