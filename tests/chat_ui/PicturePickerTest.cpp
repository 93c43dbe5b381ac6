// The picture picker's grid: cells, hits on ten columns of at most 70
// pictures, the fitted size, where it opens by a picture button, the codes
// it appends and the tooltips it keeps.
#include "PicturePickerGrid.h"
#include "PrivateChatLines.h"

#include <gtest/gtest.h>

namespace {

TEST(PicturePicker, CellsOfTenToARow) {
    PictureCell c = PictureCellAt(11);  // picture 12: column 1, row 1
    EXPECT_EQ(c.x, 32);
    EXPECT_EQ(c.y, 32);
    EXPECT_EQ(c.pictureX, 38);
    EXPECT_EQ(c.pictureY, 38);
    EXPECT_EQ(c.frameX, 35);
    EXPECT_EQ(c.frameY, 35);
    EXPECT_EQ(PictureCellAt(9).x, 288);
    EXPECT_EQ(PictureCellAt(10).x, 0);
}

TEST(PicturePicker, HitsWithinTheTenColumnsAndThePicturesThereAre) {
    const struct {
        int x, y, count, index;
    } cases[] = {
        {5, 5, 23, 0},
        {40, 40, 23, 11},
        {70, 70, 23, 22},    // the last of 23
        {100, 70, 23, -1},
        {130, 70, 23, -1},   // an empty cell of the third row
        {319, 0, 23, 9},
        {320, 0, 23, -1},    // an eleventh column is never picked
        {325, 40, 23, -1},
        {-3, 5, 23, -1},
        {5, -3, 23, -1},
        {5, 5, 0, -1},       // no pictures
        {5, 200, 80, 60},    // the seventh row: pictures 61 to 70
        {5, 224, 80, -1},    // the eighth: index 70 and on are never shown
    };
    for (const auto& c : cases) EXPECT_EQ(PictureHit(c.x, c.y, c.count), c.index) << c.x << "," << c.y << " of " << c.count;
}

TEST(PicturePicker, FittedSizeAndDrawnPictureSize) {
    int w = 0, h = 0;
    PictureFittedSize(23, &w, &h);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 96);  // three rows
    PictureFittedSize(10, &w, &h);
    EXPECT_EQ(h, 32);
    PictureFittedSize(11, &w, &h);
    EXPECT_EQ(h, 64);
    EXPECT_EQ(PictureDrawnSize(503), 19);
    EXPECT_EQ(PictureDrawnSize(504), 20);
}

TEST(PicturePicker, OpensBelowTheButtonOrAboveAndToTheLeftNearTheScreensEdge) {
    const int maxW = 1032, maxH = 776;  // a maximised window on a 1024 x 768 screen
    const struct {
        PickerBox button;
        int count;
        PickerBox expected;
    } cases[] = {
        {{100, 200, 125, 225}, 23, {100, 225, 426, 225 + 102}},  // (23 - 1) / 10 * 32 + 38 = 102
        {{900, 200, 925, 225}, 23, {574, 225, 900, 327}},         // would pass the right: to the left
        {{100, 700, 125, 725}, 23, {100, 598, 426, 700}},         // would pass the bottom: above
        {{100, 200, 125, 225}, 0, {100, 225, 426, 263}},          // none: 38 high
    };
    for (const auto& c : cases) {
        PickerBox b = PicturePickerPlace(c.button, c.count, maxW, maxH);
        EXPECT_EQ(b.left, c.expected.left);
        EXPECT_EQ(b.top, c.expected.top);
        EXPECT_EQ(b.right, c.expected.right);
        EXPECT_EQ(b.bottom, c.expected.bottom);
    }
}

TEST(PicturePicker, CodesAppendedToTheTargetEditStayWithin3999Bytes) {
    EXPECT_EQ(PictureCode(11), "[img]12.gif[/img]");
    EXPECT_EQ(AppendPictureCodeCut("hi", 2), "hi[img]3.gif[/img]");
    std::string full(3990, 'a');
    std::string cut = AppendPictureCodeCut(full, 11);
    EXPECT_EQ(cut.size(), 3999u);
    EXPECT_EQ(cut.substr(3990), "[img]12.g");
}

TEST(PicturePicker, ThePrivateWindowAppendsAPictureCodeWholeOrNotAtAll) {
    EXPECT_EQ(AppendPictureCodeWhole("", 0), "[img]1.gif[/img]");
    std::string fits(3996 - 16, 'a');  // "[img]1.gif[/img]" is 16 bytes
    EXPECT_EQ(AppendPictureCodeWhole(fits, 0), fits + "[img]1.gif[/img]");
    std::string over(3996 - 15, 'a');
    EXPECT_EQ(AppendPictureCodeWhole(over, 0), over);
}

TEST(PicturePicker, TipsGetOneBlankWhenThereIsRoom) {
    EXPECT_EQ(PictureTip("smile"), "smile ");
    EXPECT_EQ(PictureTip(""), " ");
    EXPECT_EQ(PictureTip(std::string(30, 'x')), std::string(30, 'x') + " ");
    EXPECT_EQ(PictureTip(std::string(31, 'x')), std::string(31, 'x'));
    EXPECT_EQ(PictureTip(std::string(40, 'x')), std::string(31, 'x'));
    // A double-byte character that would be cut is left out whole.
    std::string gbk = std::string(30, 'x') + "\xd0\xa6";
    EXPECT_EQ(PictureTip(gbk), std::string(30, 'x') + " ");
}

}  // namespace

#include "ChatGlobals.h"
#include "UiFakes.h"

namespace {

TEST(PicturePicker, RecordsFromEmotionsIni) {
    CMemoryFilesScope scope;
    CIniProfile profile(scope.fs);
    SetChatDataDir("C:\\data");
    PictureRecord r{};
    EXPECT_FALSE(ReadPictureRecord(0, &r));  // no file: no records, no tips
    scope.fs.files["C:\\data\\images\\emotions.ini"] =
        "[1]\nCommand=smile\nfile=1.gif\nTip=微笑\n[2]\nfile=2.gif\n[3]\nCommand=" + std::string(40, 'c') + "\n";
    ASSERT_TRUE(ReadPictureRecord(0, &r));
    EXPECT_STREQ(r.command, "smile");
    EXPECT_STREQ(r.file, "1.gif");
    EXPECT_STREQ(r.tip, "微笑 ");
    ASSERT_TRUE(ReadPictureRecord(1, &r));  // missing keys read as empty
    EXPECT_STREQ(r.command, "");
    EXPECT_STREQ(r.tip, " ");
    ASSERT_TRUE(ReadPictureRecord(2, &r));
    EXPECT_EQ(std::string(r.command), std::string(31, 'c'));  // cut to 31 bytes
    ASSERT_TRUE(ReadPictureRecord(9, &r));  // a missing section
    EXPECT_STREQ(r.file, "");
    EXPECT_FALSE(ReadPictureRecord(-1, &r));
    EXPECT_EQ(PictureFilePath(11), "C:\\data\\images\\12.gif");
    SetChatDataDir("");
}

}  // namespace
