/*
 * Lays out a colour popup and tracks its selection without touching a window itself. The
 * rectangles from LayoutPicker feed the model, whose mouse and key handlers return true when the
 * popup should close, with m_bOk telling whether the choice stands. On the way, Select moves the
 * hot cell, puts its colour in m_clrPicked and queues the cells to repaint, which the caller
 * collects with TakeRedraws. A cell is either an index into the palette or a PICK_ code for
 * automatic, custom or none.
 */
#include "ColorPickerModel.h"

#include <algorithm>

// The order is the order on screen, row by row, because an index is turned directly into a row and
// a column.
const PickerColour kPickerColours[PICK_COLOURS] = {
    {RGB(0, 0, 0), "Black"},
    {RGB(165, 42, 0), "Brown"},
    {RGB(0, 64, 64), "Dark Olive Green"},
    {RGB(0, 85, 0), "Dark Green"},
    {RGB(0, 0, 94), "Dark Teal"},
    {RGB(0, 0, 139), "Dark blue"},
    {RGB(75, 0, 130), "Indigo"},
    {RGB(40, 40, 40), "Dark grey"},
    {RGB(139, 0, 0), "Dark red"},
    {RGB(255, 104, 32), "Orange"},
    {RGB(139, 139, 0), "Dark yellow"},
    {RGB(0, 147, 0), "Green"},
    {RGB(56, 142, 142), "Teal"},
    {RGB(0, 0, 255), "Blue"},
    {RGB(123, 123, 192), "Blue-grey"},
    {RGB(102, 102, 102), "Grey - 40"},
    {RGB(255, 0, 0), "Red"},
    {RGB(255, 173, 91), "Light orange"},
    {RGB(50, 205, 50), "Lime"},
    {RGB(60, 179, 113), "Sea green"},
    {RGB(127, 255, 212), "Aqua"},
    {RGB(125, 158, 192), "Light blue"},
    {RGB(128, 0, 128), "Violet"},
    {RGB(127, 127, 127), "Grey - 50"},
    {RGB(255, 192, 203), "Pink"},
    {RGB(255, 215, 0), "Gold"},
    {RGB(255, 255, 0), "Yellow"},
    {RGB(0, 255, 0), "Bright green"},
    {RGB(64, 224, 208), "Turquoise"},
    {RGB(192, 255, 255), "Skyblue"},
    {RGB(72, 0, 72), "Plum"},
    {RGB(192, 192, 192), "Light grey"},
    {RGB(255, 228, 225), "Rose"},
    {RGB(210, 180, 140), "Tan"},
    {RGB(255, 255, 224), "Light yellow"},
    {RGB(152, 251, 152), "Pale green "},
    {RGB(175, 238, 238), "Pale turquoise"},
    {RGB(104, 131, 139), "Pale blue"},
    {RGB(230, 230, 250), "Lavender"},
    {RGB(255, 255, 255), "White"},
};

namespace {

const int kTextMargin = 3, kTextBorder = 2;
const UINT kLeft = 0x25, kUp = 0x26, kRight = 0x27, kDown = 0x28, kReturn = 0x0D, kSpace = 0x20, kEscape = 0x1B;

PickerRect Offset(PickerRect r, int dx, int dy) { return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

}  // namespace

// Stacks the automatic cell, the grid and the custom cell from 0 downwards, then shifts all three
// by the window edge. A hidden text cell gets height 0, so what follows moves up.
PickerLayout LayoutPicker(bool automaticShown, bool customShown, int textCx, int textCy, int edgeX, int edgeY) {
    int textW = 0, textH = 0;
    if (automaticShown || customShown) {
        textW = textCx + 2 * kTextMargin + 2 * kTextBorder;
        textH = textCy + 2 * kTextMargin + 2 * kTextBorder;
    }
    const int gridW = PICK_COLUMNS * PICK_BOX, gridH = PICK_ROWS * PICK_BOX;
    const int w = std::max(textW, gridW);
    PickerLayout l;
    l.automatic = {0, 0, w, automaticShown ? textH : 0};
    // Centres the grid when the text is wider: if w were 160 and gridW 144, it would run from 8 to
    // 152.
    l.boxes = {(w - gridW) / 2, l.automatic.bottom, (w - gridW) / 2 + gridW, l.automatic.bottom + gridH};
    l.custom = {0, l.boxes.bottom, w, l.boxes.bottom + (customShown ? textH : 0)};
    l.automatic = Offset(l.automatic, edgeX, edgeY);
    l.boxes = Offset(l.boxes, edgeX, edgeY);
    l.custom = Offset(l.custom, edgeX, edgeY);
    l.windowWidth = w + 2 * edgeX;
    // After the shift custom.bottom already includes the top edge. With content 200 high and an
    // edge of 3 this is 203 - 3 + 6 = 206.
    l.windowHeight = l.custom.bottom - edgeY + 2 * edgeY;
    return l;
}

// The inverse of HitTest for palette indices only; the text cells have rectangles of their own in
// the layout.
PickerRect PickerCellRect(const PickerLayout& layout, int index) {
    const int row = index / PICK_COLUMNS, column = index % PICK_COLUMNS;
    const int x = layout.boxes.left + column * PICK_BOX, y = layout.boxes.top + row * PICK_BOX;
    return {x, y, x + PICK_BOX, y + PICK_BOX};
}

void PlacePickerPopup(int width, int height, const PickerRect& button, const PickerRect& workArea, int* x, int* y) {
    int left = button.left, top = button.bottom;
    if (left + width > workArea.right) left = workArea.right - width;
    // Checked after the right side, so a popup wider than the work area starts at its left border.
    if (left < workArea.left) left = workArea.left;
    // Flips the popup above the button: for a button from 700 to 720 and a height of 200, top
    // becomes 720 - 220 = 500 and the popup ends at 700.
    if (top + height > workArea.bottom) top -= height + button.Height();
    *x = left;
    *y = top;
}

COLORREF PickedBackground(COLORREF menu, COLORREF highlight) {
    // The weights add up to 255 but the shift divides by 256, so a channel cannot overflow and
    // comes out slightly low: 255 with 255 gives 254.
    auto mix = [](int m, int h) { return (m * 207 + h * 48) >> 8; };
    return RGB(mix(GetRValue(menu), GetRValue(highlight)), mix(GetGValue(menu), GetGValue(highlight)),
               mix(GetBValue(menu), GetBValue(highlight)));
}

bool UsesMenuHighlight(bool platformNT, DWORD major, DWORD minor) {
    // The minor number counts only for major 5: 5.0 fails, while 5.1 and 6.0 pass.
    return platformNT && (major > 5 || (major == 5 && minor >= 1));
}

COLORREF SystemDialogStartColour(COLORREF current, COLORREF automaticColour) {
    return current == kColourAutomatic ? automaticColour : current;
}

CColorPickerPopupModel::CColorPickerPopupModel(const PickerLayout& layout, bool automaticShown, bool customShown,
                                               COLORREF current)
    : m_layout(layout),
      m_automaticShown(automaticShown),
      m_customShown(customShown),
      m_clrCurrent(current),
      m_clrPicked(current) {
    if (current == kColourAutomatic && automaticShown) {
        m_nPicked = PICK_AUTOMATIC;
    } else {
        // Stops at the first match, so the earlier of two equal colours would be marked. A colour
        // outside the palette marks the custom cell, or nothing when that is hidden.
        for (int i = 0; i < PICK_COLOURS && m_nPicked == PICK_NONE; ++i)
            if (kPickerColours[i].colour == current) m_nPicked = i;
        if (m_nPicked == PICK_NONE && customShown) m_nPicked = PICK_CUSTOM;
    }
}

bool CColorPickerPopupModel::Shown(int cell) const {
    if (cell == PICK_AUTOMATIC) return m_automaticShown;
    if (cell == PICK_CUSTOM) return m_customShown;
    return true;
}

int CColorPickerPopupModel::HitTest(int x, int y) const {
    if (m_layout.custom.Contains(x, y)) return PICK_CUSTOM;
    if (m_layout.automatic.Contains(x, y)) return PICK_AUTOMATIC;
    if (!m_layout.boxes.Contains(x, y)) return PICK_NONE;
    const int row = (y - m_layout.boxes.top) / PICK_BOX, column = (x - m_layout.boxes.left) / PICK_BOX;
    const int index = row * PICK_COLUMNS + column;
    // A last row the palette does not fill has boxes without a colour; they count as no hit.
    return row < PICK_ROWS && column < PICK_COLUMNS && index < PICK_COLOURS ? index : PICK_NONE;
}

// Walks a ring of automatic, the colours and custom. From a text cell or from none only the sign
// of step counts, so Down from automatic lands on colour 0. A row step that leaves the palette
// goes to a text cell and does not keep its column.
int CColorPickerPopupModel::Step(int from, int step) const {
    const bool forward = step > 0;
    int to;
    if (from == PICK_NONE)
        to = forward ? PICK_AUTOMATIC : PICK_CUSTOM;
    else if (from == PICK_AUTOMATIC)
        to = forward ? 0 : PICK_CUSTOM;
    else if (from == PICK_CUSTOM)
        to = forward ? PICK_AUTOMATIC : PICK_COLOURS - 1;
    else {
        to = from + step;
        if (to < 0) to = PICK_AUTOMATIC;
        if (to >= PICK_COLOURS) to = PICK_CUSTOM;
    }
    // Past the hidden text cells; the colours are always there, so this ends.
    while (!Shown(to)) {
        // Goes on in the same direction: with both text cells hidden, Right on the last colour
        // passes custom and automatic and wraps to colour 0.
        if (to == PICK_AUTOMATIC)
            to = forward ? 0 : PICK_CUSTOM;
        else
            to = forward ? PICK_AUTOMATIC : PICK_COLOURS - 1;
    }
    return to;
}

void CColorPickerPopupModel::Select(int n) {
    if (n >= PICK_COLOURS) n = PICK_CUSTOM;
    // Both the cell left and the cell entered need repainting; either may be PICK_NONE, so the
    // drawing side must expect it.
    m_redraw.push_back(m_nHot);
    m_nHot = n;
    m_redraw.push_back(n);
    // Custom and none leave m_clrPicked alone, so it can still hold the last colour passed over.
    // The PICK_ codes must be negative to stay out of the table lookup.
    if (n == PICK_AUTOMATIC)
        m_clrPicked = kColourAutomatic;
    else if (n >= 0)
        m_clrPicked = kPickerColours[n].colour;
}

std::vector<int> CColorPickerPopupModel::TakeRedraws() {
    std::vector<int> r;
    // The swap also empties the queue, so a change is handed out once.
    r.swap(m_redraw);
    return r;
}

// The return value means "close the popup" and is true for a cancel too; the outcome is in m_bOk.
bool CColorPickerPopupModel::End(bool ok) {
    m_bOk = ok ? TRUE : FALSE;
    return true;
}

bool CColorPickerPopupModel::OnMouseMove(int x, int y) {
    int cell = HitTest(x, y);
    if (cell != m_nHot) Select(cell);
    return false;
}

bool CColorPickerPopupModel::OnLButtonUp(int x, int y) {
    // Tested again at the release point, as no move need have been reported there; releasing
    // outside the cells closes the popup as cancelled.
    int cell = HitTest(x, y);
    if (cell != m_nHot) Select(cell);
    return End(cell != PICK_NONE);
}

bool CColorPickerPopupModel::OnRButtonDown() { return End(false); }

bool CColorPickerPopupModel::OnKeyDown(UINT vk) {
    switch (vk) {
        case kReturn:
        case kSpace:
            // With no hot cell m_clrPicked may be left over from an earlier one, so the starting
            // colour is restored and the popup ends as cancelled.
            if (m_nHot == PICK_NONE) m_clrPicked = m_clrCurrent;
            return End(m_nHot != PICK_NONE);
        case kEscape:
            m_clrPicked = m_clrCurrent;
            return End(false);
        case kLeft:
            Select(Step(m_nHot, -1));
            return false;
        case kRight:
            Select(Step(m_nHot, 1));
            return false;
        case kUp:
            Select(Step(m_nHot, -PICK_COLUMNS));
            return false;
        case kDown:
            Select(Step(m_nHot, PICK_COLUMNS));
            return false;
        default:
            return false;
    }
}

// Accepting the colour already saved gives no CPN_SELCHANGE, only CPN_CLOSEUP and CPN_SELENDOK; a
// cancel never reports a change, even if current differs.
std::vector<UINT> PickerRunNotifications(bool ok, COLORREF saved, COLORREF current) {
    std::vector<UINT> codes;
    if (ok && current != saved) codes.push_back(CPN_SELCHANGE);
    codes.push_back(CPN_CLOSEUP);
    codes.push_back(ok ? CPN_SELENDOK : CPN_SELENDCANCEL);
    return codes;
}
