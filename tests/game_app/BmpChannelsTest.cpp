/*
 * Checks the decoding of BMP bytes into three float matrices, one per colour, and the bounded
 * matrix that stores them. The image tests describe a small picture in a fixture, turn it into
 * file bytes and decode those into a Channels object. Row 0 of a channel is the bottom row of the
 * picture, and a byte becomes its value divided by 255. A good file reuses storage whose bounds
 * already fit and replaces other storage, while a refused file must leave the channels as they
 * were.
 */
#include "BmpChannels.h"

#include "BmpFixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>

namespace {

struct Channels {
    CBoundedMatrix r, g, b;
    BmpReadResult Decode(const std::vector<uint8_t>& bytes) { return DecodeBmpChannels(bytes.data(), bytes.size(), r, g, b); }
};

// Expects (r, g, b) bytes at channel row i, column j.
void ExpectPixel(const Channels& c, int i, int j, int r, int g, int b) {
    EXPECT_FLOAT_EQ(c.r(i, j), static_cast<float>(r * (1.0 / 255.0))) << i << "," << j;
    EXPECT_FLOAT_EQ(c.g(i, j), static_cast<float>(g * (1.0 / 255.0))) << i << "," << j;
    EXPECT_FLOAT_EQ(c.b(i, j), static_cast<float>(b * (1.0 / 255.0))) << i << "," << j;
}

TEST(BoundedMatrix, BoundsAndEmptyState) {
    // An empty matrix reports 1 by 1, so its size cannot tell it from a real single-element one;
    // only IsAllocated can.
    CBoundedMatrix empty;
    EXPECT_FALSE(empty.IsAllocated());
    EXPECT_EQ(empty.Width(), 1);
    EXPECT_EQ(empty.Height(), 1);

    // Rows -2 to 1 and columns 5 to 7, stored row by row: element (1, 7) is at (1 + 2) * 3 + (7 -
    // 5) = 11, the last of 12.
    CBoundedMatrix m(-2, 1, 5, 7);
    ASSERT_TRUE(m.IsAllocated());
    EXPECT_EQ(m.Height(), 4);
    EXPECT_EQ(m.Width(), 3);
    m(-2, 5) = 1.5f;
    m(1, 7) = 2.5f;
    EXPECT_EQ(m.Data()[0], 1.5f);
    EXPECT_EQ(m.Data()[11], 2.5f);
    EXPECT_FALSE(CBoundedMatrix(3, 2, 0, 0).IsAllocated());
    EXPECT_FALSE(CBoundedMatrix(0, 0, 1, 0).IsAllocated());
    // INT_MAX - INT_MIN + 1 rows do not fit an int, so the size has to be checked without
    // overflowing.
    EXPECT_FALSE(CBoundedMatrix(INT_MIN, INT_MAX, 0, 0).IsAllocated());

    // Allocate keeps what is there; Free empties.
    const float* data = m.Data();
    // Succeeds although it was asked for 11 by 11 and still holds 4 by 3. To change the bounds,
    // call Free first.
    EXPECT_TRUE(m.Allocate(0, 10, 0, 10));
    EXPECT_EQ(m.Data(), data);
    EXPECT_EQ(m.Height(), 4);
    m.Free();
    EXPECT_FALSE(m.IsAllocated());
    EXPECT_EQ(m.Width(), 1);
}

TEST(BmpChannels, TwentyFourBitRowsBottomFirst) {
    Channels c;
    ASSERT_EQ(c.Decode(ThreeByTwo24().Bytes()), BMP_READ_OK);
    EXPECT_TRUE(c.r.HasBounds(0, 1, 0, 2));
    EXPECT_TRUE(c.b.HasBounds(0, 1, 0, 2));
    ExpectPixel(c, 0, 0, 255, 128, 0);  // B 0, G 128, R 255: red 1, green 128/255, blue 0
    EXPECT_FLOAT_EQ(c.r(0, 0), 1.0f);
    EXPECT_FLOAT_EQ(c.b(0, 0), 0.0f);
    ExpectPixel(c, 0, 2, 6, 5, 4);
    ExpectPixel(c, 1, 0, 30, 20, 10);  // padding skipped
    ExpectPixel(c, 1, 2, 90, 80, 70);
}

TEST(BmpChannels, TopDownImageComesOutBottomFirst) {
    BmpFixture f = ThreeByTwo24();
    // A negative height marks rows stored top first. The pixel bytes are the same as in the test
    // above, so the two channel rows change places.
    f.height = -2;
    Channels c;
    ASSERT_EQ(c.Decode(f.Bytes()), BMP_READ_OK);
    ExpectPixel(c, 0, 0, 30, 20, 10);  // the stored first row is the top row
    ExpectPixel(c, 1, 0, 255, 128, 0);
}

TEST(BmpChannels, EightBitPaletteFiveWide) {
    BmpFixture f;
    f.width = 5;
    f.height = 2;
    f.bits = 8;
    f.colours = 3;
    f.palette = {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0};  // red, green, blue
    // The padding bytes hold 9, beyond the three palette entries, so treating them as indices
    // would get the file refused.
    f.pixels = {0, 1, 2, 1, 0, 9, 9, 9,   // 5 indices, 3 padding bytes
                2, 2, 2, 2, 1, 9, 9, 9};
    Channels c;
    ASSERT_EQ(c.Decode(f.Bytes()), BMP_READ_OK);
    ExpectPixel(c, 0, 0, 255, 0, 0);
    ExpectPixel(c, 0, 1, 0, 255, 0);
    ExpectPixel(c, 0, 2, 0, 0, 255);
    ExpectPixel(c, 0, 4, 255, 0, 0);
    ExpectPixel(c, 1, 3, 0, 0, 255);
    ExpectPixel(c, 1, 4, 0, 255, 0);
}

TEST(BmpChannels, FourBitThreeWide) {
    BmpFixture f;
    f.width = 3;
    f.height = 1;
    f.bits = 4;
    f.colours = 0;  // 16 entries
    for (int i = 0; i < 16; ++i) f.palette.insert(f.palette.end(), {uint8_t(i), uint8_t(16 * i), uint8_t(255 - i), 0});
    // The high half of a byte is the left pixel: 0x1F is 1, then 15.
    f.pixels = {0x1F, 0x2E, 0x77, 0x77};  // pixels 1, 15, 2; the last low nibble and 2 padding bytes ignored
    Channels c;
    ASSERT_EQ(c.Decode(f.Bytes()), BMP_READ_OK);
    EXPECT_TRUE(c.r.HasBounds(0, 0, 0, 2));
    ExpectPixel(c, 0, 0, 254, 16, 1);
    ExpectPixel(c, 0, 1, 240, 240, 15);
    ExpectPixel(c, 0, 2, 253, 32, 2);
}

TEST(BmpChannels, StorageKeptForTheSameSizeAndRemadeForAnother) {
    Channels c;
    ASSERT_EQ(c.Decode(ThreeByTwo24().Bytes()), BMP_READ_OK);
    const float* red = c.r.Data();
    ASSERT_EQ(c.Decode(ThreeByTwo24().Bytes()), BMP_READ_OK);
    EXPECT_EQ(c.r.Data(), red);

    BmpFixture big;
    big.width = 4;
    big.height = 3;
    big.pixels.assign(12 * 3, 7);
    ASSERT_EQ(c.Decode(big.Bytes()), BMP_READ_OK);
    EXPECT_TRUE(c.r.HasBounds(0, 2, 0, 3));
    EXPECT_TRUE(c.g.HasBounds(0, 2, 0, 3));
    ExpectPixel(c, 2, 3, 7, 7, 7);

    // A 1 x 1 image into empty channels (which report 1 x 1) is still stored.
    Channels one;
    BmpFixture f;
    f.pixels = {1, 2, 3, 0};
    ASSERT_EQ(one.Decode(f.Bytes()), BMP_READ_OK);
    ASSERT_TRUE(one.r.IsAllocated());
    ExpectPixel(one, 0, 0, 3, 2, 1);

    // Channels of the right size but other bounds are remade, not written out of bounds.
    Channels shifted;
    // Two rows by three columns, the size of the image, but rows 5 to 6. Allocate alone would keep
    // these bounds, and writing row 0 would then miss the storage.
    shifted.r.Allocate(5, 6, 0, 2);
    shifted.g.Allocate(5, 6, 0, 2);
    shifted.b.Allocate(5, 6, 0, 2);
    ASSERT_EQ(shifted.Decode(ThreeByTwo24().Bytes()), BMP_READ_OK);
    EXPECT_TRUE(shifted.r.HasBounds(0, 1, 0, 2));
}

TEST(BmpChannels, MalformedFilesAreRefusedAndLeaveTheChannels) {
    auto bits = [](uint16_t b) { BmpFixture f = ThreeByTwo24(); f.bits = b; return f; };
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        BmpReadResult result;
    };
    std::vector<Case> cases;
    // Turns the fixture into bytes at once, so the caller may go on changing the same fixture for
    // the next case.
    auto add = [&cases](const char* name, const BmpFixture& f, BmpReadResult r = BMP_READ_REFUSED) {
        cases.push_back({name, f.Bytes(), r});
    };
    // Without the two letters BM at the start the result is BMP_READ_NOT_BMP; the cases that have
    // them are refused for a later fault.
    cases.push_back({"empty", {}, BMP_READ_NOT_BMP});
    cases.push_back({"one byte", {'B'}, BMP_READ_NOT_BMP});
    cases.push_back({"not BM", {'M', 'B', 0, 0}, BMP_READ_NOT_BMP});
    std::vector<uint8_t> whole = ThreeByTwo24().Bytes();
    cases.push_back({"header cut", std::vector<uint8_t>(whole.begin(), whole.begin() + 40), BMP_READ_REFUSED});
    {
        BmpFixture f = ThreeByTwo24();
        f.width = 0;
        add("width 0", f);
        f.width = 8193;
        add("width above 8192", f);
        f.width = -3;
        add("negative width", f);
    }
    {
        BmpFixture f = ThreeByTwo24();
        f.height = 0;
        add("height 0", f);
        f.height = 8193;
        add("height above 8192", f);
        f.height = -8193;
        add("height below -8192", f);
        // -INT_MIN does not fit an int, so the row count cannot be had by simply negating this
        // height.
        f.height = INT_MIN;
        add("height INT_MIN", f);
    }
    {
        BmpFixture f = ThreeByTwo24();
        f.pixels.pop_back();
        add("pixel rows one byte short", f);
        f.pixels.clear();
        add("no pixel rows", f);
        f = ThreeByTwo24();
        // Width and height are both within the limit, but the rows would need 8192 * 3 * 8192 =
        // 201326592 bytes, so only the file's size gives it away.
        f.width = 8192;
        f.height = 8192;
        add("huge image in a small file", f);
    }
    {
        BmpFixture f = ThreeByTwo24();
        f.planes = 2;
        add("two planes", f);
        add("16 bits", bits(16));
        add("32 bits", bits(32));
        add("1 bit (not decoded)", bits(1));
        f = ThreeByTwo24();
        f.compression = 3;
        add("24 bits compressed", f);
    }
    {
        BmpFixture f;
        f.width = 2;
        f.bits = 8;
        f.colours = 2;
        f.palette = {1, 1, 1, 0, 2, 2, 2, 0};
        f.pixels = {0, 2, 0, 0};
        add("8-bit index beyond the palette", f);
        // Valid indices again, so that the compression is the only fault left; the cases after it
        // likewise undo the fault before them.
        f.pixels = {0, 1, 0, 0};
        f.compression = 1;
        add("8-bit run-length (not decoded)", f);
        f.compression = 0;
        f.colours = 257;
        add("more colours than 8 bits hold", f);
        f.colours = 3;
        add("palette cut short", f);
    }
    {
        BmpFixture f;
        f.width = 3;
        f.bits = 4;
        f.colours = 2;
        f.palette = {1, 1, 1, 0, 2, 2, 2, 0};
        // The pixels are 1, 0 and 2, and the palette has just entries 0 and 1.
        f.pixels = {0x10, 0x20, 0, 0};
        add("4-bit index beyond the palette", f);
        f.colours = 17;
        add("more colours than 4 bits hold", f);
        f.colours = 2;
        f.pixels = {0x10, 0x10, 0, 0};
        f.compression = 2;
        add("4-bit run-length (not decoded)", f);
    }
    for (const Case& c : cases) {
        Channels ch;
        // Red starts as one element of 0.25 and green as empty, and both must still be so after a
        // refusal. The decoder therefore may not leave a new size or value behind when a check
        // fails late, as with a bad palette index.
        ch.r.Allocate(0, 0, 0, 0);
        ch.r(0, 0) = 0.25f;
        EXPECT_EQ(ch.Decode(c.bytes), c.result) << c.name;
        EXPECT_TRUE(ch.r.HasBounds(0, 0, 0, 0)) << c.name;
        EXPECT_EQ(ch.r(0, 0), 0.25f) << c.name;
        EXPECT_FALSE(ch.g.IsAllocated()) << c.name;
    }
}

TEST(BmpChannels, FromFile) {
    Channels c;
    EXPECT_EQ(ReadBmpChannelsFile("no-such-file.bmp", c.r, c.g, c.b), BMP_READ_NO_FILE);
    EXPECT_EQ(ReadBmpChannelsFile(nullptr, c.r, c.g, c.b), BMP_READ_NO_FILE);
    std::string path = ::testing::TempDir() + "bmp_channels_test.bmp";
    std::vector<uint8_t> bytes = ThreeByTwo24().Bytes();
    // Binary mode matters: in text mode Windows would write the pixel byte 10 as 13, 10 and shift
    // what follows.
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    ASSERT_EQ(ReadBmpChannelsFile(path.c_str(), c.r, c.g, c.b), BMP_READ_OK);
    ExpectPixel(c, 1, 1, 60, 50, 40);
    std::remove(path.c_str());
}

}  // namespace
