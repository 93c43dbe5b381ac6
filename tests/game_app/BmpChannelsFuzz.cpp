// Any bytes as a BMP file for the game's channel reader.
#include "BmpChannels.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CBoundedMatrix r, g, b;
    if (DecodeBmpChannels(data, size, r, g, b) == BMP_READ_OK) {
        // Every element of the image is there and in range.
        for (int i = r.RowLo(); i <= r.RowHi(); ++i)
            for (int j = r.ColLo(); j <= r.ColHi(); ++j)
                if (r(i, j) < 0 || r(i, j) > 1 || g(i, j) < 0 || b(i, j) > 1) __builtin_trap();
        // A second read into the same channels reuses them.
        DecodeBmpChannels(data, size, r, g, b);
    }
    return 0;
}
