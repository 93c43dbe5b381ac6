// The near-pair screen under any positions and moves: after every move no
// pair that touches may be missing from it.
#include "FuzzReader.h"
#include "NearPairsCheck.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// Bit 0 of `mode`: raw floats (any value at all); otherwise a fine grid
// around the table, where touching pairs are easy to reach.
BallPosition Read(FuzzReader& r, uint8_t mode) {
    if (mode & 1) {
        float x = r.Get<float>();
        float y = r.Get<float>();
        return BallPosition{x, y, 0.0f};
    }
    float x = r.Get<int16_t>() / 2048.0f;
    float y = r.Get<int16_t>() / 2048.0f;
    return BallPosition{x, y, 0.0f};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzReader r{data, size};
    const uint8_t mode = r.Get<uint8_t>();
    uint32_t on = r.Get<uint16_t>();
    BallPosition pos[kBallCount];
    for (BallPosition& p : pos)
        p = Read(r, mode);
    CNearPairs screen;
    screen.Reset(pos, on);
    if (!EveryTouchIsNear(pos, on, screen))
        __builtin_trap();
    for (int move = 0; move < 256 && r.n > 0; ++move) {
        const uint32_t moved = r.Get<uint16_t>();
        for (int i = 0; i < kBallCount; ++i)
            if (moved >> i & 1u)
                pos[i] = Read(r, mode);
        // Balls leave the table, never come back.
        on &= ~static_cast<uint32_t>(r.Get<uint8_t>() == 0xFF ? moved : 0u);
        screen.Follow(pos, on, moved);
        if (!EveryTouchIsNear(pos, on, screen))
            __builtin_trap();
    }
    return 0;
}
