// The shooter's account of a finished replay, sent for the server to judge.
#pragma once

#include "BallState.h"
#include "ShotResult.h"

#include <cstddef>

const int kShotReplayRecordSize = 737;

#pragma pack(push, 1)
struct ShotReplayRecord {
    ShotResult shot;
    BallState balls[16];   // only onTable, x and y are filled
    ShotReplayRecord();
};
#pragma pack(pop)

static_assert(sizeof(ShotReplayRecord) == kShotReplayRecordSize, "ShotReplayRecord is 737 bytes");
static_assert(offsetof(ShotReplayRecord, balls) == 33, "balls at 33");
