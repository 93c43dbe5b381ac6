// The game's own BMP reader: a 24-, 8- or 4-bit image into three float
// channels (red, green, blue in 0 .. 1), row 0 the bottom row.
#pragma once

#include "BoundedMatrix.h"

#include <cstddef>

enum BmpReadResult {
    BMP_READ_OK = 0,
    BMP_READ_NO_FILE,   // the file cannot be opened
    BMP_READ_NOT_BMP,   // it does not start with "BM"
    BMP_READ_REFUSED,   // a header or pixel data that cannot be decoded safely
};

// Largest width and height the reader takes.
const int kBmpMaxSide = 8192;

// Decodes a whole file image. The channels are sized to the image (a channel
// of the right bounds keeps its storage) and filled. Forms the reader does not
// decode (1 bit, compressed, other depths) are refused like malformed ones; a
// refused image leaves the channels as they were.
BmpReadResult DecodeBmpChannels(const unsigned char* data, size_t size, CBoundedMatrix& red, CBoundedMatrix& green,
                                CBoundedMatrix& blue);
// The same from a file.
BmpReadResult ReadBmpChannelsFile(const char* path, CBoundedMatrix& red, CBoundedMatrix& green,
                                  CBoundedMatrix& blue);
