/*
 * Turns BMP bytes into three float matrices, one per colour. ReadBmpChannelsFile loads the file
 * into memory and passes it to DecodeBmpChannels, which checks the header, unpacks the pixels into
 * a temporary buffer and then sizes and fills the channels. Each check on the image data comes
 * before the first change to the caller's matrices.
 */
#include "BmpChannels.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

const size_t kHeaderSize = 54;  // file header and a 40-byte info header
// 256 MiB. The largest 24-bit image allowed, 8192 x 8192 x 3 = 201,326,592 bytes of pixels, fits
// below it.
const size_t kMaxFileSize = size_t(1) << 28;

// Joins the bytes low byte first, so the result depends on neither the alignment of p nor the
// host's byte order.
uint32_t U32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

struct Rgb {
    unsigned char r, g, b;
};

// Free has to come before Allocate, which returns true without resizing when the matrix already
// holds elements.
bool SizeChannel(CBoundedMatrix& m, int width, int height) {
    if (m.HasBounds(0, height - 1, 0, width - 1)) return true;
    m.Free();
    return m.Allocate(0, height - 1, 0, width - 1);
}

}  // namespace

BmpReadResult DecodeBmpChannels(const unsigned char* data, size_t size, CBoundedMatrix& red, CBoundedMatrix& green,
                                CBoundedMatrix& blue) {
    if (!data || size < 2 || data[0] != 'B' || data[1] != 'M') return BMP_READ_NOT_BMP;
    if (size < kHeaderSize) return BMP_READ_REFUSED;
    int32_t width = static_cast<int32_t>(U32(data + 18));
    int32_t rawHeight = static_cast<int32_t>(U32(data + 22));
    unsigned planes = U16(data + 26);
    unsigned bits = U16(data + 28);
    uint32_t compression = U32(data + 30);
    uint32_t colours = U32(data + 46);
    // The range test comes before the sign is dropped below, so the negation cannot overflow. It
    // also keeps w * h at 2^26 or less.
    if (width <= 0 || width > kBmpMaxSide || rawHeight == 0 || rawHeight < -kBmpMaxSide || rawHeight > kBmpMaxSide)
        return BMP_READ_REFUSED;
    bool topDown = rawHeight < 0;
    int height = topDown ? -rawHeight : rawHeight;

    // 1-bit and compressed images are not decoded: refused like the rest.
    if (planes != 1 || (bits != 4 && bits != 8 && bits != 24) || compression != 0) return BMP_READ_REFUSED;
    bool paletted = bits != 24;
    // A count of zero stands for the full palette: 16 entries at 4 bits, 256 at 8 bits.
    if (colours == 0 && paletted) colours = 1u << bits;
    if (paletted && colours > (1u << bits)) return BMP_READ_REFUSED;

    std::vector<Rgb> pixels;  // file row r at row r
    {
        const size_t w = static_cast<size_t>(width), h = static_cast<size_t>(height);
        size_t pos = kHeaderSize;
        std::vector<Rgb> palette;
        if (paletted) {
            if (size - pos < colours * 4) return BMP_READ_REFUSED;
            // Palette entries are stored blue, green, red and a fourth byte that is skipped.
            for (uint32_t c = 0; c < colours; ++c, pos += 4) palette.push_back(Rgb{data[pos + 2], data[pos + 1], data[pos]});
        }
        size_t rowBytes = bits == 24 ? w * 3 : bits == 8 ? w : (w + 1) / 2;
        // Rows are padded to a multiple of 4 bytes: 5 pixels at 24 bits take 15 bytes and a stride
        // of 16.
        size_t stride = (rowBytes + 3) / 4 * 4;
        // Dividing the bytes left by the stride avoids a product that could overflow, and
        // guarantees that the row reads below stay inside data.
        if ((size - pos) / stride < h) return BMP_READ_REFUSED;
        pixels.resize(w * h);
        for (size_t r = 0; r < h; ++r) {
            const unsigned char* row = data + pos + r * stride;
            // A top-down file is flipped to keep row 0 at the bottom: with 4 rows, file row 0 goes
            // to row 3.
            Rgb* out = &pixels[(topDown ? h - 1 - r : r) * w];
            for (size_t x = 0; x < w; ++x) {
                if (bits == 24) {
                    out[x] = Rgb{row[3 * x + 2], row[3 * x + 1], row[3 * x]};
                    continue;
                }
                // At 4 bits the high half of a byte is the left pixel: x = 0 takes the high half
                // of byte 0, x = 1 its low half.
                unsigned index = bits == 8 ? row[x] : (x % 2 ? row[x / 2] & 0x0F : row[x / 2] >> 4);
                // A palette may have fewer entries than the index can express, so each index is
                // checked.
                if (index >= palette.size()) return BMP_READ_REFUSED;
                out[x] = palette[index];
            }
        }
    }

    if (!SizeChannel(red, width, height) || !SizeChannel(green, width, height) || !SizeChannel(blue, width, height))
        return BMP_READ_REFUSED;
    const double scale = 1.0 / 255.0;
    for (int i = 0; i < height; ++i) {
        for (int j = 0; j < width; ++j) {
            const Rgb& p = pixels[static_cast<size_t>(i) * static_cast<size_t>(width) + static_cast<size_t>(j)];
            red(i, j) = static_cast<float>(p.r * scale);
            green(i, j) = static_cast<float>(p.g * scale);
            blue(i, j) = static_cast<float>(p.b * scale);
        }
    }
    return BMP_READ_OK;
}

BmpReadResult ReadBmpChannelsFile(const char* path, CBoundedMatrix& red, CBoundedMatrix& green,
                                  CBoundedMatrix& blue) {
    FILE* f = path ? std::fopen(path, "rb") : nullptr;
    if (!f) return BMP_READ_NO_FILE;
    std::vector<unsigned char> bytes;
    unsigned char chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
        bytes.insert(bytes.end(), chunk, chunk + n);
        // Stops at most one chunk past the limit. The size stays above it, which is how the test
        // after fclose recognises this case.
        if (bytes.size() > kMaxFileSize) break;
    }
    std::fclose(f);
    if (bytes.size() > kMaxFileSize) return BMP_READ_REFUSED;
    return DecodeBmpChannels(bytes.data(), bytes.size(), red, green, blue);
}
