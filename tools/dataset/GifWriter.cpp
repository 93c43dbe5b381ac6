/*
 * Turns a canvas into the bytes of a one-picture GIF and saves them. GifBytes gives each distinct
 * colour a palette number in order of first appearance, Lzw codes the row of numbers, and
 * CodeWriter packs the codes into bytes and sub-blocks. The palette size fixes the starting code
 * width, so the palette has to be complete before coding begins.
 */
#include "GifWriter.h"

#include <cstdio>
#include <map>

namespace {

// Codes of variable width, least significant bit first, in sub-blocks of at
// most 255 bytes.
class CodeWriter {
public:
    // The code must fit in width bits. Fewer than 8 bits wait between calls: after 4, 1 and 6 in 3
    // bits each, the byte 0x8C is out and one bit, a 1, remains.
    void Put(unsigned code, int width) {
        m_acc |= static_cast<unsigned long>(code) << m_bits;
        m_bits += width;
        while (m_bits >= 8) {
            m_bytes.push_back(static_cast<unsigned char>(m_acc & 0xFF));
            m_acc >>= 8;
            m_bits -= 8;
        }
    }
    std::vector<unsigned char> Finish() {
        // The last bits are filled up to a whole byte with zeros.
        if (m_bits > 0) m_bytes.push_back(static_cast<unsigned char>(m_acc & 0xFF));
        std::vector<unsigned char> blocks;
        // Each sub-block starts with its length, and a zero length ends the data: 600 bytes become
        // blocks of 255, 255 and 90, then 0.
        for (size_t i = 0; i < m_bytes.size(); i += 255) {
            size_t n = std::min<size_t>(255, m_bytes.size() - i);
            blocks.push_back(static_cast<unsigned char>(n));
            blocks.insert(blocks.end(), m_bytes.begin() + static_cast<long>(i), m_bytes.begin() + static_cast<long>(i + n));
        }
        blocks.push_back(0);
        return blocks;
    }

private:
    std::vector<unsigned char> m_bytes;
    unsigned long m_acc = 0;
    int m_bits = 0;
};

// Grows the longest known run of indices and emits its code when the next index does not extend
// it. With minCodeSize 2, four zeros give the codes 4 (clear), 0, 6, 0, 5 (end). Every index must
// be below the clear code.
std::vector<unsigned char> Lzw(const std::vector<unsigned char>& indices, int minCodeSize) {
    const unsigned clear = 1u << minCodeSize, end = clear + 1;
    CodeWriter out;
    std::map<std::pair<unsigned, unsigned char>, unsigned> table;
    unsigned next = end + 1;
    int width = minCodeSize + 1;
    out.Put(clear, width);
    if (indices.empty()) {
        out.Put(end, width);
        return out.Finish();
    }
    unsigned prefix = indices[0];
    for (size_t i = 1; i < indices.size(); ++i) {
        const unsigned char k = indices[i];
        auto it = table.find({prefix, k});
        if (it != table.end()) {
            prefix = it->second;
            continue;
        }
        out.Put(prefix, width);
        if (next < 4096) {
            table[{prefix, k}] = next++;
            // A decoder adds its entries one code later than this loop, so the width grows only
            // once next has passed the power of two. With 3 bits that is at next = 9, not 8.
            if (next > (1u << width) && width < 12) ++width;
        } else {
            // Codes have at most 12 bits. When the table is full, the clear code still goes out at
            // the old width, and both sides then start over.
            out.Put(clear, width);
            table.clear();
            next = end + 1;
            width = minCodeSize + 1;
        }
        prefix = k;
    }
    out.Put(prefix, width);
    out.Put(end, width);
    return out.Finish();
}

}  // namespace

std::vector<unsigned char> GifBytes(const Canvas& canvas) {
    std::map<unsigned, unsigned char> index;
    std::vector<Colour> palette;
    std::vector<unsigned char> pixels;
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x) {
            Colour c = canvas.At(x, y);
            unsigned key = (unsigned(c.r) << 16) | (unsigned(c.g) << 8) | c.b;
            auto it = index.find(key);
            if (it == index.end()) {
                // Palette numbers must fit in a byte, so a 257th colour gives up with an empty
                // result.
                if (palette.size() == 256) return {};
                it = index.emplace(key, static_cast<unsigned char>(palette.size())).first;
                palette.push_back(c);
            }
            pixels.push_back(it->second);
        }
    int bits = 1;
    while ((1u << bits) < palette.size()) ++bits;
    // The format wants a power of two, so three colours are padded with black to four.
    palette.resize(1u << bits, Colour{0, 0, 0});
    // GIF allows no code size below 2, even for a picture of two colours.
    const int minCodeSize = bits < 2 ? 2 : bits;

    std::vector<unsigned char> b = {'G', 'I', 'F', '8', '9', 'a'};
    auto put16 = [&b](int v) {
        b.push_back(static_cast<unsigned char>(v & 0xFF));
        b.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
    };
    put16(canvas.Width());
    put16(canvas.Height());
    b.push_back(static_cast<unsigned char>(0x80 | ((bits - 1) << 4) | (bits - 1)));  // global palette
    b.push_back(0);
    b.push_back(0);
    for (const Colour& c : palette) {
        b.push_back(c.r);
        b.push_back(c.g);
        b.push_back(c.b);
    }
    b.push_back(0x2C);  // image descriptor
    put16(0);
    put16(0);
    put16(canvas.Width());
    put16(canvas.Height());
    b.push_back(0);
    b.push_back(static_cast<unsigned char>(minCodeSize));
    std::vector<unsigned char> data = Lzw(pixels, minCodeSize);
    b.insert(b.end(), data.begin(), data.end());
    b.push_back(0x3B);
    return b;
}

bool SaveGif(const Canvas& canvas, const std::string& path) {
    std::vector<unsigned char> bytes = GifBytes(canvas);
    if (bytes.empty()) return false;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}
