// Expected values worked out by hand from the camera's rule for the top view
// (height 380, fov 30.7; in views from 748 x 601 the fov is
// (2 - w/1024) x 30.7, from 525 x 481 (2 - w/800) x 29.5) and the table's
// rails (145 x 79 render units from the centre, top at 2.5), kept 4% inside
// the view's edge.
#include "ViewFit.h"

#include <gtest/gtest.h>

TEST(ViewFit, TheTopViewShowsTheWholeTableOnlyInViewsWideEnoughForTheirHeight) {
    struct Case {
        int w, h;
        bool shows;
    } cases[] = {
        {850, 640, true},
        {850, 688, true},    // the rails' ends 145.1 of 145 in view
        {850, 689, false},
        {850, 601, true},
        {850, 600, false},   // the narrower fov of the middle sizes cuts the ends
        {850, 522, true},
        {850, 523, false},
        {850, 480, true},    // small views keep the preset's fov
        {1024, 690, true},
        {1024, 720, false},
        {850, 900, false},   // taller than wide
        {400, 300, false},
        {400, 250, true},
        {0, 100, false},
        {100, 0, false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.shows, TopViewShowsTable(c.w, c.h)) << c.w << " x " << c.h;
}

TEST(ViewFit, TheTallestFittingHeight) {
    EXPECT_EQ(688, FittingViewHeight(850, 760));
    EXPECT_EQ(688, FittingViewHeight(850, 688));
    EXPECT_EQ(522, FittingViewHeight(850, 600));   // not 600: see above
    EXPECT_EQ(450, FittingViewHeight(850, 450));
    EXPECT_EQ(205, FittingViewHeight(300, 1000));  // a narrow view needs a flat one
    EXPECT_EQ(0, FittingViewHeight(850, 0));
}

TEST(ViewFit, WindowsInAGridWhereTheScreenAllows) {
    struct Case {
        const char* what;
        int count, screenW, screenH;
        WindowLayout want;
    } cases[] = {
        {"side by side on a wide screen", 2, 2400, 760, {2, 1, 1200, 718, 688, true}},
        {"one above the other when two are too narrow", 2, 1920, 1080, {1, 2, 1920, 540, 510, true}},
        {"three rows", 3, 1920, 1080, {1, 3, 1920, 360, 330, true}},
        {"too small a screen: side by side at full height", 2, 1024, 768, {2, 1, 512, 768, 738, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WindowLayout got = FitWindows(c.count, c.screenW, c.screenH, 850, 1150, 30);
        EXPECT_EQ(c.want.columns, got.columns);
        EXPECT_EQ(c.want.rows, got.rows);
        EXPECT_EQ(c.want.windowWidth, got.windowWidth);
        EXPECT_EQ(c.want.windowHeight, got.windowHeight);
        EXPECT_EQ(c.want.viewHeight, got.viewHeight);
        EXPECT_EQ(c.want.fits, got.fits);
    }
}
