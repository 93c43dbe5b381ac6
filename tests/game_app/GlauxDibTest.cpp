/*
 * Checks the BMP decoder on files built in memory, and the file loader on top of it. BmpFixture
 * supplies a well-formed image, and most cases change one property of it so that a failure points
 * at that property. Good files must come out as unpadded RGB rows, bottom row first, whatever
 * their depth or stored order. Malformed ones must give a null record.
 */
#include "GlauxDib.h"

#include "BmpFixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Owns the decoded record and frees the pixels before the record that points to them. A null rec
// is a valid state, and the malformed cases expect it, but Pixels() dereferences rec, so tests
// assert it first.
struct Image {
    AUX_RGBImageRec* rec;
    explicit Image(const std::vector<uint8_t>& bytes) : rec(auxDecodeDIB(bytes.data(), bytes.size())) {}
    ~Image() {
        if (rec) {
            std::free(rec->data);
            std::free(rec);
        }
    }
    std::vector<uint8_t> Pixels() const { return std::vector<uint8_t>(rec->data, rec->data + rec->sizeX * rec->sizeY * 3); }
};

TEST(GlauxDib, TwentyFourBitIntoUnpaddedRgbRows) {
    Image img(ThreeByTwo24().Bytes());
    ASSERT_NE(img.rec, nullptr);
    EXPECT_EQ(img.rec->sizeX, 3);
    EXPECT_EQ(img.rec->sizeY, 2);
    // The first stored pixel 0, 128, 255 is B, G, R and comes out as 255, 128, 0. The 0xEE padding
    // bytes must not appear.
    EXPECT_EQ(img.Pixels(), (std::vector<uint8_t>{255, 128, 0, 3, 2, 1, 6, 5, 4, 30, 20, 10, 60, 50, 40, 90, 80, 70}));
}

TEST(GlauxDib, OtherDepthsAndLayouts) {
    struct Case {
        const char* name;
        BmpFixture f;
        std::vector<uint8_t> rgb;
    };
    std::vector<Case> cases;
    {
        BmpFixture f = ThreeByTwo24();
        // A negative height marks rows stored top first. The result still starts with the bottom
        // row, so the second stored row, 10, 20, 30 and so on, now leads it.
        f.height = -2;
        cases.push_back({"top-down", f, {30, 20, 10, 60, 50, 40, 90, 80, 70, 255, 128, 0, 3, 2, 1, 6, 5, 4}});
    }
    {
        BmpFixture f = ThreeByTwo24();
        // The four extra bytes move the data offset from 54 to 58. A decoder that assumed the
        // pixels follow the header would read 0xAB here.
        f.gap = {0xAB, 0xAB, 0xAB, 0xAB};  // pixels where the data offset says
        cases.push_back({"data offset", f, {255, 128, 0, 3, 2, 1, 6, 5, 4, 30, 20, 10, 60, 50, 40, 90, 80, 70}});
    }
    {
        BmpFixture f;
        f.width = 2;
        f.bits = 32;
        // The fourth byte of each pixel is dropped, and rows of 4-byte pixels need no padding.
        f.pixels = {1, 2, 3, 0xFF, 4, 5, 6, 0xFF};
        cases.push_back({"32 bits", f, {3, 2, 1, 6, 5, 4}});
    }
    {
        BmpFixture f;
        f.width = 2;
        f.height = 2;
        f.bits = 8;
        f.colours = 2;
        f.palette = {10, 20, 30, 0, 40, 50, 60, 0};
        // Each row is two indices and two padding bytes. Index 1 picks 40, 50, 60 from the
        // palette, which gives 60, 50, 40.
        f.pixels = {1, 0, 0, 0, 0, 1, 0, 0};
        cases.push_back({"8 bits", f, {60, 50, 40, 30, 20, 10, 30, 20, 10, 60, 50, 40}});
    }
    {
        BmpFixture f;
        f.width = 3;
        f.bits = 4;
        f.colours = 3;
        f.palette = {0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0};
        // The high half of a byte is the left pixel: 0x21, 0x00 reads as indices 2, 1, 0.
        f.pixels = {0x21, 0x00, 0, 0};
        cases.push_back({"4 bits", f, {3, 0, 0, 2, 0, 0, 1, 0, 0}});
    }
    {
        BmpFixture f;
        f.width = 9;
        f.bits = 1;
        // The colour count stays 0, which in a BMP means the full palette for the depth, two
        // entries here.
        f.palette = {0, 0, 0, 0, 255, 255, 255, 0};
        f.pixels = {0xA0, 0x80, 0, 0};  // 1 0 1 0 0 0 0 0 | 1
        std::vector<uint8_t> rgb;
        for (int bit : {1, 0, 1, 0, 0, 0, 0, 0, 1}) rgb.insert(rgb.end(), 3, bit ? 255 : 0);
        cases.push_back({"1 bit", f, rgb});
    }
    {
        BmpFixture f = ThreeByTwo24();
        f.infoSize = 124;  // a longer info header: its own palette position is unused at 24 bits
        // The fixture writes 40 bytes of info header, so 84 zero bytes make up the 124. The pixels
        // then start at 14 + 124 = 138, which is also 54 + 84.
        f.gap.assign(84, 0);
        cases.push_back({"124-byte info header", f, {255, 128, 0, 3, 2, 1, 6, 5, 4, 30, 20, 10, 60, 50, 40, 90, 80, 70}});
    }
    for (const Case& c : cases) {
        Image img(c.f.Bytes());
        ASSERT_NE(img.rec, nullptr) << c.name;
        EXPECT_EQ(img.Pixels(), c.rgb) << c.name;
    }
}

TEST(GlauxDib, MalformedFilesGiveNothing) {
    struct Case {
        const char* name;
        BmpFixture f;
    };
    std::vector<Case> cases;
    auto with = [](auto change) {
        BmpFixture f = ThreeByTwo24();
        change(f);
        return f;
    };
    cases.push_back({"width 0", with([](BmpFixture& f) { f.width = 0; })});
    cases.push_back({"width 8193", with([](BmpFixture& f) { f.width = 8193; })});
    cases.push_back({"height 0", with([](BmpFixture& f) { f.height = 0; })});
    // INT_MIN has no positive counterpart in 32 bits, so it cannot simply be negated like other
    // top-down heights.
    cases.push_back({"height INT_MIN", with([](BmpFixture& f) { f.height = INT_MIN; })});
    // The byte removed is only padding, yet the file must be refused: the last row has to be
    // stored in full.
    cases.push_back({"rows short", with([](BmpFixture& f) { f.pixels.pop_back(); })});
    // These dimensions call for 8192 * 8192 * 3 = 201326592 pixel bytes, while the file has 78
    // bytes in all.
    cases.push_back({"huge in small file", with([](BmpFixture& f) { f.width = f.height = 8192; })});
    cases.push_back({"planes 0", with([](BmpFixture& f) { f.planes = 0; })});
    cases.push_back({"16 bits", with([](BmpFixture& f) { f.bits = 16; })});
    cases.push_back({"compressed", with([](BmpFixture& f) { f.compression = 1; })});
    cases.push_back({"core header", with([](BmpFixture& f) { f.infoSize = 12; })});
    cases.push_back({"info header past the end", with([](BmpFixture& f) { f.infoSize = 0x7FFFFFFF; })});
    {
        BmpFixture f;
        f.width = 2;
        f.bits = 8;
        f.colours = 2;
        f.palette = {0, 0, 0, 0, 1, 1, 1, 0};
        f.pixels = {0, 5, 0, 0};
        cases.push_back({"index beyond the palette", f});
        // The indices are made valid first, so the next two cases can fail only through the colour
        // count. Each push_back stores a copy of f, so later changes leave the earlier cases
        // alone.
        f.pixels = {0, 1, 0, 0};
        f.colours = 300;
        cases.push_back({"too many colours", f});
        // Three entries need 12 bytes, but the pixels begin after 8.
        f.colours = 3;
        cases.push_back({"palette cut", f});
    }
    for (const Case& c : cases) {
        Image img(c.f.Bytes());
        EXPECT_EQ(img.rec, nullptr) << c.name;
    }
    std::vector<uint8_t> bytes = ThreeByTwo24().Bytes();
    // Empty, the signature alone, and one byte short of the 54 header bytes.
    for (size_t n : {size_t(0), size_t(2), size_t(53)}) {
        Image img(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(n)));
        EXPECT_EQ(img.rec, nullptr) << n << " bytes";
    }
    EXPECT_EQ(auxDecodeDIB(nullptr, 100), nullptr);
}

TEST(GlauxDib, FromFile) {
    EXPECT_EQ(auxDIBImageLoadA("no-such-file.bmp"), nullptr);
    EXPECT_EQ(auxDIBImageLoadA(nullptr), nullptr);
    std::string path = ::testing::TempDir() + "glaux_dib_test.bmp";
    std::vector<uint8_t> bytes = ThreeByTwo24().Bytes();
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    // Closing flushes the buffered bytes, which must be on disk before the loader opens the file.
    std::fclose(f);
    AUX_RGBImageRec* rec = auxDIBImageLoadA(path.c_str());
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->sizeX, 3);
    EXPECT_EQ(rec->data[0], 255);
    std::free(rec->data);
    std::free(rec);
    std::remove(path.c_str());
}

}  // namespace
