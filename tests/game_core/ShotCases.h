// Fixed shots for the golden hashes, the oracle comparison and the benchmark:
// each sets up the ball objects of a table bit for bit the same everywhere.
#pragma once

#include "GameTable.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ShotCase {
    std::string name;
    float vx, vy;    // cue velocity, physics units per time unit
    float spin;
    // Positions of the 16 ball objects in ball radii (x 3000: off the table).
    float x[16], y[16];
};

// Puts the case's balls on the table's ball objects, the spin into g_spin and
// resets the shot result as a shot's start does.
void PrepareShot(CGameTable& table, const ShotCase& c);

ShotCase BreakShot();                         // rack of seed 1, cue (40, 0.35)
ShotCase SingleBallShot();                    // lone cue ball into a cushion
ShotCase StressShot();                        // a ball resting in a jaw, two balls overlapping
std::vector<ShotCase> RandomLayouts(int n);   // from seed 7
std::vector<ShotCase> GoldenShots();          // all of the above and a few spin and pocket shots

// FNV-1a, the hash of the golden shots.
struct ShotHasher {
    uint64_t h = 1469598103934665603ull;
    void Add(const void* p, size_t n);
};

// FNV-1a over everything a shot writes: all frames, the frame count, the
// events, firstTouched and railCount.
uint64_t ShotHash(const CGameTable& table);

struct RefShot;
// Where a simulated shot first differs from the tests' reference of it
// (frames, frame count, events, firstTouched, railCount); empty when the two
// are the same bit for bit.
std::string ShotDifference(const CGameTable& table, const RefShot& reference);
