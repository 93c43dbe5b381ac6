// The platform library's bitmaps: CImage loads a bitmap resource of a module
// and draws it with one colour transparent, or tiled over a rectangle.
#define HOLLEN_BUILD
#include "Hollen.h"

#include "CDC.h"

namespace {

// The bitmap selected into a memory DC compatible with `dc` for one draw.
class Source {
public:
    // Width and height stay 0 when GetObjectA fails, and m_dc is null when no memory DC could be
    // made; ok() catches both, so callers test it before drawing.
    Source(HDC dc, HBITMAP bitmap) : m_dc(CreateCompatibleDC(dc)) {
        if (m_dc) m_old = SelectObject(m_dc, bitmap);
        BITMAP bm = {};
        if (GetObjectA(bitmap, sizeof bm, &bm)) {
            m_width = bm.bmWidth;
            // Drawing needs a positive height, so a negative one is turned round: -48 becomes 48.
            m_height = bm.bmHeight < 0 ? -bm.bmHeight : bm.bmHeight;
        }
    }
    ~Source() {
        if (!m_dc) return;
        // The DC's first bitmap goes back before the DC is deleted, because GDI does not delete a
        // bitmap that is still selected and CImage could not free it later.
        SelectObject(m_dc, m_old);
        DeleteDC(m_dc);
    }
    HDC dc() const { return m_dc; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    bool ok() const { return m_dc && m_width > 0 && m_height > 0; }

private:
    HDC m_dc;
    HGDIOBJ m_old = nullptr;
    int m_width = 0, m_height = 0;
};

}  // namespace

CImage::CImage() : m_bitmap(nullptr) {}

CImage::~CImage() {
    if (m_bitmap) DeleteObject(m_bitmap);
}

// Loads first and frees the old bitmap afterwards, so a failed load returns 0 and keeps the
// current picture.
int CImage::LoadBitmapA(unsigned id, HINSTANCE instance) {
    HBITMAP bitmap = static_cast<HBITMAP>(
        LoadImageA(instance, MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!bitmap) return 0;
    if (m_bitmap) DeleteObject(m_bitmap);
    m_bitmap = bitmap;
    return 1;
}

// The last four arguments are ignored: the whole bitmap is drawn at its own size.
void CImage::TransDraw(CDC* dc, COLORREF transparent, int x, int y, int, int, int, int) {
    if (!dc || !dc->GetSafeHdc() || !m_bitmap) return;
    Source src(dc->GetSafeHdc(), m_bitmap);
    if (!src.ok()) return;
    GdiTransparentBlt(dc->GetSafeHdc(), x, y, src.width(), src.height(), src.dc(), 0, 0, src.width(), src.height(),
                      transparent);
}

void CImage::TitleDrawImage(CDC* dc, int x, int y, int width, int height) {
    if (!dc || !dc->GetSafeHdc() || !m_bitmap || width <= 0 || height <= 0) return;
    Source src(dc->GetSafeHdc(), m_bitmap);
    if (!src.ok()) return;
    for (int ty = 0; ty < height; ty += src.height()) {
        // Cuts the last row to fit: for height 100 and a tile 48 high, rows start at 0, 48 and 96,
        // the last 4 high.
        int h = height - ty < src.height() ? height - ty : src.height();
        for (int tx = 0; tx < width; tx += src.width()) {
            int w = width - tx < src.width() ? width - tx : src.width();
            BitBlt(dc->GetSafeHdc(), x + tx, y + ty, w, h, src.dc(), 0, 0, SRCCOPY);
        }
    }
}
