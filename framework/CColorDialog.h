// The system's colour dialog (ChooseColorA).
#pragma once

#include "CWnd.h"

class CColorDialog {
public:
    // initial: the colour preselected when flags hold CC_RGBINIT.
    explicit CColorDialog(COLORREF initial = 0, DWORD flags = 0, CWnd* parent = nullptr);

    // IDOK with the chosen colour, else IDCANCEL.
    INT_PTR DoModal();
    COLORREF GetColor() const { return m_colour; }

private:
    COLORREF m_colour;
    DWORD m_flags;
    CWnd* m_pParent;
};
