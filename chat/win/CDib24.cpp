/*
 * Loads a bitmap and converts it to 24-bit pixels by letting GetDIBits write into the buffer's own
 * block. Create must succeed first, since it provides that block for the bitmap's size.
 */
#include "CDib24.h"

#include "Module.h"

#include <cstring>

BOOL CDib24::LoadResource(UINT id) {
    HBITMAP bitmap = static_cast<HBITMAP>(
        ::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!bitmap) return FALSE;
    BOOL ok = FromBitmap(bitmap);
    ::DeleteObject(bitmap);
    return ok;
}

BOOL CDib24::FromBitmap(HBITMAP bitmap) {
    BITMAP info = {};
    if (!bitmap || !::GetObjectA(bitmap, sizeof info, &info)) return FALSE;
    if (!Create(info.bmWidth, info.bmHeight)) return FALSE;
    HDC screen = ::GetWindowDC(nullptr);
    // The block starts with the header GetDIBits reads (and may complete).
    int lines = ::GetDIBits(screen, bitmap, 0, static_cast<UINT>(info.bmHeight), Bits(),
                            reinterpret_cast<BITMAPINFO*>(m_pBlock), DIB_RGB_COLORS);
    ::ReleaseDC(nullptr, screen);
    // GetDIBits may have changed the header in the block, so the saved one is put back.
    std::memcpy(m_pBlock, &m_header, sizeof m_header);
    return lines == info.bmHeight;
}
