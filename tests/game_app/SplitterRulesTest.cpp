/*
 * Checks the arithmetic behind a splitter window: metrics, track layout, minimum size, drag limits
 * and the column plan for a desktop width. The functions work on plain numbers and SplitTrack
 * arrays, so no window is needed. Expected values are worked out for a 7-pixel bar and a 2-pixel
 * border. The last test feeds PlanColumns into LayoutMinSizeTracks to show that the two fit
 * together.
 */
#include "SplitterRules.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

const SplitterMetrics kWin4 = MakeSplitterMetrics(0x0A04);
const int kBar = 7, kBorder = 2;

// The major version is in the low byte and decides alone: 0x0403 is major 3, minor 4, and still
// gets the old metrics. Majors 5 and 10 count as version 4 or later.
TEST(SplitterRules, MetricsFromVersion) {
    struct Case {
        DWORD version;
        int border, win4;
    } cases[] = {{0x0003, 1, 0}, {0x0004, 2, 1}, {0x0A05, 2, 1}, {0x0A0A, 2, 1}, {0x0403, 1, 0}};
    for (const Case& c : cases) {
        SplitterMetrics m = MakeSplitterMetrics(c.version);
        EXPECT_EQ(m.cxBorder2, c.border) << std::hex << c.version;
        EXPECT_EQ(m.cyBorder2, c.border) << std::hex << c.version;
        EXPECT_EQ(m.bWin4, c.win4) << std::hex << c.version;
        EXPECT_EQ(m.bNotWin4, 1 - c.win4) << std::hex << c.version;
    }
}

// cur and ideal are the values expected after the layout, which may change the ideal sizes as well
// as the current ones.
struct LayoutCase {
    const char* name;
    std::vector<SplitTrack> in;  // {min, ideal, cur}
    int size;
    std::vector<int> cur;
    std::vector<int> ideal;
};

// The last track gets what remains: 1016 - 850 - 7 = 159. If that is below its minimum, the others
// give up space from the last backwards. With three columns in 320, two bars and 150 + 150 leave
// 6, so 94 are missing: the middle gives 50 down to its minimum and the first gives 44, ending at
// 106. Minimums win over the frame, so the tracks may add up to more than the size.
TEST(SplitterRules, MinSizeLayout) {
    const LayoutCase cases[] = {
        {"1024 desktop: the game column raised to its minimum", {{850, 712, 0}, {20, 312, 0}}, 1016, {850, 159}, {850, 312}},
        {"800 desktop", {{609, 609, 0}, {20, 191, 0}}, 780, {609, 164}, {609, 191}},
        {"room for the side column", {{300, 424, 0}, {20, 216, 0}}, 700, {424, 269}, {424, 216}},
        {"frame too narrow: both stay at their minimum", {{850, 712, 0}, {20, 312, 0}}, 700, {850, 20}, {850, 312}},
        {"last column takes its minimum from the first", {{300, 424, 0}, {20, 216, 0}}, 430, {405, 20}, {404, 216}},
        {"three columns: the last takes from the others, last first",
         {{100, 150, 0}, {100, 150, 0}, {100, 0, 0}}, 320, {106, 100, 100}, {106, 100, 0}},
        {"negative size counts as none", {{10, 50, 0}, {20, 0, 0}}, -5, {10, 20}, {50, -10}},
        {"an empty middle column stays empty", {{0, 100, 0}, {0, 0, 0}, {0, 0, 0}}, 300, {100, 0, 186}, {100, 0, 0}},
        {"one row fills the size", {{0, 100, 0}}, 400, {400}, {100}},
    };
    for (const LayoutCase& c : cases) {
        // The layout writes its results into the array, so it works on a copy of the constant
        // case.
        std::vector<SplitTrack> t = c.in;
        LayoutMinSizeTracks(t.data(), static_cast<int>(t.size()), c.size, kBar, kWin4);
        for (size_t i = 0; i < t.size(); ++i) {
            EXPECT_EQ(t[i].curSize, c.cur[i]) << c.name << ", current of " << i;
            EXPECT_EQ(t[i].idealSize, c.ideal[i]) << c.name << ", ideal of " << i;
            EXPECT_GE(t[i].curSize, t[i].minSize) << c.name << ", " << i;
        }
    }
}

TEST(SplitterRules, LayoutNeverLeavesATrackBelowItsMinimum) {
    // Both minimums and the bar need 850 + 20 + 7 = 877, so the sweep covers sizes too small as
    // well as large enough, and negative ones.
    for (int size = -10; size <= 1200; size += 7) {
        std::vector<SplitTrack> t = {{850, 712, 0}, {20, 312, 0}};
        LayoutMinSizeTracks(t.data(), 2, size, kBar, kWin4);
        EXPECT_GE(t[0].curSize, 850) << size;
        EXPECT_GE(t[1].curSize, 20) << size;
        // INT_MAX would pass the minimum check above, so it is ruled out separately.
        EXPECT_NE(t[1].curSize, INT_MAX) << size;
    }
}

// The total is the minimums, a bar between neighbours and a border at both ends: 850 + 20 + 7 + 2
// * 2 = 881. No tracks give 0, without even the borders.
TEST(SplitterRules, MinTotalSize) {
    struct Case {
        std::vector<SplitTrack> t;
        int total;
    } cases[] = {
        {{}, 0},
        {{{100, 0, 0}}, 104},
        {{{850, 712, 0}, {20, 312, 0}}, 881},
        {{{609, 609, 0}, {20, 191, 0}}, 640},
        {{{100, 0, 0}, {100, 0, 0}, {100, 0, 0}}, 318},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MinTotalSize(c.t.data(), static_cast<int>(c.t.size()), kBorder, kBar), c.total) << c.t.size();
    // A null array gives 0 even when the count is not 0.
    EXPECT_EQ(MinTotalSize(nullptr, 2, kBorder, kBar), 0);
}

// ClampSpan changes pos and size in place. Only a left edge dragged to the right is moved back, by
// the missing width: 881 - 500 = 381, so 300 becomes -81 and the right edge stays at 800.
TEST(SplitterRules, PositionClamp) {
    struct Case {
        const char* name;
        int current, pos, size;
        int wantPos, wantSize;
    } cases[] = {
        {"wide enough", 0, 0, 900, 0, 900},
        {"exactly the minimum", 0, 0, 881, 0, 881},
        {"narrower, same left edge", 0, 0, 500, 0, 881},
        {"narrower, moving left", 300, 10, 500, 10, 881},
        {"left edge dragged right: moves back", 10, 300, 500, 300 - 381, 881},
    };
    for (const Case& c : cases) {
        int pos = c.pos, size = c.size;
        ClampSpan(c.current, 881, pos, size);
        EXPECT_EQ(pos, c.wantPos) << c.name;
        EXPECT_EQ(size, c.wantSize) << c.name;
    }
}

// The lower limit is where the bar's track starts plus its minimum: for the second of three, 106 +
// 7 + 100 = 213. The upper limit there is 212, so the limits may cross when there is no room to
// move. For a row bar the lower limit is 100 + 2 + 3 - 2 = 103, as half of 7 rounds down to 3.
TEST(SplitterRules, BarDragLimits) {
    struct Case {
        const char* name;
        std::vector<SplitTrack> t;
        int index, client;
        bool row;
        int lower, upper;
    } cases[] = {
        // Stops 20 (the side column's minimum), the border and the bar before the right edge.
        {"game column at its minimum", {{850, 850, 850}, {20, 312, 159}}, 0, 1020, false, 850, 992},
        {"game column above its minimum", {{300, 424, 500}, {20, 216, 200}}, 0, 710, false, 300, 682},
        {"first of three", {{100, 106, 106}, {100, 100, 100}, {100, 0, 100}}, 0, 320, false, 100, 105},
        {"second of three at its minimum", {{100, 106, 106}, {100, 100, 100}, {100, 0, 100}}, 1, 320, false, 213, 212},
        {"row bar adds the border and half a bar less 2", {{100, 200, 200}, {50, 0, 300}}, 0, 600, true, 103, 542},
    };
    for (const Case& c : cases) {
        DragLimits d = BarDragLimits(c.t.data(), static_cast<int>(c.t.size()), c.index, c.client, kBorder, kBar, c.row);
        EXPECT_EQ(d.lower, c.lower) << c.name;
        EXPECT_EQ(d.upper, c.upper) << c.name;
    }
    DragLimits d = {850, 992};
    EXPECT_EQ(ClampToDragLimits(10, d), 850);
    EXPECT_EQ(ClampToDragLimits(900, d), 900);
    EXPECT_EQ(ClampToDragLimits(1010, d), 992);
}

// The side column's ideal is the width less the game column's ideal, so it can be negative: 641 -
// 712 = -71. Widths 640 and 641 pin the step between two plans.
TEST(SplitterRules, ColumnsForTheDesktop) {
    struct Case {
        int width;
        int gameIdeal, gameMin, sideIdeal;
    } cases[] = {
        {600, 424, 300, 176}, {640, 424, 300, 216}, {641, 712, 850, -71},
        {800, 609, 609, 191}, {1024, 712, 850, 312}, {1280, 712, 850, 568},
    };
    for (const Case& c : cases) {
        ColumnPlan p = PlanColumns(c.width);
        EXPECT_EQ(p.gameIdeal, c.gameIdeal) << c.width;
        EXPECT_EQ(p.gameMin, c.gameMin) << c.width;
        EXPECT_EQ(p.sideIdeal, c.sideIdeal) << c.width;
        EXPECT_EQ(p.sideMin, 20) << c.width;
    }
}

// The width inside the frame is 20 less than the desktop in each case. At 1024 the plan's ideal of
// 712 is below its minimum of 850, so the layout raises it and the side column gets 1004 - 850 - 7
// = 147.
TEST(SplitterRules, DesktopColumnsThroughTheLayout) {
    // The frame's splitter on each desktop: the game column's width after layout.
    struct Case {
        int desktop, inside, game;
    } cases[] = {{640, 620, 424}, {800, 780, 609}, {1024, 1004, 850}};
    for (const Case& c : cases) {
        ColumnPlan p = PlanColumns(c.desktop);
        std::vector<SplitTrack> t = {{p.gameMin, p.gameIdeal, 0}, {p.sideMin, p.sideIdeal, 0}};
        LayoutMinSizeTracks(t.data(), 2, c.inside, kBar, kWin4);
        EXPECT_EQ(t[0].curSize, c.game) << c.desktop;
        EXPECT_EQ(t[1].curSize, c.inside - c.game - kBar) << c.desktop;
    }
}

}  // namespace
