/*
 * Draws the numbered picture files into a cached bitmap and lets the user click one. Creating the
 * window builds the cache, the picture count and the tooltips in a single pass; painting then only
 * copies the cache. Mouse moves redraw single cells straight on the window, and a click reports
 * the index to the parent before it touches the optional target edit. A click or a loss of focus
 * only hides the window, so the grid can be shown again without being rebuilt, while WM_CLOSE
 * destroys it.
 */
#include "CPicturePicker.h"

#include "ChatGlobals.h"
#include "ChatIds.h"
#include "DrawBitmap.h"

#include <objbase.h>
#include <ocidl.h>
#include <olectl.h>

#include <cstdio>
#include <vector>

CPicturePicker::CPicturePicker() : CDialogImpl(IDD_PICTURE_PICKER) { m_records.InitHashTable(71, TRUE); }

CPicturePicker::~CPicturePicker() {
    if (m_hCache) ::DeleteObject(m_hCache);
    if (m_hWnd) ::DestroyWindow(m_hWnd);
}

void CPicturePicker::DestroyPickerWindow() {
    if (m_hWnd) ::DestroyWindow(m_hWnd);
}

void CPicturePicker::PlaceBy(HWND button) {
    if (!m_hWnd) return;
    RECT r;
    ::GetWindowRect(button, &r);
    // The box depends on the number of pictures as well as on the button, so the window must have
    // been created, and its pictures counted, before it is placed.
    const PickerBox place = PicturePickerPlace({r.left, r.top, r.right, r.bottom}, m_nCount,
                                               ::GetSystemMetrics(SM_CXMAXIMIZED), ::GetSystemMetrics(SM_CYMAXIMIZED));
    MoveWindow(place.left, place.top, place.right - place.left, place.bottom - place.top, TRUE);
}

void CPicturePicker::DrawBackground(HDC dc, int x, int y, int w, int h) {
    DrawResourceBitmap(dc, x, y, w, h, IDB_PICKER_BACK, 0, 0, 20, 20);
}

// The file is read whole into movable global memory, wrapped in a stream and decoded by
// OleLoadPicture. The result says only whether the file could be opened, since OnInitDialog uses
// it to find the end of the numbered files.
bool CPicturePicker::DrawPicture(HDC dc, int index, bool building) {
    FILE* f = std::fopen(PictureFilePath(index).c_str(), "rb");
    if (!f) return false;
    std::fseek(f, 0, SEEK_END);
    long size = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    // An empty file, or one whose size cannot be told, gets no memory. It then has no stream and
    // counts as a picture with an empty cell.
    HGLOBAL memory = size > 0 ? ::GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(size)) : nullptr;
    IStream* stream = nullptr;
    if (memory) {
        void* bytes = ::GlobalLock(memory);
        size_t read = bytes ? std::fread(bytes, 1, static_cast<size_t>(size), f) : 0;
        ::GlobalUnlock(memory);
        // With TRUE the stream owns the memory and frees it on its last Release. Only when the
        // read falls short or no stream is made must it be freed here.
        if (read != static_cast<size_t>(size) || FAILED(::CreateStreamOnHGlobal(memory, TRUE, &stream))) {
            ::GlobalFree(memory);
            stream = nullptr;
        }
    }
    std::fclose(f);
    if (!stream) return true;  // the file is there: its cell stays empty

    IPicture* picture = nullptr;
    if (SUCCEEDED(::OleLoadPicture(stream, 0, FALSE, IID_IPicture, reinterpret_cast<void**>(&picture))) && picture) {
        OLE_XSIZE_HIMETRIC width = 0;
        OLE_YSIZE_HIMETRIC height = 0;
        picture->get_Width(&width);
        picture->get_Height(&height);
        const int w = PictureDrawnSize(width), h = PictureDrawnSize(height);
        const PictureCell cell = PictureCellAt(index);
        // Picture sizes are in HIMETRIC with the y axis pointing up, so the source starts at
        // height and runs by -height. Otherwise the picture would come out upside down.
        picture->Render(dc, cell.pictureX, cell.pictureY, w, h, 0, height, width, -height, nullptr);
        PictureRecord record;
        // Records and tooltips belong to the first pass only; redrawing a cell passes false so
        // that they are not added again.
        if (building && ReadPictureRecord(index, &record)) {
            m_records.AddTail(record.command, record);
            RECT r = {cell.pictureX, cell.pictureY, cell.pictureX + w, cell.pictureY + h};
            // Tool ids start at 101: picture 0 gets 101 and picture 9 gets 110. The tool's area is
            // the drawn picture, not its whole cell.
            m_tooltip.AddTool(m_hWnd, static_cast<UINT>(index + 1 + 100), record.tip, &r);
        }
        picture->Release();
    }
    stream->Release();
    return true;
}

// The frame is loaded from its file on each call and freed again. Without the file nothing is
// drawn and the hovered cell just has no frame.
void CPicturePicker::DrawFrame(HDC dc, int index) {
    HBITMAP frame = static_cast<HBITMAP>(::LoadImageA(nullptr, FrameFilePath().c_str(), IMAGE_BITMAP, 0, 0,
                                                      LR_LOADFROMFILE | LR_CREATEDIBSECTION | LR_DEFAULTSIZE | LR_VGACOLOR));
    if (!frame) return;
    const PictureCell cell = PictureCellAt(index);
    HDC mem = ::CreateCompatibleDC(dc);
    HGDIOBJ old = ::SelectObject(mem, frame);
    ::BitBlt(dc, cell.frameX, cell.frameY, 26, 26, mem, 0, 0, SRCCOPY);
    ::SelectObject(mem, old);
    ::DeleteDC(mem);
    ::DeleteObject(frame);
}

LRESULT CPicturePicker::OnInitDialog(UINT, WPARAM, LPARAM, BOOL&) {
    m_tooltip.Create(m_hWnd, 0, nullptr);
    HDC dc = ::GetDC(m_hWnd);
    if (m_hCache) ::DeleteObject(m_hCache);  // a window made again builds its grid again
    m_hCache = ::CreateCompatibleBitmap(dc, PICTURE_CACHE_WIDTH, PICTURE_CACHE_HEIGHT);
    // The cache has to be selected into this context before anything is drawn, as a new memory
    // context holds only a 1 x 1 bitmap.
    HDC mem = ::CreateCompatibleDC(dc);
    ::SetMapMode(mem, ::GetMapMode(dc));
    HGDIOBJ old = ::SelectObject(mem, m_hCache);
    DrawBackground(mem, 0, 0, PICTURE_CACHE_WIDTH, PICTURE_CACHE_HEIGHT);
    if (m_nHot >= m_nCount) m_nHot = 0;
    // Counting stops at the first index whose file cannot be opened: with files 0, 1 and 3 the
    // count is 2 and file 3 is not reached.
    int n = 0;
    while (n < PICTURE_MAX && DrawPicture(mem, n, true)) ++n;
    m_nCount = n;
    if (m_nHot >= 0 && m_nHot < m_nCount) {
        // The frame goes first and the picture over it; in the other order the 26 x 26 copy could
        // cover the picture.
        DrawFrame(mem, m_nHot);
        DrawPicture(mem, m_nHot, false);
    }
    // The window is fitted to its pictures once. While none have been found the request stays
    // pending for the next time the window is made.
    if (m_bFitPending && m_nCount > 0) {
        RECT r;
        GetWindowRect(&r);
        int w = 0, h = 0;
        PictureFittedSize(m_nCount, &w, &h);
        MoveWindow(r.left, r.top, w, h, TRUE);
        m_bFitPending = FALSE;
    }
    ::BitBlt(dc, 0, 0, PICTURE_CACHE_WIDTH, PICTURE_CACHE_HEIGHT, mem, 0, 0, SRCCOPY);
    ::SelectObject(mem, old);
    ::DeleteDC(mem);
    ::ReleaseDC(m_hWnd, dc);
    m_tooltip.Activate(TRUE);
    return 1;
}

LRESULT CPicturePicker::OnPaint(UINT, WPARAM, LPARAM, BOOL&) {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    if (m_hCache) {
        HDC mem = ::CreateCompatibleDC(dc);
        HGDIOBJ old = ::SelectObject(mem, m_hCache);
        ::BitBlt(dc, 0, 0, PICTURE_CACHE_WIDTH, PICTURE_CACHE_HEIGHT, mem, 0, 0, SRCCOPY);
        ::SelectObject(mem, old);
        ::DeleteDC(mem);
    }
    ::EndPaint(m_hWnd, &ps);
    return 0;
}

// Paints on the window only and leaves the cache alone, so a later WM_PAINT brings back the cached
// look. The background wipes the old frame first.
void CPicturePicker::RedrawCell(int index, bool hot) {
    HDC dc = ::GetDC(m_hWnd);
    const PictureCell cell = PictureCellAt(index);
    DrawBackground(dc, cell.x, cell.y, PICTURE_CELL, PICTURE_CELL);
    if (hot) DrawFrame(dc, index);
    DrawPicture(dc, index, false);
    ::ReleaseDC(m_hWnd, dc);
}

LRESULT CPicturePicker::OnMouseMove(UINT, WPARAM, LPARAM lParam, BOOL&) {
    // The coordinates are signed 16-bit values; the casts keep a position left of or above the
    // client area negative instead of turning -1 into 65535.
    const int i = PictureHit(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)), m_nCount);
    // Moving off the pictures leaves the last one framed, since only another picture replaces it.
    if (i >= 0 && i != m_nHot) {
        const int old = m_nHot;
        m_nHot = i;
        RedrawCell(i, true);
        if (old >= 0) RedrawCell(old, false);
    }
    return 0;
}

LRESULT CPicturePicker::OnLButtonDown(UINT, WPARAM, LPARAM lParam, BOOL&) {
    const int i = PictureHit(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)), m_nCount);
    if (i >= 0) {
        // The parent's handler may bring this object to its end. The token is a local, so it can
        // still be asked afterwards, before any member is read.
        CLifeToken alive = m_life.Token();
        ::SendMessageA(::GetParent(m_hWnd), WM_PICTURE_CHOSEN, static_cast<WPARAM>(i), 0);
        if (!alive) return 0;
        if (m_hTargetEdit && ::IsWindow(m_hTargetEdit)) {
            // One more than the longest text, for the terminating zero.
            std::vector<char> text(PICTURE_TEXT_MAX + 1, '\0');
            ::GetWindowTextA(m_hTargetEdit, text.data(), static_cast<int>(text.size()));
            ::SetWindowTextA(m_hTargetEdit, AppendPictureCodeCut(text.data(), i).c_str());
            ::SetFocus(m_hTargetEdit);
        }
    }
    // The parent's handler or the focus change may have destroyed the window while the object
    // lives on, so the handle is checked again before hiding.
    if (!m_hWnd) return 0;
    m_nHot = -1;
    ShowWindow(SW_HIDE);
    return 0;
}

LRESULT CPicturePicker::OnKillFocus(UINT, WPARAM, LPARAM, BOOL&) {
    m_nHot = -1;
    ShowWindow(SW_HIDE);
    return 0;
}

LRESULT CPicturePicker::OnClose(UINT, WPARAM, LPARAM, BOOL&) {
    DestroyWindow();
    return 0;
}
