// One 24-bit picture in memory in the layout of a device-independent bitmap:
// one block holding a 40-byte header and the pixel rows, bottom row first
// (row 0 is the bottom line on screen), rows padded to 4 bytes, pixels
// blue, green, red. Colours given and read are 0x00BBGGRR. Every write is
// clipped to the picture.
#pragma once

#include "WinTypes.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
// The header's layout is the system's BITMAPINFOHEADER.
struct DibHeader {
    uint32_t biSize;
    int32_t biWidth;
    int32_t biHeight;
    uint16_t biPlanes;
    uint16_t biBitCount;
    uint32_t biCompression;
    uint32_t biSizeImage;
    int32_t biXPelsPerMeter;
    int32_t biYPelsPerMeter;
    uint32_t biClrUsed;
    uint32_t biClrImportant;
};
#pragma pack(pop)
static_assert(sizeof(DibHeader) == 40, "DibHeader is a BITMAPINFOHEADER");

class CDib24Buffer {
public:
    CDib24Buffer() = default;
    ~CDib24Buffer() { Free(); }
    CDib24Buffer(const CDib24Buffer&) = delete;
    CDib24Buffer& operator=(const CDib24Buffer&) = delete;
    CDib24Buffer(CDib24Buffer&& other) noexcept { *this = static_cast<CDib24Buffer&&>(other); }
    CDib24Buffer& operator=(CDib24Buffer&& other) noexcept;

    // A picture of width x height with unset pixels; false (and empty) when
    // the size is not positive or memory is short.
    bool Create(int width, int height);
    void Free();
    bool IsEmpty() const { return m_pBlock == nullptr; }

    int Width() const { return m_header.biWidth; }
    int Height() const { return m_header.biHeight; }
    uint32_t Stride() const { return m_stride; }
    // The block (header, then rows), as SetDIBitsToDevice takes it; null when empty.
    const BYTE* Block() const { return m_pBlock; }
    const BYTE* Bits() const;
    BYTE* Bits();
    const DibHeader& Header() const { return m_header; }

    // Bytes per row for a width: rows padded to 4 bytes.
    static uint32_t StrideFor(int width) { return ((static_cast<uint32_t>(width) * 24 + 31) / 32) * 4; }

    COLORREF GetPixel(int x, int y) const;  // 0 outside
    void SetPixel(int x, int y, COLORREF colour);
    // Pixels x0 .. x1 - 1 of row y; columns y0 .. y1 - 1 of column x.
    void FillRow(int x0, int x1, int y, COLORREF colour);
    void FillColumn(int x, int y0, int y1, COLORREF colour);
    void Fill(COLORREF colour);
    // src with its row k on row y + k, its column 0 at column x.
    void Blit(const CDib24Buffer& src, int x, int y);
    // A byte copy into target; false (target empty) when memory is short.
    bool CopyTo(CDib24Buffer& target) const;
    // 3x3 kernel k[0..8] run column by column (k0..k2 on column x - 1, rows
    // y - 1 .. y + 1); the outermost rows and columns keep their values.
    // False (picture unchanged) when memory is short.
    bool ConvolveDib3x3(const float kernel[9]);

    // Takes rows read by the system into Bits(); height rows of Stride() bytes.
    void SetHeaderFor(int width, int height);

protected:
    BYTE* m_pBlock = nullptr;
    DibHeader m_header = {};
    uint32_t m_stride = 0;
    uint32_t m_bytesPerPixel = 3;
    uint16_t m_colourCount = 0;

private:
    size_t PixelOffset(int x, int y) const;
    size_t BlockSize() const;
};
