// Differential fuzzing of the shot simulation: any layout, velocity and spin
// must run without undefined behaviour and give bit for bit the oracle's shot.
#include "ShotOracle.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>

namespace {

struct Reader {
    const uint8_t* p;
    size_t n;
    template <class T>
    T Get() {
        T v{};
        size_t k = n < sizeof(T) ? n : sizeof(T);
        std::memcpy(&v, p, k);
        p += k;
        n -= k;
        return v;
    }
};

struct Table {
    std::unique_ptr<CBall[]> balls{new CBall[16]};
    std::unique_ptr<CGameTable> t{new CGameTable(balls.get())};
};

bool Same(const CGameTable& a, const CGameTable& b) {
    if (std::memcmp(a.m_frames.get(), b.m_frames.get(), sizeof(ShotFrame) * kMaxFrames) != 0)
        return false;
    if (a.m_frameCount != b.m_frameCount || a.m_shotResult.firstTouched != b.m_shotResult.firstTouched ||
        a.m_shotResult.railCount != b.m_shotResult.railCount ||
        a.m_shotEvents.GetCount() != b.m_shotEvents.GetCount())
        return false;
    bool same = true;
    CFifoQueue<ShotSoundEvent> copy;
    b.m_shotEvents.ForEach([&](const ShotSoundEvent& e) { copy.Push(e); });
    a.m_shotEvents.ForEach([&](const ShotSoundEvent& e) {
        ShotSoundEvent o{};
        copy.Pop(&o);
        same = same && e == o;
    });
    return same;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Reader r{data, size};
    uint8_t mode = r.Get<uint8_t>();
    static Table fast, slow;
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
        for (CBall* b : {&fast.balls[i], &slow.balls[i]}) {
            b->m_x = (on & 3) == 3 ? kOffTableX : x;
            b->m_y = (on & 3) == 3 ? kOffTableX : y;
        }
    }
    float vx, vy, spin;
    if (mode & 0x80) {
        vx = r.Get<float>();
        vy = r.Get<float>();
        spin = r.Get<float>();
    } else {
        vx = r.Get<int16_t>() / 600.0f;
        vy = r.Get<int16_t>() / 600.0f;
        spin = r.Get<int8_t>() / 5.0f;
    }
    g_spin = spin;
    fast.t->m_shotResult.BeginShot();
    slow.t->m_shotResult.BeginShot();
    fast.t->SimulateShot(vx, vy);
    OracleSimulateShot(*slow.t, vx, vy);
    g_spin = 0.0f;
    if (!Same(*fast.t, *slow.t))
        __builtin_trap();
    return 0;
}
