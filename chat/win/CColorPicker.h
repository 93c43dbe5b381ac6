// A dialog button turned colour chooser: a swatch of the current colour and
// a drop-down arrow; a click opens a palette popup that behaves like a menu
// (its own loop, the mouse captured). The owner learns the outcome from
// WM_NOTIFY (CPN_* codes) and reads m_clrCurrent afterwards.
#pragma once

#include "CWindowImpl.h"
#include "ColorPickerModel.h"
#include "LifeGuard.h"

#include <memory>
#include <string>

class CColorPicker : public CWindowImpl {
public:
    CColorPicker();
    ~CColorPicker() override;

    // Subclasses and makes the button owner-drawn.
    BOOL SubclassWindow(HWND wnd);
    // What a click does: the popup and the notifications; TRUE when a colour
    // was chosen. The object may be gone afterwards when the run released
    // its owner: callers check a life token.
    BOOL RunPopup();

    COLORREF m_clrCurrent = kColourAutomatic;
    COLORREF m_clrDefault;
    std::string m_pszAutomatic = "Automatic";
    std::string m_pszCustom = "More Colors...";
    BOOL m_bPopupActive = FALSE;
    CContainedWindow m_wndPopup;

    BEGIN_MSG_MAP(CColorPicker)
        MESSAGE_HANDLER(OCM_DRAWITEM, OnDrawItem)
        REFLECTED_COMMAND_CODE_HANDLER(BN_CLICKED, OnClicked)
    ALT_MSG_MAP(1)
        MESSAGE_HANDLER(WM_PAINT, OnPopupPaint)
        MESSAGE_HANDLER(WM_QUERYNEWPALETTE, OnQueryNewPalette)
        MESSAGE_HANDLER(WM_PALETTECHANGED, OnPaletteChanged)
    END_MSG_MAP()

private:
    void Notify(UINT code);
    BOOL ShowPopup();
    void DrawCell(HDC dc, int cell);
    void RedrawCells();
    LRESULT OnDrawItem(UINT, WPARAM, LPARAM lParam, BOOL&);
    LRESULT OnClicked(WORD, WORD, HWND, BOOL&);
    LRESULT OnPopupPaint(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnQueryNewPalette(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnPaletteChanged(UINT, WPARAM wParam, LPARAM, BOOL&);

    HFONT m_hFont = nullptr;
    HPALETTE m_hPalette = nullptr;
    HWND m_hToolTip = nullptr;
    std::unique_ptr<CColorPickerPopupModel> m_popup;
    PickerLayout m_layout = {};
    COLORREF m_clrMenu = 0, m_clrHighlight = 0, m_clrHotBack = 0, m_clrPickedBack = 0, m_clrHighlightText = 0,
             m_clrMenuText = 0;
    CLifeGuard m_life;
};
