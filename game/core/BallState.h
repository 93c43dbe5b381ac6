// One ball as the game records it: number, on the table or potted, and its
// position in render units. Travels inside game states and shot results.
#pragma once

#include "WinTypes.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct BallState {
    int32_t number;       // 0 cue ball .. 15
    int32_t onTable;      // 1 on the table, 0 potted
    int32_t reserved0;
    float x;
    float y;
    float startX;         // a copy of the position, kept for the record
    float startY;
    int32_t reserved1[4];

    BallState();
    // Copies the position into start and clears the reserved fields.
    void ResetStart();
};
#pragma pack(pop)

static_assert(sizeof(BallState) == 44, "BallState is 44 bytes");
static_assert(offsetof(BallState, onTable) == 4, "onTable at 4");
static_assert(offsetof(BallState, reserved0) == 8, "reserved at 8");
static_assert(offsetof(BallState, x) == 12, "x at 12");
static_assert(offsetof(BallState, y) == 16, "y at 16");
static_assert(offsetof(BallState, startX) == 20, "startX at 20");
static_assert(offsetof(BallState, startY) == 24, "startY at 24");
static_assert(offsetof(BallState, reserved1) == 28, "reserved at 28");
