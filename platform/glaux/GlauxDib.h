// Our stand-in for GLaux's DIB loader: a BMP file into an RGB image record.
#pragma once

#include <cstddef>

struct AUX_RGBImageRec {
    int sizeX, sizeY;
    unsigned char* data;  // sizeX * sizeY pixels of R, G, B; bottom row first; rows unpadded
};

// The image of a BMP file, or null when it cannot be read. The record and
// its pixel bytes are separate malloc blocks: free(data), then free(record).
AUX_RGBImageRec* auxDIBImageLoadA(const char* path);

// The same from a file's bytes: uncompressed 1-, 4-, 8-, 24- and 32-bit images
// with an info header of 40 bytes or more, bottom-up or top-down, each side
// 1 .. 8192 pixels; null for anything else or for data that ends too soon.
AUX_RGBImageRec* auxDecodeDIB(const unsigned char* bytes, size_t size);
