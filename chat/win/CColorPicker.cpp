/*
 * Runs a colour drop-down from an owner-drawn button. A click goes to RunPopup, which tells the
 * parent and calls ShowPopup; that builds a popup window, reads messages in a loop of its own
 * while the popup holds the mouse capture, and leaves the choice in m_clrCurrent. The model in
 * m_popup decides which cell is hot or picked, and DrawCell paints from it, both for WM_PAINT and
 * for single changed cells. The menu font and the palette are made at each opening and deleted at
 * its end. Handlers in the parent may destroy the picker, so RunPopup checks a life token after
 * each notification.
 */
#include "CColorPicker.h"

#include "MessageHook.h"
#include "ModalLoop.h"
#include "Module.h"

#include <commctrl.h>
#include <commdlg.h>

#include <algorithm>
#include <vector>

namespace {

const char kPopupClass[] = "ColorPicker";

// Custom colours of the system colour dialog, shared by every picker.
COLORREF g_customColours[16] = {
    0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
    0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
};

// Notification record: the header, the colour, whether it is valid.
struct PickerNotify {
    // Must stay the first member: the receiver of WM_NOTIFY reads lParam as a pointer to an NMHDR.
    NMHDR hdr;
    COLORREF colour;
    BOOL colourValid;
};

// The system colour dialog opens centred over its owner.
UINT_PTR CALLBACK ColourDialogHook(HWND dialog, UINT message, WPARAM, LPARAM) {
    // TRUE lets the dialog set its own focus; 0 for other messages leaves them to the dialog's
    // default handling.
    if (message == WM_INITDIALOG) {
        CWindow(dialog).CenterWindow();
        return TRUE;
    }
    return 0;
}

// The work area of the monitor nearest a window; the monitor functions are
// looked up by name, since old systems lack them.
RECT WorkAreaNear(HWND wnd) {
    typedef HMONITOR(WINAPI * FromWindow)(HWND, DWORD);
    typedef BOOL(WINAPI * GetInfo)(HMONITOR, LPMONITORINFO);
    // The whole primary screen is the answer when a function is absent or a call fails.
    RECT area = {0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    HMODULE user = ::GetModuleHandleA("USER32.DLL");
    FromWindow fromWindow =
        user ? reinterpret_cast<FromWindow>(reinterpret_cast<void*>(::GetProcAddress(user, "MonitorFromWindow"))) : nullptr;
    GetInfo getInfo =
        user ? reinterpret_cast<GetInfo>(reinterpret_cast<void*>(::GetProcAddress(user, "GetMonitorInfoA"))) : nullptr;
    if (fromWindow && getInfo) {
        MONITORINFO mi = {};
        mi.cbSize = sizeof mi;
        HMONITOR monitor = fromWindow(wnd, MONITOR_DEFAULTTONEAREST);
        // rcWork leaves out the taskbar, and its coordinates can be negative on a monitor left of
        // or above the primary one.
        if (monitor && getInfo(monitor, &mi)) area = mi.rcWork;
    }
    return area;
}

// Decides whether COLOR_MENUHILIGHT may be used. A failed version query counts as an old system,
// so ShowPopup then falls back to COLOR_HIGHLIGHT.
bool IsNt51OrLater() {
    OSVERSIONINFOA v = {};
    v.dwOSVersionInfoSize = sizeof v;
    if (!::GetVersionExA(&v)) return false;
    return UsesMenuHighlight(v.dwPlatformId == VER_PLATFORM_WIN32_NT, v.dwMajorVersion, v.dwMinorVersion);
}

}  // namespace

// m_clrDefault is the colour the button shows while the current one is kColourAutomatic.
CColorPicker::CColorPicker() : m_clrDefault(::GetSysColor(COLOR_APPWORKSPACE)), m_wndPopup(this, 1) {}

// ShowPopup normally deletes both handles and nulls them. They are still set here when the picker
// is destroyed while the system colour dialog is open, since ShowPopup then returns without
// touching its members.
CColorPicker::~CColorPicker() {
    if (m_hFont) ::DeleteObject(m_hFont);
    if (m_hPalette) ::DeleteObject(m_hPalette);
}

BOOL CColorPicker::SubclassWindow(HWND wnd) {
    if (!CWindowImpl::SubclassWindow(wnd)) return FALSE;
    // The button type is a number held in the low style bits, not a set of flags, so the whole
    // mask is cleared before BS_OWNERDRAW goes in. Without that type the button gets no
    // WM_DRAWITEM and OnDrawItem never paints.
    if ((GetStyle() & BS_TYPEMASK) != BS_OWNERDRAW) ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
    return TRUE;
}

// The record can live on the stack because SendMessage returns only after the parent has handled
// it. That handler may do anything, even destroy this picker, so a caller must check its life
// token before using a member again.
void CColorPicker::Notify(UINT code) {
    PickerNotify nm = {};
    nm.hdr.hwndFrom = m_hWnd;
    nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    nm.hdr.code = code;
    nm.colour = m_clrCurrent;
    nm.colourValid = TRUE;
    ::SendMessageA(::GetParent(m_hWnd), WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
}

LRESULT CColorPicker::OnClicked(WORD, WORD, HWND, BOOL&) {
    RunPopup();
    return 1;
}

// Returns TRUE when a colour was chosen. The token is a local taken before the first notification,
// so it can still be asked once the picker is gone.
BOOL CColorPicker::RunPopup() {
    CLifeToken alive = m_life.Token();
    m_bPopupActive = TRUE;
    Invalidate(TRUE);
    Notify(CPN_DROPDOWN);
    if (!alive) return FALSE;
    // Read after CPN_DROPDOWN, so a colour the parent sets in that handler counts as the starting
    // one.
    const COLORREF saved = m_clrCurrent;
    BOOL ok = ShowPopup();
    if (!alive) return FALSE;
    // Cleared before the closing notifications, so a repaint during them already shows the button
    // released.
    m_bPopupActive = FALSE;
    // The list is worked out once, before the first of these is sent. A handler that changes
    // m_clrCurrent does not alter which codes follow, only the colour they carry.
    for (UINT code : PickerRunNotifications(ok != FALSE, saved, m_clrCurrent)) {
        Notify(code);
        if (!alive) return FALSE;
    }
    Invalidate(TRUE);
    return ok;
}

// Shows the popup and waits for its end; TRUE means m_clrCurrent holds the choice, while a cancel
// leaves it as it was. System colours are read at each opening, so a changed scheme takes effect
// the next time.
BOOL CColorPicker::ShowPopup() {
    m_clrMenu = ::GetSysColor(COLOR_MENU);
    m_clrHighlight = ::GetSysColor(COLOR_HIGHLIGHT);
    m_clrHotBack = IsNt51OrLater() ? ::GetSysColor(COLOR_MENUHILIGHT) : m_clrHighlight;
    m_clrHighlightText = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    m_clrMenuText = ::GetSysColor(COLOR_MENUTEXT);
    m_clrPickedBack = PickedBackground(m_clrMenu, m_clrHighlight);
    const int edgeX = ::GetSystemMetrics(SM_CXEDGE), edgeY = ::GetSystemMetrics(SM_CYEDGE);

    NONCLIENTMETRICSA metrics = {};
    // Newer headers append a field that makes the structure 344 bytes, a size systems before Vista
    // refuse. The menu font lies within the first 340.
    metrics.cbSize = 340;  // the record every system version knows
    ::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, 340, &metrics, 0);
    m_hFont = ::CreateFontIndirectA(&metrics.lfMenuFont);
    // LOGPALETTE already contains one entry, hence PICK_COLOURS - 1 more.
    std::vector<BYTE> paletteBytes(sizeof(LOGPALETTE) + (PICK_COLOURS - 1) * sizeof(PALETTEENTRY));
    LOGPALETTE* palette = reinterpret_cast<LOGPALETTE*>(paletteBytes.data());
    palette->palVersion = 0x300;
    palette->palNumEntries = PICK_COLOURS;
    for (int i = 0; i < PICK_COLOURS; ++i)
        palette->palPalEntry[i] = {GetRValue(kPickerColours[i].colour), GetGValue(kPickerColours[i].colour),
                                   GetBValue(kPickerColours[i].colour), 0};
    m_hPalette = ::CreatePalette(palette);

    WNDCLASSA wc = {};
    wc.style = CS_SAVEBITS | CS_CLASSDC | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    // A system colour serves as a class brush when given as its index plus one.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_MENU + 1));
    wc.lpszClassName = kPopupClass;
    ::RegisterClassA(&wc);

    RECT button;
    GetWindowRect(&button);
    BOOL ok = FALSE;
    // The 100 by 100 size is a placeholder: the real one depends on the label text, which is
    // measured on this window's DC. The window stays hidden until it has been moved.
    if (m_wndPopup.Create(kPopupClass, ::GetParent(m_hWnd), {button.left, button.bottom, button.left + 100, button.bottom + 100},
                          "", WS_POPUP)) {
        const bool showAutomatic = !m_pszAutomatic.empty(), showCustom = !m_pszCustom.empty();
        SIZE text = {0, 0};
        HDC dc = ::GetDC(m_wndPopup.m_hWnd);
        HGDIOBJ oldFont = ::SelectObject(dc, m_hFont);
        // Takes the larger width and height of the two labels: 52x13 and 80x13 give 80x13. An
        // empty label means that its row is absent, and with both empty the size stays 0x0.
        for (const std::string* s : {&m_pszAutomatic, &m_pszCustom}) {
            if (s->empty()) continue;
            SIZE e = {};
            ::GetTextExtentPoint32A(dc, s->c_str(), static_cast<int>(s->size()), &e);
            text.cx = std::max(text.cx, e.cx);
            text.cy = std::max(text.cy, e.cy);
        }
        ::SelectObject(dc, oldFont);
        ::ReleaseDC(m_wndPopup.m_hWnd, dc);
        m_layout = LayoutPicker(showAutomatic, showCustom, text.cx, text.cy, edgeX, edgeY);
        // Has to exist before the window is shown, because painting asks it for the hot and picked
        // cells.
        m_popup.reset(new CColorPickerPopupModel(m_layout, showAutomatic, showCustom, m_clrCurrent));

        const RECT area = WorkAreaNear(m_hWnd);
        int x = 0, y = 0;
        PlacePickerPopup(m_layout.windowWidth, m_layout.windowHeight, {button.left, button.top, button.right, button.bottom},
                         {area.left, area.top, area.right, area.bottom}, &x, &y);
        m_wndPopup.MoveWindow(x, y, m_layout.windowWidth, m_layout.windowHeight, TRUE);

        // The tools do not subclass the popup: the loop relays to them.
        m_hToolTip = ::CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                                       CW_USEDEFAULT, CW_USEDEFAULT, m_wndPopup.m_hWnd, nullptr,
                                       AfxGetInstanceHandle(), nullptr);
        // Without a tooltip window the loop adds nothing and the picker works without tips.
        for (int i = 0; m_hToolTip && i < PICK_COLOURS; ++i) {
            PickerRect r = PickerCellRect(m_layout, i);
            TOOLINFOA ti = {};
            ti.cbSize = 44;
            ti.hwnd = m_wndPopup.m_hWnd;
            ti.uId = 1;
            ti.rect = {r.left, r.top, r.right, r.bottom};
            ti.hinst = AfxGetInstanceHandle();
            ti.lpszText = const_cast<char*>(kPickerColours[i].name);
            ::SendMessageA(m_hToolTip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
        }

        // Shown without activation, so the owner keeps its active look and the focus; the loop
        // below takes the keys from the queue itself.
        m_wndPopup.ShowWindow(SW_SHOWNA);
        m_wndPopup.UpdateWindow();
        MSG msg;
        // Only looks for a waiting WM_QUIT and leaves it queued for the outer loop. When there is
        // one, the popup closes at once with nothing chosen.
        const bool quit = ::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE) != FALSE;

        // The popup may go with its owner while the loop runs (the host let
        // the owner's conversation go): the loop ends then.
        const HWND popup = m_wndPopup.m_hWnd;
        if (!quit) {
            CModalLoop loop;
            CMessageHookPause pause;  // the loop takes the keys itself
            ::SetCapture(popup);
            // Losing the capture for whatever reason ends the loop, and ok is then still FALSE
            // unless the model had reported a choice.
            while (::IsWindow(popup) && ::GetCapture() == popup) {
                BOOL got = ::GetMessageA(&msg, nullptr, 0, 0);
                if (got == 0 || got == -1) {
                    // GetMessage has removed the WM_QUIT, so it is posted again for the outer
                    // loop; -1 is an error and leaves nothing to repost.
                    if (got == 0) ::PostQuitMessage(static_cast<int>(msg.wParam));
                    ::ReleaseCapture();
                    break;
                }
                // Relayed ahead of the switch, since mouse moves go to the model and are never
                // dispatched.
                if (m_hToolTip) ::SendMessageA(m_hToolTip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
                bool end = false;
                switch (msg.message) {
                    case WM_MOUSEMOVE:
                        // With the capture held, the pointer can be outside the popup, so the
                        // coordinates are signed: a low word of 0xFFFB means -5, not 65531.
                        end = m_popup->OnMouseMove(static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam)));
                        break;
                    case WM_LBUTTONUP:
                        end = m_popup->OnLButtonUp(static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam)));
                        break;
                    case WM_RBUTTONDOWN:
                        end = m_popup->OnRButtonDown();
                        break;
                    case WM_KEYDOWN:
                        end = m_popup->OnKeyDown(static_cast<UINT>(msg.wParam));
                        break;
                    // The press went to the model, so its release is kept from the focused window
                    // too.
                    case WM_KEYUP:
                        break;
                    default:
                        ::DispatchMessageA(&msg);
                        break;
                }
                RedrawCells();
                // ok is taken before the capture is released; the release makes the loop condition
                // false.
                if (end) {
                    ok = m_popup->Ok();
                    ::ReleaseCapture();
                }
            }
        }
        if (!::IsWindow(popup)) ok = FALSE;
        if (::GetCapture() == popup) ::ReleaseCapture();
        if (m_hToolTip) ::DestroyWindow(m_hToolTip);
        m_hToolTip = nullptr;
        const int hot = m_popup->Hot();
        const COLORREF picked = m_popup->Picked();
        m_wndPopup.DestroyWindow();

        if (ok) {
            // The custom row is not a colour itself: it opens the system dialog, and a cancel
            // there counts as a cancel of the whole popup.
            if (hot == PICK_CUSTOM) {
                CHOOSECOLORA cc = {};
                cc.lStructSize = sizeof cc;
                cc.hwndOwner = m_hWnd ? m_hWnd : ::GetActiveWindow();
                // The default goes along because m_clrCurrent may be kColourAutomatic, which is
                // not a paintable colour.
                cc.rgbResult = SystemDialogStartColour(m_clrCurrent, m_clrDefault);
                cc.lpCustColors = g_customColours;
                cc.Flags = CC_FULLOPEN | CC_ANYCOLOR | CC_ENABLEHOOK | CC_RGBINIT;
                cc.lpfnHook = &ColourDialogHook;
                // The dialog runs its own message loop, in which the picker may be destroyed. In
                // that case no member may be touched afterwards, and the destructor has already
                // freed the font and palette.
                CLifeToken alive = m_life.Token();
                BOOL chosen = AfxChooseColor(&cc);
                if (!alive) return FALSE;
                if (chosen)
                    m_clrCurrent = cc.rgbResult;
                else
                    ok = FALSE;
            } else {
                m_clrCurrent = picked;
            }
        }
        m_popup.reset();
    }
    ::DeleteObject(m_hFont);
    // Nulled so that the destructor does not delete the handle a second time.
    m_hFont = nullptr;
    ::DeleteObject(m_hPalette);
    m_hPalette = nullptr;
    ::UnregisterClassA(kPopupClass, AfxGetInstanceHandle());
    return ok;
}

// Paints just the cells whose look the model reports as changed, straight to the window instead of
// through WM_PAINT. The list can contain PICK_NONE, which stands for no cell and is skipped.
void CColorPicker::RedrawCells() {
    if (!m_popup || !m_wndPopup.m_hWnd) return;
    std::vector<int> cells = m_popup->TakeRedraws();
    if (cells.empty()) return;
    HDC dc = ::GetDC(m_wndPopup.m_hWnd);
    for (int cell : cells)
        if (cell != PICK_NONE) DrawCell(dc, cell);
    ::ReleaseDC(m_wndPopup.m_hWnd, dc);
}

// Paints one cell from the outside in, each fill covering the middle of the one before. A cell
// that is both hot and picked is drawn as hot.
void CColorPicker::DrawCell(HDC dc, int cell) {
    PickerRect pr = cell == PICK_AUTOMATIC ? m_layout.automatic
                    : cell == PICK_CUSTOM  ? m_layout.custom
                                           : PickerCellRect(m_layout, cell);
    RECT r = {pr.left, pr.top, pr.right, pr.bottom};
    // A row without height has nothing to paint.
    if (r.bottom <= r.top) return;
    const bool text = cell == PICK_AUTOMATIC || cell == PICK_CUSTOM;
    // These keep the content in place whether or not a frame is drawn. A swatch is inset by 1 + 1
    // = 2 when framed and 2 + 0 = 2 when not; a text row by 2 + 1 + 2 = 5 and 3 + 2 = 5.
    const int margin = text ? 3 : 2, border = text ? 2 : 0;
    COLORREF back = m_clrMenu, ink = m_clrMenuText;
    bool framed = false;
    if (m_popup && cell == m_popup->Hot()) {
        back = m_clrHotBack;
        ink = m_clrHighlightText;
        framed = true;
    } else if (m_popup && cell == m_popup->PickedCell()) {
        back = m_clrPickedBack;
        framed = true;
    }
    auto fill = [dc](const RECT& rc, COLORREF c) {
        HBRUSH b = ::CreateSolidBrush(c);
        ::FillRect(dc, &rc, b);
        ::DeleteObject(b);
    };
    HPALETTE oldPalette = nullptr;
    // Only a palette device needs this, and only for swatches; text rows use system colours.
    if (!text && m_hPalette && (::GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE)) {
        oldPalette = ::SelectPalette(dc, m_hPalette, FALSE);
        ::RealizePalette(dc);
    }
    if (framed) {
        if (border > 0) {
            fill(r, m_clrMenu);
            ::InflateRect(&r, -border, -border);
        }
        fill(r, m_clrHighlight);
        ::InflateRect(&r, -1, -1);
        fill(r, back);
        ::InflateRect(&r, -(margin - 1), -(margin - 1));
    } else {
        // Filling the full rectangle also wipes the frame of a cell that has stopped being hot or
        // picked.
        fill(r, m_clrMenu);
        ::InflateRect(&r, -(margin + border), -(margin + border));
    }
    if (text) {
        const std::string& s = cell == PICK_AUTOMATIC ? m_pszAutomatic : m_pszCustom;
        HGDIOBJ oldFont = ::SelectObject(dc, m_hFont);
        int oldMode = ::SetBkMode(dc, TRANSPARENT);
        COLORREF oldInk = ::SetTextColor(dc, ink);
        ::DrawTextA(dc, s.c_str(), static_cast<int>(s.size()), &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
        ::SetTextColor(dc, oldInk);
        ::SetBkMode(dc, oldMode);
        ::SelectObject(dc, oldFont);
    } else {
        fill(r, ::GetSysColor(COLOR_BTNSHADOW));
        ::InflateRect(&r, -1, -1);
        fill(r, kPickerColours[cell].colour);
    }
    // Puts the old palette back, so that m_hPalette is not selected in a DC when ShowPopup deletes
    // it.
    if (oldPalette) ::SelectPalette(dc, oldPalette, FALSE);
}

LRESULT CColorPicker::OnPopupPaint(UINT, WPARAM, LPARAM, BOOL&) {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_wndPopup.m_hWnd, &ps);
    RECT client;
    ::GetClientRect(m_wndPopup.m_hWnd, &client);
    ::DrawEdge(dc, &client, EDGE_RAISED, BF_RECT);
    if (!m_pszAutomatic.empty()) DrawCell(dc, PICK_AUTOMATIC);
    for (int i = 0; i < PICK_COLOURS; ++i) DrawCell(dc, i);
    if (!m_pszCustom.empty()) DrawCell(dc, PICK_CUSTOM);
    ::EndPaint(m_wndPopup.m_hWnd, &ps);
    return 0;
}

LRESULT CColorPicker::OnQueryNewPalette(UINT message, WPARAM wParam, LPARAM lParam, BOOL&) {
    Invalidate(FALSE);
    return DefWindowProc(message, wParam, lParam);
}

LRESULT CColorPicker::OnPaletteChanged(UINT message, WPARAM wParam, LPARAM lParam, BOOL&) {
    LRESULT r = DefWindowProc(message, wParam, lParam);
    // wParam names the window that changed the palette; reacting to its own change could make the
    // button repaint again and again.
    if (reinterpret_cast<HWND>(wParam) != m_hWnd) Invalidate(FALSE);
    return r;
}

// Paints the button from its right end inwards: arrow, separator, then the colour swatch. r
// shrinks at each step, so the order matters.
LRESULT CColorPicker::OnDrawItem(UINT, WPARAM, LPARAM lParam, BOOL&) {
    const DRAWITEMSTRUCT* d = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    HDC dc = d->hDC;
    RECT r = d->rcItem;
    // DFCS_ADJUSTRECT makes DrawFrameControl reduce r to the area inside the frame, which the rest
    // relies on.
    UINT state = DFCS_BUTTONPUSH | DFCS_ADJUSTRECT;
    if (d->itemState & ODS_SELECTED) state |= DFCS_PUSHED;
    if (d->itemState & ODS_DISABLED) state |= DFCS_INACTIVE;
    ::DrawFrameControl(dc, &r, DFC_BUTTON, state);
    // m_bPopupActive keeps the content shifted as if pressed while the popup is open, after the
    // mouse button is up.
    if ((d->itemState & ODS_SELECTED) || m_bPopupActive) ::OffsetRect(&r, 1, 1);
    if ((d->itemState & ODS_FOCUS) || m_bPopupActive) {
        RECT focus = r;
        focus.right -= 1;
        ::DrawFocusRect(dc, &focus);
    }
    const int edgeX = ::GetSystemMetrics(SM_CXEDGE), edgeY = ::GetSystemMetrics(SM_CYEDGE);
    ::InflateRect(&r, -edgeX, -edgeY);
    // With edgeX = 2 and r.right = 80, x is 79 and the arrow spans 75 to 79. The separator then
    // falls at 79 - 4 - 1 = 74 and the swatch ends at 74 - 5 = 69.
    const int x = r.right - edgeX / 2, y = (r.top + r.bottom) / 2;
    const COLORREF arrow = (d->itemState & ODS_DISABLED) ? ::GetSysColor(COLOR_GRAYTEXT) : RGB(0, 0, 0);
    POINT tri[3] = {{x - 4, y - 1}, {x, y - 1}, {x - 2, y + 1}};
    HPEN pen = ::CreatePen(PS_SOLID, 1, arrow);
    HBRUSH brush = ::CreateSolidBrush(arrow);
    HGDIOBJ oldPen = ::SelectObject(dc, pen), oldBrush = ::SelectObject(dc, brush);
    int oldFill = ::SetPolyFillMode(dc, WINDING);
    ::Polygon(dc, tri, 3);
    ::SetPolyFillMode(dc, oldFill);
    ::SelectObject(dc, oldPen);
    ::SelectObject(dc, oldBrush);
    ::DeleteObject(pen);
    ::DeleteObject(brush);
    r.right = x - 4 - edgeX / 2;
    ::DrawEdge(dc, &r, EDGE_ETCHED, BF_RIGHT);
    r.right -= 2 * edgeX + 1;
    // A disabled button shows no swatch, just the greyed arrow.
    if (!(d->itemState & ODS_DISABLED)) {
        HBRUSH swatch = ::CreateSolidBrush(m_clrCurrent == kColourAutomatic ? m_clrDefault : m_clrCurrent);
        ::FillRect(dc, &r, swatch);
        ::DeleteObject(swatch);
        ::FrameRect(dc, &r, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    }
    return TRUE;
}
