#include "CColorDialog.h"

#include "CWinApp.h"
#include "ModalLoop.h"

#include <commdlg.h>

namespace {

// The dialog's sixteen custom colours, kept between its runs.
COLORREF g_customColours[16] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
                                0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};

}  // namespace

CColorDialog::CColorDialog(COLORREF initial, DWORD flags, CWnd* parent)
    : m_colour(initial), m_flags(flags), m_pParent(parent) {}

INT_PTR CColorDialog::DoModal() {
    CWnd* owner = m_pParent ? m_pParent : AfxGetMainWnd();
    CHOOSECOLORA cc = {};
    cc.lStructSize = sizeof cc;
    cc.hwndOwner = owner ? owner->m_hWnd : nullptr;
    cc.rgbResult = m_colour;
    cc.lpCustColors = g_customColours;
    cc.Flags = m_flags;
    if (!AfxChooseColor(&cc)) return IDCANCEL;
    m_colour = cc.rgbResult;
    return IDOK;
}
