// The colour picker's popup logic: its table, layout, hits, keyboard
// navigation through "Automatic" and "More Colors...", what a run picks and
// what it tells the owner.
#include "ColorPickerModel.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Windows virtual-key codes.
const UINT kLeft = 0x25, kUp = 0x26, kRight = 0x27, kDown = 0x28, kReturn = 0x0D, kEscape = 0x1B;

// The layout most tests share: both text cells shown unless told otherwise, with texts of 80 x 13.
// The pixel positions used below follow from these numbers.
PickerLayout Layout(bool automatic = true, bool custom = true) { return LayoutPicker(automatic, custom, 80, 13, 2, 2); }

// Samples of the table. A cell's index is row * 8 + column, so 9 is the second cell of the second
// row and 39 the last of the fifth.
TEST(ColorPicker, TheTableHoldsFortyNamedColoursInRowsOfEight) {
    EXPECT_EQ(kPickerColours[0].colour, RGB(0, 0, 0));
    EXPECT_STREQ(kPickerColours[0].name, "Black");
    EXPECT_EQ(kPickerColours[9].colour, RGB(255, 104, 32));
    EXPECT_STREQ(kPickerColours[23].name, "Grey - 50");
    EXPECT_STREQ(kPickerColours[35].name, "Pale green ");  // its trailing blank is part of the name
    EXPECT_EQ(kPickerColours[37].colour, RGB(104, 131, 139));
    EXPECT_EQ(kPickerColours[39].colour, RGB(255, 255, 255));
}

TEST(ColorPicker, LayoutOfTheCellsAndTheWindow) {
    PickerLayout l = Layout();
    // Texts 80 x 13 plus margins and borders: 90 x 23; the grid is wider (144).
    EXPECT_EQ(l.automatic.left, 2);
    EXPECT_EQ(l.automatic.top, 2);
    // The text cells take the grid's width: 2 + 8 * 18 = 146.
    EXPECT_EQ(l.automatic.right, 146);
    EXPECT_EQ(l.automatic.bottom, 25);
    EXPECT_EQ(l.boxes.left, 2);
    EXPECT_EQ(l.boxes.top, 25);
    EXPECT_EQ(l.boxes.bottom, 115);  // five rows of 18
    EXPECT_EQ(l.custom.top, 115);
    EXPECT_EQ(l.custom.bottom, 138);
    // The right edge at 146 and the bottom at 138 each gain a border of 2.
    EXPECT_EQ(l.windowWidth, 148);
    EXPECT_EQ(l.windowHeight, 140);
    PickerRect cell = PickerCellRect(l, 9);  // row 1, column 1
    // One cell of 18 past the grid's corner at 2, 25.
    EXPECT_EQ(cell.left, 20);
    EXPECT_EQ(cell.top, 43);
    EXPECT_EQ(cell.Width(), 18);

    // Texts of 200 make cells 210 wide, so the grid of 144 has 66 to spare and starts 33 further
    // right.
    PickerLayout wide = LayoutPicker(true, true, 200, 13, 2, 2);
    EXPECT_EQ(wide.boxes.left, 2 + (210 - 144) / 2);  // the grid is centred under wide texts
    PickerLayout bare = LayoutPicker(false, false, 80, 13, 2, 2);
    EXPECT_EQ(bare.automatic.Height(), 0);
    EXPECT_EQ(bare.custom.Height(), 0);
    EXPECT_EQ(bare.boxes.top, 2);
    // Hidden text cells take no height: 2 + 5 * 18 + 2 = 94.
    EXPECT_EQ(bare.windowHeight, 94);
}

TEST(ColorPicker, HitTest) {
    CColorPickerPopupModel m(Layout(), true, true, kColourAutomatic);
    // Left and top edges belong to a cell, right and bottom edges do not: 2, 25 is the first pixel
    // of cell 0 and 145, 114 the last of cell 39, while x = 146 already misses.
    const struct {
        int x, y, cell;
    } cases[] = {
        {10, 10, PICK_AUTOMATIC}, {2, 25, 0},        {2 + 18 * 7 + 17, 25 + 18 * 4 + 17, 39},
        {20, 43, 9},             {146, 50, PICK_NONE}, {20, 120, PICK_CUSTOM},
        {0, 0, PICK_NONE},       {1, 60, PICK_NONE},
    };
    for (const auto& c : cases) EXPECT_EQ(m.HitTest(c.x, c.y), c.cell) << c.x << "," << c.y;
}

TEST(ColorPicker, KeysGoRoundThroughTheTextCells) {
    // Left and Right walk a ring: "Automatic", cells 0 to 39, "More Colors...", and round again.
    // Up and Down move by eight and leave the grid for a text cell, or wrap to the other end when
    // that cell is hidden.
    const struct {
        bool automatic, custom;
        int from;
        UINT key;
        int to;
    } cases[] = {
        {true, true, PICK_NONE, kRight, PICK_AUTOMATIC},
        {true, true, PICK_NONE, kLeft, PICK_CUSTOM},
        {true, true, PICK_AUTOMATIC, kRight, 0},
        {true, true, PICK_AUTOMATIC, kDown, 0},
        {true, true, PICK_AUTOMATIC, kLeft, PICK_CUSTOM},  // Left from "Automatic": "More Colors..."
        {true, true, PICK_CUSTOM, kRight, PICK_AUTOMATIC},
        {true, true, PICK_CUSTOM, kLeft, 39},
        {true, true, 3, kUp, PICK_AUTOMATIC},              // Up from the first row
        {true, true, 35, kDown, PICK_CUSTOM},              // Down from the last row
        {true, true, 39, kRight, PICK_CUSTOM},
        {true, true, 0, kLeft, PICK_AUTOMATIC},
        {true, true, 10, kUp, 2},
        {true, true, 10, kDown, 18},
        {true, true, 10, kLeft, 9},
        {true, true, 10, kRight, 11},
        {false, true, PICK_NONE, kRight, 0},               // hidden cells are passed over
        {false, true, 0, kUp, PICK_CUSTOM},
        {false, true, PICK_CUSTOM, kRight, 0},
        {true, false, 39, kRight, PICK_AUTOMATIC},
        {true, false, PICK_AUTOMATIC, kLeft, 39},
        {true, false, PICK_NONE, kLeft, 39},
        {false, false, 0, kLeft, 39},
        {false, false, 39, kDown, 0},
    };
    for (const auto& c : cases) {
        CColorPickerPopupModel m(LayoutPicker(c.automatic, c.custom, 80, 13, 2, 2), c.automatic, c.custom, 0);
        // A fresh model has no hot cell, which is the PICK_NONE case, so nothing is selected for
        // it.
        if (c.from != PICK_NONE) m.Select(c.from);
        // False means that the popup's loop goes on.
        EXPECT_FALSE(m.OnKeyDown(c.key));
        EXPECT_EQ(m.Hot(), c.to) << c.from << " key " << c.key << " shown " << c.automatic << c.custom;
    }
}

TEST(ColorPicker, ThePickedCellShowsTheCurrentColour) {
    EXPECT_EQ(CColorPickerPopupModel(Layout(), true, true, kColourAutomatic).PickedCell(), PICK_AUTOMATIC);
    // Red is the first cell of the third row: 2 * 8 = 16.
    EXPECT_EQ(CColorPickerPopupModel(Layout(), true, true, RGB(255, 0, 0)).PickedCell(), 16);
    EXPECT_EQ(CColorPickerPopupModel(Layout(), true, true, RGB(1, 2, 3)).PickedCell(), PICK_CUSTOM);  // not in the table
    // Without a custom cell, a colour outside the table has no cell to show it.
    EXPECT_EQ(CColorPickerPopupModel(Layout(true, false), true, false, RGB(1, 2, 3)).PickedCell(), PICK_NONE);
    // With "Automatic" hidden, the automatic colour counts as one outside the table.
    EXPECT_EQ(CColorPickerPopupModel(Layout(false, true), false, true, kColourAutomatic).PickedCell(), PICK_CUSTOM);
}

TEST(ColorPicker, MouseAndKeysEndTheLoopWithOrWithoutAChoice) {
    // In the blocks below, a handler's true result ends the loop, and Ok then tells whether a
    // choice was made. The current colour differs from the colours picked, so a cancelled run can
    // be told from an accepted one.
    const COLORREF current = RGB(0, 0, 255);
    {
        CColorPickerPopupModel m(Layout(), true, true, current);
        EXPECT_FALSE(m.OnMouseMove(20, 43));  // over "Orange"
        EXPECT_EQ(m.Hot(), 9);
        EXPECT_EQ(m.Picked(), RGB(255, 104, 32));
        EXPECT_TRUE(m.OnLButtonUp(20, 43));
        EXPECT_TRUE(m.Ok());
    }
    {
        CColorPickerPopupModel m(Layout(), true, true, current);
        m.OnMouseMove(20, 43);
        // The release point decides, not the cell that was hot before.
        EXPECT_TRUE(m.OnLButtonUp(0, 0));  // released outside every cell
        EXPECT_FALSE(m.Ok());
    }
    {
        CColorPickerPopupModel m(Layout(), true, true, current);
        m.OnMouseMove(10, 10);
        EXPECT_EQ(m.Picked(), kColourAutomatic);  // "Automatic"
        EXPECT_TRUE(m.OnKeyDown(kReturn));
        EXPECT_TRUE(m.Ok());
    }
    {
        CColorPickerPopupModel m(Layout(), true, true, current);
        EXPECT_TRUE(m.OnKeyDown(kReturn));  // Enter with no hot cell
        EXPECT_FALSE(m.Ok());
        EXPECT_EQ(m.Picked(), current);
    }
    {
        CColorPickerPopupModel m(Layout(), true, true, current);
        m.OnKeyDown(kRight);
        // The first Right reaches "Automatic", the second cell 0, which is black.
        m.OnKeyDown(kRight);
        EXPECT_EQ(m.Picked(), RGB(0, 0, 0));
        EXPECT_TRUE(m.OnKeyDown(kEscape));
        EXPECT_FALSE(m.Ok());
        // Escape drops the colour the keys had reached and restores the current one.
        EXPECT_EQ(m.Picked(), current);
    }
    {
        CColorPickerPopupModel m(Layout(), true, true, current);
        EXPECT_TRUE(m.OnRButtonDown());
        EXPECT_FALSE(m.Ok());
    }
}

TEST(ColorPicker, SelectingRedrawsTheOldAndTheNewHotCell) {
    CColorPickerPopupModel m(Layout(), true, true, 0);
    m.Select(5);
    // Clears the redraws of the first selection, so that the check below sees only those of the
    // second.
    m.TakeRedraws();
    m.Select(45);  // past the table: the custom cell
    EXPECT_EQ(m.Hot(), PICK_CUSTOM);
    // The old cell comes first, then the new one.
    EXPECT_EQ(m.TakeRedraws(), (std::vector<int>{5, PICK_CUSTOM}));
    EXPECT_EQ(m.Picked(), kPickerColours[5].colour);  // the custom cell picks nothing itself
}

TEST(ColorPicker, ThePopupOpensUnderTheButtonInsideTheWorkArea) {
    // The popup is 148 x 140. Under a button ending at 620 it would reach 760, past 740, so it
    // goes above: 600 - 140 = 460. At the right it is held to 1024 - 148 = 876, and at the left to
    // 0.
    const PickerRect area = {0, 0, 1024, 740};
    const struct {
        PickerRect button;
        int x, y;
    } cases[] = {
        {{100, 300, 180, 320}, 100, 320},
        {{100, 600, 180, 620}, 100, 460},   // near the bottom: above the button
        {{950, 300, 1020, 320}, 876, 320},  // past the right edge: moved left
        {{-50, 300, 30, 320}, 0, 320},
    };
    for (const auto& c : cases) {
        int x = 0, y = 0;
        PlacePickerPopup(148, 140, c.button, area, &x, &y);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
}

TEST(ColorPicker, ColoursAndNotificationsOfARun) {
    // The result lies between the two colours, nearer the first: reds of 240 and 0 give 194.
    EXPECT_EQ(PickedBackground(RGB(240, 240, 240), RGB(0, 120, 215)), RGB(194, 216, 234));
    EXPECT_TRUE(UsesMenuHighlight(true, 5, 1));
    EXPECT_TRUE(UsesMenuHighlight(true, 6, 0));
    EXPECT_FALSE(UsesMenuHighlight(true, 5, 0));
    // A false first argument rules the highlight out even for the numbers that pass above.
    EXPECT_FALSE(UsesMenuHighlight(false, 5, 1));
    // The system dialog starts from the default colour when the current one is automatic.
    EXPECT_EQ(SystemDialogStartColour(kColourAutomatic, RGB(128, 128, 128)), RGB(128, 128, 128));
    EXPECT_EQ(SystemDialogStartColour(RGB(255, 0, 0), RGB(128, 128, 128)), RGB(255, 0, 0));

    const COLORREF red = RGB(255, 0, 0), blue = RGB(0, 0, 255);
    // The change is told before the popup's closing, and the outcome comes last.
    EXPECT_EQ(PickerRunNotifications(true, red, blue),
              (std::vector<UINT>{CPN_SELCHANGE, CPN_CLOSEUP, CPN_SELENDOK}));
    // Picking the colour already set is still an accepted choice, but no change is reported.
    EXPECT_EQ(PickerRunNotifications(true, red, red), (std::vector<UINT>{CPN_CLOSEUP, CPN_SELENDOK}));
    // "More Colors..." accepted, then the system dialog cancelled: no choice.
    EXPECT_EQ(PickerRunNotifications(false, red, red), (std::vector<UINT>{CPN_CLOSEUP, CPN_SELENDCANCEL}));
}

}  // namespace
