// Where a centred window goes: over its owner, over the work area when there
// is none to centre on, and never outside the work area.
#include "Centering.h"

#include <gtest/gtest.h>

namespace {

TEST(Centering, OverTheOwnerInsideTheWorkArea) {
    const CenterBox area = {0, 0, 1024, 740};
    const CenterBox owner = {100, 100, 400, 300}, nearRight = {900, 0, 1100, 100}, nearTopLeft = {-50, -40, 50, 60},
                    small = {10, 10, 100, 80};
    struct Case {
        int width, height;
        const CenterBox* centre;
        int x, y;
    } cases[] = {
        {100, 50, &owner, 200, 175},
        {300, 100, &nearRight, 724, 0},     // would pass the right edge: moved left
        {200, 200, &nearTopLeft, 0, 0},     // would start left of and above the area
        {100, 50, nullptr, 462, 345},       // owner hidden or minimised: the work area's centre
        {2000, 1000, &small, 0, 0},         // larger than the area: its top-left stays inside
    };
    for (const Case& k : cases) {
        int x = -1, y = -1;
        CenteredPosition(k.width, k.height, k.centre, area, &x, &y);
        EXPECT_EQ(x, k.x) << k.width;
        EXPECT_EQ(y, k.y) << k.width;
    }
}

}  // namespace
