// Golden hashes of a fixed set of shots: the same values natively and in the
// Windows build under Wine, at every optimisation level, and the values the
// tests' own reference of the model gives.
#include "ShotCases.h"
#include "ShotReference.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <memory>

namespace {

#include "GoldenShots.inc"

TEST(GoldenShots, HashesMatch) {
    std::vector<ShotCase> shots = GoldenShots();
    std::unique_ptr<CBall[]> balls(new CBall[16]);
    std::unique_ptr<CGameTable> table(new CGameTable(balls.get()));
    std::vector<uint64_t> hashes;
    for (const ShotCase& c : shots) {
        PrepareShot(*table, c);
        table->SimulateShot(c.vx, c.vy);
        g_spin = 0.0f;
        hashes.push_back(ShotHash(*table));
        // The table's lines, should the model ever be meant to change.
        std::printf("    0x%016" PRIx64 "ull,  // %s\n", hashes.back(), c.name.c_str());
    }
    const size_t known = sizeof(kGoldenHashes) / sizeof(kGoldenHashes[0]);
    ASSERT_EQ(shots.size(), known) << "the golden table lists every shot";
    for (size_t k = 0; k < shots.size(); ++k)
        EXPECT_EQ(hashes[k], kGoldenHashes[k]) << shots[k].name;
}

// The same hash as ShotHash, over the reference's shot.
uint64_t ReferenceHash(const RefShot& r) {
    ShotHasher h;
    h.Add(r.frames.data(), r.frames.size() * sizeof(RefPosition));
    h.Add(&r.frameCount, sizeof(r.frameCount));
    for (const ShotSoundEvent& e : r.events)
        h.Add(&e, sizeof(e));
    h.Add(&r.firstTouched, 1);
    h.Add(&r.railCount, sizeof(r.railCount));
    return h.h;
}

TEST(GoldenShots, TheReferenceGivesTheSameHashes) {
    std::vector<ShotCase> shots = GoldenShots();
    const size_t known = sizeof(kGoldenHashes) / sizeof(kGoldenHashes[0]);
    ASSERT_EQ(shots.size(), known);
    for (size_t k = 0; k < shots.size(); ++k)
        EXPECT_EQ(ReferenceHash(ReferenceShot(shots[k])), kGoldenHashes[k]) << shots[k].name;
}

}  // namespace
