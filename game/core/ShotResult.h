// What one shot did: first ball touched, cushion contacts, balls potted in
// order, and the open-table pot counters that carry over between shots.
#pragma once

#include <cstddef>
#include <cstdint>

const uint8_t kNoBall = 0xFF;        // firstTouched: nothing touched
const uint8_t kTableOpen = 0xFF;     // tableGroup: groups not yet decided
const int kMaxPotted = 16;

#pragma pack(push, 1)
// Packed, so the two int32 flags sit at the odd offsets 21 and 25; changing a field's size or
// order breaks the asserts below.
struct ShotResult {
    // Either kTableOpen or the number of the ball whose pot decided the groups.
    uint8_t tableGroup;
    uint8_t firstTouched;
    // The simulation holds this at 0xFFFF, since wrapping to 0 would read as no rail contact.
    uint16_t railCount;
    uint8_t pottedCount;
    // Only the first pottedCount entries are valid. Their order matters, as the first one assigns
    // the groups on an open table.
    uint8_t potted[16];
    int32_t blackPotted;
    int32_t cuePotted;
    // Balls potted with a foul while the table is open, taken off the owners' ballsLeft once the
    // groups are assigned.
    uint8_t solidsWhileOpen;
    uint8_t stripesWhileOpen;
    uint8_t reserved[2];

    ShotResult() { Reset(); }
    void Reset();
    void BeginShot();
    void ScanPotted();
    bool BlackPotted() const { return blackPotted != 0; }
    bool CuePotted() const { return cuePotted != 0; }
    bool AnyPotted() const { return pottedCount > 0; }
    int PottedCount() const { return pottedCount; }
    bool NoRailContact() const { return railCount == 0; }
    bool TableOpen() const { return tableGroup == kTableOpen; }
    bool NoBallTouched() const { return firstTouched == kNoBall; }
};
#pragma pack(pop)

static_assert(sizeof(ShotResult) == 33, "ShotResult is 33 bytes");
static_assert(offsetof(ShotResult, firstTouched) == 1, "firstTouched at 1");
static_assert(offsetof(ShotResult, railCount) == 2, "railCount at 2");
static_assert(offsetof(ShotResult, pottedCount) == 4, "pottedCount at 4");
static_assert(offsetof(ShotResult, potted) == 5, "potted at 5");
static_assert(offsetof(ShotResult, blackPotted) == 21, "blackPotted at 21");
static_assert(offsetof(ShotResult, cuePotted) == 25, "cuePotted at 25");
static_assert(offsetof(ShotResult, solidsWhileOpen) == 29, "solidsWhileOpen at 29");
static_assert(offsetof(ShotResult, stripesWhileOpen) == 30, "stripesWhileOpen at 30");
static_assert(offsetof(ShotResult, reserved) == 31, "reserved at 31");
