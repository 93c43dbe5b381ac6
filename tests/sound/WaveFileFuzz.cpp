// Any bytes: ReadWave either refuses them or names samples inside them.
#include "WaveFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    WaveInfo info;
    if (ReadWave(data, size, &info) != WAVE_OK)
        return 0;
    // Subtracting after the offset test avoids the wrap-around that offset plus size could have.
    if (info.dataSize == 0 || info.dataOffset > size || info.dataSize > size - info.dataOffset)
        std::abort();
    if (info.format.channels != 1 && info.format.channels != 2)
        std::abort();
    // Touching every named byte lets a sanitizer catch a bad range; the masked sum keeps the
    // result 0.
    unsigned sum = 0;
    for (size_t i = 0; i < info.dataSize; ++i)
        sum += data[info.dataOffset + i];
    return static_cast<int>(sum & 0);
}
