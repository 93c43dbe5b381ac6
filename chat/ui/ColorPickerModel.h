// The colour picker's popup without its window: the 40 colours, where its
// cells lie, which cell a point or a key reaches, what is picked, and the
// notifications a run sends its owner.
#pragma once

#include "WinTypes.h"

#include <vector>

constexpr COLORREF kColourAutomatic = 0xFF000000;  // CLR_DEFAULT: "Automatic"

enum {
    PICK_NONE = -1,
    PICK_CUSTOM = -2,     // "More Colors..."
    PICK_AUTOMATIC = -3,  // "Automatic"
    PICK_COLOURS = 40,
    PICK_COLUMNS = 8,
    PICK_ROWS = 5,
    PICK_BOX = 18,  // colour core 14 plus a margin of 2 on each side
};

// Notification codes sent to the owner with WM_NOTIFY.
enum {
    CPN_SELCHANGE = 0x8000,
    CPN_DROPDOWN = 0x8001,
    CPN_CLOSEUP = 0x8002,
    CPN_SELENDOK = 0x8003,
    CPN_SELENDCANCEL = 0x8004,
};

struct PickerColour {
    COLORREF colour;
    const char* name;  // the cell's tooltip
};
extern const PickerColour kPickerColours[PICK_COLOURS];

struct PickerRect {
    int left, top, right, bottom;
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

// The popup's client areas for the texts' larger extent (textCx x textCy,
// 0 x 0 when neither text cell is shown) and the edge sizes.
struct PickerLayout {
    PickerRect automatic, boxes, custom;
    int windowWidth, windowHeight;  // the content enlarged by an edge on each side
};
PickerLayout LayoutPicker(bool automaticShown, bool customShown, int textCx, int textCy, int edgeX, int edgeY);
// A colour cell's rectangle in the popup's client area.
PickerRect PickerCellRect(const PickerLayout& layout, int index);

// The popup's screen position: under the button, kept inside the work area;
// above the button when it would pass the bottom.
void PlacePickerPopup(int width, int height, const PickerRect& button, const PickerRect& workArea, int* x, int* y);

// Per channel (menu * 207 + highlight * 48) >> 8.
COLORREF PickedBackground(COLORREF menu, COLORREF highlight);
// Whether the hot cell uses the menu highlight colour (Windows NT 5.1 on).
bool UsesMenuHighlight(bool platformNT, DWORD major, DWORD minor);
// The colour the system colour dialog starts from.
COLORREF SystemDialogStartColour(COLORREF current, COLORREF automaticColour);

class CColorPickerPopupModel {
public:
    CColorPickerPopupModel(const PickerLayout& layout, bool automaticShown, bool customShown, COLORREF current);

    int HitTest(int x, int y) const;
    // The cell a key moves to from `from` (Left -1, Right +1, Up -8, Down +8),
    // going round through "Automatic" and "More Colors..." and past hidden ones.
    int Step(int from, int step) const;
    // The cell that shows the current colour.
    int PickedCell() const { return m_nPicked; }

    // Messages of the popup's loop. Each returns true when the loop ends.
    bool OnMouseMove(int x, int y);
    bool OnLButtonUp(int x, int y);
    bool OnRButtonDown();
    bool OnKeyDown(UINT vk);

    // Makes n the hot cell; cells to redraw are queued.
    void Select(int n);
    // Cells whose look changed since the last call (old hot first).
    std::vector<int> TakeRedraws();

    int Hot() const { return m_nHot; }
    BOOL Ok() const { return m_bOk; }
    COLORREF Picked() const { return m_clrPicked; }

private:
    bool Shown(int cell) const;
    bool End(bool ok);

    PickerLayout m_layout;
    bool m_automaticShown, m_customShown;
    COLORREF m_clrCurrent;
    int m_nHot = PICK_NONE;
    int m_nPicked = PICK_NONE;
    COLORREF m_clrPicked;
    BOOL m_bOk = FALSE;
    std::vector<int> m_redraw;
};

// What a run tells the owner after the popup closed: ok when a cell was
// accepted (and the system dialog, for "More Colors...", too).
std::vector<UINT> PickerRunNotifications(bool ok, COLORREF saved, COLORREF current);
