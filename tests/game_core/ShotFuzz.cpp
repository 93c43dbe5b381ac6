// Differential fuzzing of the shot simulation: any layout, velocity and spin
// must run without undefined behaviour and give bit for bit the tests' own
// reference of the model.
#include "FuzzReader.h"
#include "ShotCases.h"
#include "ShotReference.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

struct Table {
    std::unique_ptr<CBall[]> balls{new CBall[16]};
    std::unique_ptr<CGameTable> t{new CGameTable(balls.get())};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzReader r{data, size};
    uint8_t mode = r.Get<uint8_t>();
    static Table fast;
    ShotCase c;
    for (int i = 0; i < 16; ++i) {
        uint8_t on = r.Get<uint8_t>();
        float x, y;
        if (mode & 0x40) {
            x = r.Get<float>();
            y = r.Get<float>();
        } else {
            // Inside the playing area, in ball radii, mostly.
            x = r.Get<int16_t>() / 900.0f;
            y = r.Get<int16_t>() / 1800.0f;
        }
        c.x[i] = (on & 3) == 3 ? kOffTableX : x;
        c.y[i] = (on & 3) == 3 ? kOffTableX : y;
    }
    if (mode & 0x80) {
        c.vx = r.Get<float>();
        c.vy = r.Get<float>();
        c.spin = r.Get<float>();
    } else {
        c.vx = r.Get<int16_t>() / 600.0f;
        c.vy = r.Get<int16_t>() / 600.0f;
        c.spin = r.Get<int8_t>() / 5.0f;
    }
    // The cue-tip control only ever makes a number.
    if (std::isnan(c.spin))
        return 0;
    PrepareShot(*fast.t, c);
    fast.t->SimulateShot(c.vx, c.vy);
    g_spin = 0.0f;
    if (!ShotDifference(*fast.t, ReferenceShot(c)).empty())
        __builtin_trap();
    return 0;
}
