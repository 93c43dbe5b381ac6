// The chat library's data files as the data-set generator writes them: the
// GIF pictures decode (by a decoder written here from the format's rules)
// to the drawn pixels, and the text files hold GBK.
#include "ChatData.h"
#include "GifWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

// Decodes the first image of a GIF with a global palette; empty on error.
std::vector<Colour> DecodeGif(const std::vector<unsigned char>& b, int* width, int* height) {
    // Thirteen bytes are the six-byte signature and the seven-byte screen descriptor, so the reads
    // up to b[10] below stay in range once this check has passed.
    if (b.size() < 13 || std::string(b.begin(), b.begin() + 6) != "GIF89a") return {};
    *width = b[6] | b[7] << 8;
    *height = b[8] | b[9] << 8;
    // Bit 7 of the flags byte says that a global palette follows the header.
    if (!(b[10] & 0x80)) return {};
    // The low three bits hold the palette's size as a power of two less one: 7 gives 1 << 8, or
    // 256 colours, and 0 gives 2.
    const size_t colours = size_t(1) << ((b[10] & 7) + 1);
    size_t at = 13;
    std::vector<Colour> palette;
    for (size_t i = 0; i < colours; ++i, at += 3) palette.push_back({b[at], b[at + 1], b[at + 2]});
    if (b[at] != 0x2C) return {};
    // Steps over the image descriptor: the 0x2C mark, four 16-bit values for position and size,
    // and a flags byte. The byte after it is the LZW minimum code size.
    at += 10;
    const int minCode = b[at++];
    std::vector<unsigned char> data;
    // The code stream comes in blocks, each led by its length, and a zero length ends it. Codes
    // may straddle two blocks, so the blocks are joined before any bit is read.
    while (b[at]) {
        size_t n = b[at++];
        data.insert(data.end(), b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + n));
        at += n;
    }
    // With minCode 8, clear is 256, end is 257 and the first code the stream can define is 258.
    const unsigned clear = 1u << minCode, end = clear + 1;
    std::vector<std::vector<unsigned char>> table;
    auto reset = [&] {
        table.clear();
        // The two entries past the colours only hold the places of clear and end, so that a code
        // is its own index in the table. The loop handles both codes before it looks anything up.
        for (unsigned i = 0; i < clear + 2; ++i) table.push_back({static_cast<unsigned char>(i)});
    };
    reset();
    int width0 = minCode + 1, codeWidth = width0;
    size_t bit = 0;
    std::vector<unsigned char> out, prev;
    for (;;) {
        // Data that runs out before the end code counts as an error, not as a short picture.
        if (bit + codeWidth > data.size() * 8) return {};
        unsigned code = 0;
        // GIF packs codes from the lowest bit of each byte upward.
        for (int i = 0; i < codeWidth; ++i, ++bit) code |= ((data[bit / 8] >> (bit % 8)) & 1u) << i;
        if (code == clear) {
            reset();
            codeWidth = width0;
            // With no previous string, the first code after a clear adds no entry to the table.
            prev.clear();
            continue;
        }
        if (code == end) break;
        std::vector<unsigned char> entry;
        if (code < table.size())
            entry = table[code];
        else if (code == table.size() && !prev.empty()) {
            // The code names the entry that is only now being defined. That happens when the
            // previous string is repeated with its own first value added: after "A B" the entry
            // must be "A B A".
            entry = prev;
            entry.push_back(prev[0]);
        } else
            return {};
        out.insert(out.end(), entry.begin(), entry.end());
        // Codes have at most 12 bits, so the table stops at 4096 entries and later codes use it as
        // it stands until a clear.
        if (!prev.empty() && table.size() < 4096) {
            std::vector<unsigned char> add = prev;
            add.push_back(entry[0]);
            table.push_back(add);
        }
        prev = entry;
        // The width grows as soon as the next free code no longer fits. With minCode 2 the table
        // starts at 6 entries and 3 bits, and reaching 8 entries moves it to 4 bits.
        if (table.size() == (1u << codeWidth) && codeWidth < 12) ++codeWidth;
    }
    std::vector<Colour> pixels;
    for (unsigned char i : out) pixels.push_back(palette[i]);
    return pixels;
}

// A failed ASSERT leaves only this helper, so the calling test goes on to its next picture.
void ExpectSame(const Canvas& c) {
    int w = 0, h = 0;
    std::vector<Colour> px = DecodeGif(GifBytes(c), &w, &h);
    ASSERT_EQ(w, c.Width());
    ASSERT_EQ(h, c.Height());
    // Checked before the loop, which indexes px by y * w + x. A failed decode gives an empty
    // vector and stops here.
    ASSERT_EQ(px.size(), static_cast<size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Colour a = px[static_cast<size_t>(y * w + x)], e = c.At(x, y);
            ASSERT_TRUE(a.r == e.r && a.g == e.g && a.b == e.b) << x << "," << y;
        }
}

TEST(ChatData, GifPicturesDecodeToWhatWasDrawn) {
    Canvas one(1, 1, {1, 2, 3});
    ExpectSame(one);
    Canvas two(7, 3, {255, 255, 255});
    two.FillRect(2, 1, 5, 2, {0, 0, 0});
    ExpectSame(two);
    // 256 colours over many pixels: wide codes and a table that fills up.
    Canvas many(160, 120, {0, 0, 0});
    // A fixed seed gives the same noise on each run. The value is taken from bits 16 to 23 because
    // the low bits of such a generator repeat after a short cycle.
    unsigned seed = 12345;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x) {
            seed = seed * 1103515245u + 12345u;
            unsigned char v = static_cast<unsigned char>((seed >> 16) & 0xFF);
            // Green and blue are computed from v, so the picture cannot hold more than 256
            // different colours.
            many.FillRect(x, y, x + 1, y + 1, {v, static_cast<unsigned char>(v ^ 0x55), static_cast<unsigned char>(255 - v)});
        }
    ExpectSame(many);
    Canvas tooMany(300, 1, {0, 0, 0});
    // At x = 256 red wraps to 0 but green becomes 1, so all 300 colours differ. A GIF palette
    // holds 256 at most, and the writer must answer with no bytes.
    for (int x = 0; x < 300; ++x) tooMany.FillRect(x, 0, x + 1, 1, {static_cast<unsigned char>(x), static_cast<unsigned char>(x / 256), 0});
    EXPECT_TRUE(GifBytes(tooMany).empty());
}

std::string Read(const std::string& path) {
    // Binary mode keeps the CR LF pairs that the tests compare. A file that cannot be opened reads
    // as an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ChatData, TheDataFolderHoldsPicturesTheirIniFrameAndPhrases) {
    const std::string folder = ::testing::TempDir() + "/chatdata";
    ASSERT_TRUE(WriteChatData(folder));
    for (int i = 1; i <= CHAT_DATA_PICTURES; ++i) {
        int w = 0, h = 0;
        std::string gif = Read(folder + "/images/" + std::to_string(i) + ".gif");
        EXPECT_FALSE(DecodeGif(std::vector<unsigned char>(gif.begin(), gif.end()), &w, &h).empty()) << i;
        EXPECT_EQ(w, 20);
    }
    // The numbering ends at CHAT_DATA_PICTURES: the next file must be absent, which Read reports
    // as empty.
    EXPECT_TRUE(Read(folder + "/images/" + std::to_string(CHAT_DATA_PICTURES + 1) + ".gif").empty());
    std::string ini = Read(folder + "/images/emotions.ini");
    EXPECT_NE(ini.find("[1]\r\nCommand=smile\r\nfile=1.gif\r\nTip=\xce\xa2\xd0\xa6\r\n"), std::string::npos);  // 微笑
    std::string frame = Read(folder + "/images/frame.bmp");
    ASSERT_GT(frame.size(), 54u);
    // Bytes 18 and 22 are the low bytes of the width and height in a BMP header, which takes up
    // the first 54 bytes.
    EXPECT_EQ(frame[18], 26);  // 26 x 26
    EXPECT_EQ(frame[22], 26);
    EXPECT_FALSE(Read(folder + "/images/emotion.gif").empty());
    std::string phrases = Read(folder + "/emotions.dat");
    EXPECT_EQ(phrases.substr(0, 4), "hi\r\n");
    EXPECT_NE(phrases.find(ToGbk("%1向%2打招呼：你好！")), std::string::npos);
}

}  // namespace
