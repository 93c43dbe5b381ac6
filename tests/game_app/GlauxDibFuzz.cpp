// Any bytes as a BMP file for the GLaux stand-in.
#include "GlauxDib.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    AUX_RGBImageRec* image = auxDecodeDIB(data, size);
    if (image) {
        unsigned sum = 0;
        size_t n = static_cast<size_t>(image->sizeX) * static_cast<size_t>(image->sizeY) * 3;
        for (size_t i = 0; i < n; ++i) sum += image->data[i];  // every byte written and in the block
        if (sum == 0xFFFFFFFFu) std::abort();  // keeps the reads
        std::free(image->data);
        std::free(image);
    }
    return 0;
}
