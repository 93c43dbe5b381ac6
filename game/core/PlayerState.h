// One seat's standing in the game: shots left in the turn, ball group, balls
// of that group still on the table, and whether the turn ended with a foul.
#pragma once

#include <cstddef>
#include <cstdint>

enum BallGroup {
    GROUP_NONE = 0,
    GROUP_CUE = 1,
    GROUP_BLACK = 2,
    GROUP_SOLIDS = 3,
    GROUP_STRIPES = 4,
};

#pragma pack(push, 1)
struct PlayerState {
    uint8_t shotsLeft;   // the current shot included
    uint8_t group;       // 0 table open, 3 solids, 4 stripes
    uint8_t ballsLeft;   // own balls still on the table
    int32_t foul;        // the turn ended with a foul
    int32_t reserved;

    PlayerState() { Reset(); }
    void Reset();
    void Foul();
    void AddShot();
    void UseShot();
    void BallDown();
};
#pragma pack(pop)

static_assert(sizeof(PlayerState) == 11, "PlayerState is 11 bytes");
static_assert(offsetof(PlayerState, group) == 1, "group at 1");
static_assert(offsetof(PlayerState, ballsLeft) == 2, "ballsLeft at 2");
static_assert(offsetof(PlayerState, foul) == 3, "foul at 3");
static_assert(offsetof(PlayerState, reserved) == 7, "reserved at 7");
