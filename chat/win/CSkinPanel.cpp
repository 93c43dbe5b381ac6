/*
 * Gives a dialog control a ready-made background picture and copies it out whenever the control
 * paints. Subclassing and creation both end in ApplyStyle, so either way of getting a window gives
 * the same styles. RenderSkinPanel needs a window, because it takes the picture's size from the
 * client area. Until it has run, painting draws nothing.
 */
#include "CSkinPanel.h"

#include "SkinPanelLook.h"

BOOL CSkinPanel::SubclassWindow(HWND wnd) {
    if (!CWindowImpl::SubclassWindow(wnd)) return FALSE;
    ApplyStyle();
    return TRUE;
}

void CSkinPanel::ApplyStyle() {
    DWORD style = GetStyle(), exStyle = GetExStyle();
    if (SkinPanelStyle(style) != style) ::SetWindowLongA(m_hWnd, GWL_STYLE, static_cast<LONG>(SkinPanelStyle(style)));
    if (SkinPanelExStyle(exStyle) != exStyle)
        ::SetWindowLongA(m_hWnd, GWL_EXSTYLE, static_cast<LONG>(SkinPanelExStyle(exStyle)));
}

LRESULT CSkinPanel::OnCreate(UINT, WPARAM, LPARAM, BOOL& handled) {
    ApplyStyle();
    handled = FALSE;
    return 0;
}

void CSkinPanel::RenderSkinPanel(int radius, int depth, COLORREF lit, COLORREF shade, COLORREF fill, UINT tileId) {
    RECT client;
    GetClientRect(&client);
    CDib24 tile;
    tile.LoadResource(tileId);  // a missing tile leaves the plain fill
    RenderSkinPicture(client.right, client.bottom, &tile, radius, depth, lit, shade, fill, m_picture);
    // The bottom of the z-order keeps the panel behind the controls laid over it. SWP_FRAMECHANGED
    // makes Windows work out the frame again, which style changes made through SetWindowLong need.
    SetWindowPos(HWND_BOTTOM, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void CSkinPanel::Paint(HDC dc) {
    if (m_picture.IsEmpty() || !dc) return;
    ::SetStretchBltMode(dc, COLORONCOLOR);
    ::SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(m_picture.Width()), static_cast<DWORD>(m_picture.Height()), 0, 0,
                        0, static_cast<UINT>(m_picture.Height()), m_picture.Bits(),
                        reinterpret_cast<const BITMAPINFO*>(m_picture.Block()), DIB_RGB_COLORS);
}

LRESULT CSkinPanel::OnPaint(UINT, WPARAM wParam, LPARAM, BOOL&) {
    // WM_PRINTCLIENT shares this handler and brings its own DC in wParam, so BeginPaint is kept
    // for the WM_PAINT case.
    if (wParam) {
        Paint(reinterpret_cast<HDC>(wParam));
        return 0;
    }
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    Paint(dc);
    ::EndPaint(m_hWnd, &ps);
    return 0;
}
