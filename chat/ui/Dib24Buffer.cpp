/*
 * Holds the picture as one heap block and a second copy of its header in the object. Create fills
 * the member header first, sizes the block from it, then copies it to the front of the block. The
 * pixel methods clip against Width and Height, which come from the member header, and reach bytes
 * through Bits and PixelOffset. Free zeroes that header, so an empty picture measures 0 x 0.
 */
#include "Dib24Buffer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

void Store(BYTE* p, COLORREF c) {
    p[0] = GetBValue(c);
    p[1] = GetGValue(c);
    p[2] = GetRValue(c);
}

}  // namespace

void CDib24Buffer::SetHeaderFor(int width, int height) {
    // Only fields are set here and nothing is allocated. Width 5 gives (5 * 24 + 31) / 32 * 4 = 16
    // bytes a row: 15 of pixels and 1 of padding.
    m_stride = StrideFor(width);
    m_bytesPerPixel = 3;
    m_colourCount = 0;
    m_header = DibHeader{};
    m_header.biSize = sizeof(DibHeader);
    m_header.biWidth = width;
    m_header.biHeight = height;
    m_header.biPlanes = 1;
    m_header.biBitCount = 24;
    m_header.biCompression = 0;  // BI_RGB
    m_header.biSizeImage = m_stride * static_cast<uint32_t>(height);
}

// Reads the member header, so SetHeaderFor must have run before. A 5 x 2 picture takes 40 + 0 + 32
// = 72 bytes.
size_t CDib24Buffer::BlockSize() const {
    // The colour table is empty for 24 bits; it would take 3 bytes per entry
    // behind a 12-byte header, else 4.
    size_t table = m_colourCount * (m_header.biSize == 12 ? 3u : 4u);
    return m_header.biSize + table + m_header.biSizeImage;
}

bool CDib24Buffer::Create(int width, int height) {
    Free();
    // The upper limit keeps biSizeImage within 32 bits: 32767 x 32767 has a stride of 98304 and
    // 3221127168 bytes of rows.
    if (width <= 0 || height <= 0 || width > 32767 || height > 32767) return false;
    SetHeaderFor(width, height);
    m_pBlock = new (std::nothrow) BYTE[BlockSize()];
    if (!m_pBlock) {
        // Width and Height read this header, so it must not keep the size of a block that was
        // never obtained.
        m_header = DibHeader{};
        return false;
    }
    std::memcpy(m_pBlock, &m_header, sizeof m_header);
    return true;
}

CDib24Buffer& CDib24Buffer::operator=(CDib24Buffer&& other) noexcept {
    if (this == &other) return *this;
    // The move constructor also comes through here; its members already have their defaults, so
    // this frees nothing then.
    Free();
    m_pBlock = other.m_pBlock;
    m_header = other.m_header;
    m_stride = other.m_stride;
    m_bytesPerPixel = other.m_bytesPerPixel;
    m_colourCount = other.m_colourCount;
    // The block now belongs to this object. Without the null, the Free below would delete it under
    // its new owner.
    other.m_pBlock = nullptr;
    other.Free();
    return *this;
}

void CDib24Buffer::Free() {
    delete[] m_pBlock;
    m_pBlock = nullptr;
    m_header = DibHeader{};
    m_stride = 0;
}

const BYTE* CDib24Buffer::Bits() const {
    return m_pBlock ? m_pBlock + m_header.biSize + m_colourCount * (m_header.biSize == 12 ? 3u : 4u) : nullptr;
}

BYTE* CDib24Buffer::Bits() { return const_cast<BYTE*>(static_cast<const CDib24Buffer*>(this)->Bits()); }

// Does no range check, so callers clip first. The product is formed in size_t because large
// pictures exceed the range of int.
size_t CDib24Buffer::PixelOffset(int x, int y) const {
    return static_cast<size_t>(y) * m_stride + static_cast<size_t>(x) * 3;
}

COLORREF CDib24Buffer::GetPixel(int x, int y) const {
    if (!m_pBlock || x < 0 || y < 0 || x >= Width() || y >= Height()) return 0;
    const BYTE* p = Bits() + PixelOffset(x, y);
    return RGB(p[2], p[1], p[0]);
}

void CDib24Buffer::SetPixel(int x, int y, COLORREF colour) {
    if (!m_pBlock || x < 0 || y < 0 || x >= Width() || y >= Height()) return;
    Store(Bits() + PixelOffset(x, y), colour);
}

void CDib24Buffer::FillRow(int x0, int x1, int y, COLORREF colour) {
    if (!m_pBlock || y < 0 || y >= Height()) return;
    // A range that is reversed or wholly outside ends with x0 >= x1, and the loop then writes
    // nothing.
    x0 = std::max(x0, 0);
    x1 = std::min(x1, Width());
    BYTE* row = Bits() + static_cast<size_t>(y) * m_stride;
    for (int x = x0; x < x1; ++x) Store(row + static_cast<size_t>(x) * 3, colour);
}

void CDib24Buffer::FillColumn(int x, int y0, int y1, COLORREF colour) {
    if (!m_pBlock || x < 0 || x >= Width()) return;
    y0 = std::max(y0, 0);
    y1 = std::min(y1, Height());
    for (int y = y0; y < y1; ++y) Store(Bits() + PixelOffset(x, y), colour);
}

void CDib24Buffer::Fill(COLORREF colour) {
    for (int y = 0; y < Height(); ++y) FillRow(0, Width(), y, colour);
}

void CDib24Buffer::Blit(const CDib24Buffer& src, int x, int y) {
    if (!m_pBlock || src.IsEmpty()) return;
    // Source columns and rows that land inside this picture.
    int sx0 = std::max(0, -x), sy0 = std::max(0, -y);
    // With x = -2, a source 10 wide and a target 5 wide, sx0 is 2 and sx1 is min(10, 7) = 7, so
    // source columns 2 to 6 land on columns 0 to 4.
    int sx1 = std::min(src.Width(), Width() - x), sy1 = std::min(src.Height(), Height() - y);
    if (sx1 <= sx0 || sy1 <= sy0) return;
    size_t bytes = static_cast<size_t>(sx1 - sx0) * 3;
    for (int k = sy0; k < sy1; ++k)
        std::memcpy(Bits() + PixelOffset(x + sx0, y + k), src.Bits() + src.PixelOffset(sx0, k), bytes);
}

bool CDib24Buffer::CopyTo(CDib24Buffer& target) const {
    // Without this test, Free on the target would destroy the source.
    if (&target == this) return true;
    target.Free();
    // Copying an empty picture succeeds and leaves the target empty.
    if (!m_pBlock) return true;
    size_t size = BlockSize();
    target.m_pBlock = new (std::nothrow) BYTE[size];
    if (!target.m_pBlock) return false;
    std::memcpy(target.m_pBlock, m_pBlock, size);
    target.m_header = m_header;
    target.m_stride = m_stride;
    target.m_bytesPerPixel = m_bytesPerPixel;
    target.m_colourCount = m_colourCount;
    return true;
}

bool CDib24Buffer::ConvolveDib3x3(const float kernel[9]) {
    if (!m_pBlock) return false;
    size_t size = BlockSize();
    BYTE* out = new (std::nothrow) BYTE[size];
    if (!out) return false;
    // The full copy supplies the header and the border pixels the loops skip. Results go into it
    // while sums read the old block, so no sum sees an already filtered neighbour. Pictures under
    // 3 pixels wide or high come out unchanged.
    std::memcpy(out, m_pBlock, size);
    const BYTE* in = Bits();
    BYTE* outBits = out + (Bits() - m_pBlock);
    const int w = Width(), h = Height();
    for (int y = 1; y + 1 < h; ++y) {
        for (int x = 1; x + 1 < w; ++x) {
            for (int c = 0; c < 3; ++c) {
                double sum = 0.0;
                int k = 0;
                for (int dx = -1; dx <= 1; ++dx)
                    for (int dy = -1; dy <= 1; ++dy)
                        sum += static_cast<double>(kernel[k++]) * in[PixelOffset(x + dx, y + dy) + c];
                // The fraction is dropped before clamping: 254.7 gives 254, -0.5 gives 0 and 300.2
                // ends as 255.
                int v = static_cast<int>(sum);  // toward zero
                outBits[PixelOffset(x, y) + c] = static_cast<BYTE>(std::min(255, std::max(0, v)));
            }
        }
    }
    // The old block is given up only after the last read from it.
    delete[] m_pBlock;
    m_pBlock = out;
    return true;
}
