// The generated ball textures and overlay images, read back the way the game
// reads them.
#include "BallArt.h"
#include "BmpChannels.h"
#include "DatasetParts.h"
#include "GlauxDib.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <filesystem>
#include <unistd.h>

namespace {

const char kFont[] = "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc";

// The record and its pixel block are two separate heap blocks. The pixels go first, because their
// address is read from the record.
struct ImageDeleter {
    void operator()(AUX_RGBImageRec* r) const {
        if (r) std::free(r->data);
        std::free(r);
    }
};
typedef std::unique_ptr<AUX_RGBImageRec, ImageDeleter> ImagePtr;

// Clearing the lowest set bit of a power of two leaves 0: 64 & 63 is 0, while 48 & 47 is 32. Zero
// would pass the bit test too, so n > 0 rules it out.
bool IsPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

struct Rgb {
    int r, g, b;
};
// Row 0 is the bottom row, as the loader gives it.
Rgb At(const AUX_RGBImageRec& img, int x, int y) {
    // Rows are packed without padding, 3 bytes per pixel in R, G, B order. In a 64-pixel-wide
    // image, (1, 2) starts at byte (2 * 64 + 1) * 3 = 387. Nothing is range-checked, so callers
    // keep x and y inside the image.
    const unsigned char* p = img.data + (static_cast<size_t>(y) * img.sizeX + x) * 3;
    return Rgb{p[0], p[1], p[2]};
}
// The tolerance holds per channel and is inclusive. With 16 against white, a channel may fall to
// 239 but not to 238.
bool Near(Rgb a, Colour b, int tolerance = 24) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// The images are written once for the whole suite, and the tests only read them, so their order
// does not matter.
class Dataset : public ::testing::Test {
protected:
    // A failed ASSERT returns from this function at once, so neither writer runs with a painter
    // whose font did not open.
    static void SetUpTestSuite() {
        // CTest runs the cases as processes side by side: one folder each.
        folder_ = ::testing::TempDir() + "brevant-dataset-test-" + std::to_string(getpid());
        std::filesystem::create_directories(folder_);
        TextPainter text;
        ASSERT_TRUE(text.Open(kFont)) << text.Error();
        ASSERT_TRUE(WriteBallTextures(folder_, text));
        ASSERT_TRUE(WriteOverlayImages(folder_, text));
    }
    static void TearDownTestSuite() {
        // With an error_code argument, remove_all reports a failed removal there instead of
        // throwing, so cleanup does not fail the run.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    // The name is relative to the suite's folder. A file that cannot be loaded gives an empty
    // pointer, so each test asserts the result before using it.
    static ImagePtr Load(const std::string& name) {
        return ImagePtr(auxDIBImageLoadA((folder_ + "/" + name).c_str()));
    }
    static std::string folder_;
};
std::string Dataset::folder_;

const char* const kOverlay[] = {
    "a0.bmp", "a1.bmp", "a2.bmp", "a3.bmp", "a4.bmp", "a5.bmp", "a6.bmp", "a7.bmp", "a8.bmp", "a9.bmp", "a10.bmp",
    "a11.bmp", "a12.bmp", "a13.bmp", "a14.bmp", "a15.bmp", "powerBar.bmp", "startu.bmp", "startd.bmp", "startf.bmp",
    "startg.bmp", "peaceu.bmp", "peaced.bmp", "peacef.bmp", "peaceg.bmp", "giveupu.bmp", "giveupd.bmp", "giveupf.bmp",
    "giveupg.bmp", "aimheart.bmp", "zhunxin.bmp"};

TEST_F(Dataset, EveryFileIsA24BitPowerOfTwoImage) {
    std::vector<std::string> names(std::begin(kOverlay), std::end(kOverlay));
    // The 31 overlay names and the 16 ball textures, 0.bmp to 15.bmp, make 47 files to check.
    for (int n = 0; n <= 15; ++n) names.push_back(std::to_string(n) + ".bmp");
    for (const std::string& name : names) {
        ImagePtr img = Load(name);
        ASSERT_TRUE(img) << name;
        EXPECT_TRUE(IsPowerOfTwo(img->sizeX) && IsPowerOfTwo(img->sizeY)) << name << " " << img->sizeX << "x" << img->sizeY;
        FILE* f = std::fopen((folder_ + "/" + name).c_str(), "rb");
        // Thirty bytes reach just past the 16-bit depth field at offset 28. The field is
        // little-endian, so a depth of 24 stands wholly in header[28].
        unsigned char header[30] = {};
        ASSERT_EQ(std::fread(header, 1, sizeof header, f), sizeof header) << name;
        std::fclose(f);
        EXPECT_EQ(header[28], 24) << name;
    }
}

TEST_F(Dataset, BallTexturesReadTheSameThroughBothReaders) {
    for (int n = 0; n <= 15; ++n) {
        std::string name = std::to_string(n) + ".bmp";
        CBoundedMatrix r, g, b;
        ASSERT_EQ(ReadBmpChannelsFile((folder_ + "/" + name).c_str(), r, g, b), BMP_READ_OK) << name;
        ImagePtr img = Load(name);
        ASSERT_TRUE(img);
        ASSERT_EQ(r.Width(), img->sizeX);
        ASSERT_EQ(r.Height(), img->sizeY);
        // The matrix is indexed row first and holds values scaled to 0..1, hence the factor 255.
        // Neighbouring byte values lie 1 apart after scaling, so a tolerance of 1e-3 still catches
        // a difference of one level. Using the same y on both sides also proves that the two
        // readers agree on the row order.
        for (int y = 0; y < img->sizeY; ++y)
            for (int x = 0; x < img->sizeX; ++x)
                ASSERT_NEAR(r(y, x) * 255.0f, At(*img, x, y).r, 1e-3) << name << " " << x << "," << y;
    }
}

TEST_F(Dataset, BallColoursStripesAndNumbers) {
    for (int n = 0; n <= 15; ++n) {
        ImagePtr img = Load(std::to_string(n) + ".bmp");
        ASSERT_TRUE(img);
        const int w = img->sizeX, h = img->sizeY;
        Colour colour = BallColour(n);
        // Poles: white on the cue ball and the striped balls, the ball's colour on the others.
        Colour pole = IsStriped(n) || n == 0 ? kWhite : colour;
        EXPECT_TRUE(Near(At(*img, 0, 0), pole)) << n;
        EXPECT_TRUE(Near(At(*img, w / 2, h - 1), pole)) << n;
        // Equator between the discs: the ball's colour.
        EXPECT_TRUE(Near(At(*img, 0, h / 2), colour)) << n;
        // The number: dark ink on a white disc, twice round the ball.
        int ink = 0, disc = 0;
        // Sixteen rows centred on the equator, over the full width, so both discs are counted
        // together. That is why the limits below are written as twice a per-disc amount.
        for (int y = h / 2 - 8; y < h / 2 + 8; ++y) {
            for (int x = 0; x < w; ++x) {
                Rgb p = At(*img, x, y);
                // Pixels between the two thresholds, such as blended glyph edges, count as neither
                // disc nor ink.
                if (Near(p, kWhite, 16)) ++disc;
                if (p.r < 80 && p.g < 80 && p.b < 80) ++ink;
            }
        }
        // The cue ball carries no number, so a single dark pixel in the band fails it.
        if (n == 0) {
            EXPECT_EQ(ink, 0);
        } else {
            EXPECT_GT(disc, 2 * 150) << n;
            // Numbered balls need more than 20 dark pixels, over ten per disc on average. For ball
            // 8 one dark pixel is enough.
            EXPECT_GT(ink, n == 8 ? 0 : 2 * 10) << n;
        }
    }
}

TEST_F(Dataset, ButtonsHaveFourDifferentLooksWithCaptions) {
    for (const char* button : {"start", "peace", "giveup"}) {
        // The set holds whole pixel buffers, so two identical looks collapse into one entry and
        // the size falls below 4. It starts empty for each button, which limits the comparison to
        // that button's own looks.
        std::set<std::vector<unsigned char>> looks;
        for (const char* look : {"u", "d", "f", "g"}) {
            ImagePtr img = Load(std::string(button) + look + ".bmp");
            ASSERT_TRUE(img);
            EXPECT_EQ(img->sizeX, 64);
            EXPECT_EQ(img->sizeY, 32);
            looks.insert(std::vector<unsigned char>(img->data, img->data + 64 * 32 * 3));
            // A caption: the middle holds pixels of more than the face's colour.
            std::set<int> colours;
            for (int y = 10; y < 22; ++y)
                for (int x = 16; x < 48; ++x) {
                    Rgb p = At(*img, x, y);
                    // Packing the channels into one int lets the set count distinct colours. The
                    // sampled block is 32 x 12 pixels, clear of the image's edges.
                    colours.insert(p.r << 16 | p.g << 8 | p.b);
                }
            EXPECT_GT(colours.size(), 4u) << button << look;
        }
        EXPECT_EQ(looks.size(), 4u) << button;
    }
    // The captions differ between the buttons.
    ImagePtr start = Load("startu.bmp"), peace = Load("peaceu.bmp");
    ASSERT_TRUE(start && peace);
    EXPECT_NE(std::vector<unsigned char>(start->data, start->data + 64 * 32 * 3),
              std::vector<unsigned char>(peace->data, peace->data + 64 * 32 * 3));
}

TEST_F(Dataset, PowerBarFillsTheTopBandFromTheLeft) {
    ImagePtr img = Load("powerBar.bmp");
    ASSERT_TRUE(img);
    const int w = img->sizeX, h = img->sizeY;
    // The overlay samples t from 0.88 to 1: the top 12% of the rows.
    for (int y = static_cast<int>(std::floor(h * 0.88)); y < h; ++y) {
        Rgb left = At(*img, 1, y), right = At(*img, w - 2, y);
        EXPECT_GT(left.g, left.r) << "green at the left, row " << y;
        EXPECT_GT(right.r, right.g) << "red at the right, row " << y;
    }
}

TEST_F(Dataset, IconsAndCueTip) {
    for (int n = 0; n <= 15; ++n) {
        ImagePtr img = Load("a" + std::to_string(n) + ".bmp");
        ASSERT_TRUE(img);
        Colour body = BallColour(n);
        // A striped ball is white away from its middle, while its side at mid-height shows the
        // ball's colour like a plain one. The two samples together tell the kinds apart.
        EXPECT_TRUE(Near(At(*img, 16, 5), IsStriped(n) ? kWhite : body)) << n;  // towards the top of the ball
        EXPECT_TRUE(Near(At(*img, 4, 16), body)) << n;                          // the ball's side
    }
    ImagePtr tip = Load("aimheart.bmp");
    ASSERT_TRUE(tip);
    EXPECT_TRUE(Near(At(*tip, 20, 20), kWhite));
    ImagePtr marker = Load("zhunxin.bmp");
    ASSERT_TRUE(marker);
    Rgb ring = At(*marker, 8, 3);
    // Loose bounds on red and green accept any strong red, so the exact shade of the ring can
    // change without breaking the test.
    EXPECT_GT(ring.r, 150);
    EXPECT_LT(ring.g, 80);
}

}  // namespace
