// The judged state of the table as the game server sends it, and the queued
// copy the view keeps while a replay runs.
#pragma once

#include "BallState.h"
#include "PlayerState.h"
#include "ShotResult.h"

#include <cstddef>
#include <cstdint>

const int kGameStateRecordSize = 811;
const int32_t kNoWinner = 255;
const int32_t kNoStatusMessage = -1;

#pragma pack(push, 1)
struct GameStateRecord {
    uint32_t reserved0;
    int32_t state;            // GameState
    BallState balls[16];
    uint32_t reserved1;
    int32_t shooter;          // seat to shoot next
    PlayerState players[2];
    int32_t power;            // of a shot to run again
    float vx;
    float vy;
    int32_t message;          // status code, -1 none
    uint32_t reserved2;
    int32_t winner;           // seat, 255 none
    ShotResult shot;
    int32_t strokes;
    int32_t drawRequests[2];
};
#pragma pack(pop)

static_assert(sizeof(GameStateRecord) == kGameStateRecordSize, "GameStateRecord is 811 bytes");
static_assert(offsetof(GameStateRecord, state) == 4, "state at 4");
static_assert(offsetof(GameStateRecord, balls) == 8, "balls at 8");
static_assert(offsetof(GameStateRecord, reserved1) == 712, "reserved at 712");
static_assert(offsetof(GameStateRecord, shooter) == 716, "shooter at 716");
static_assert(offsetof(GameStateRecord, players) == 720, "players at 720");
static_assert(offsetof(GameStateRecord, power) == 742, "power at 742");
static_assert(offsetof(GameStateRecord, vx) == 746, "vx at 746");
static_assert(offsetof(GameStateRecord, vy) == 750, "vy at 750");
static_assert(offsetof(GameStateRecord, message) == 754, "message at 754");
static_assert(offsetof(GameStateRecord, reserved2) == 758, "reserved at 758");
static_assert(offsetof(GameStateRecord, winner) == 762, "winner at 762");
static_assert(offsetof(GameStateRecord, shot) == 766, "shot at 766");
static_assert(offsetof(GameStateRecord, strokes) == 799, "strokes at 799");
static_assert(offsetof(GameStateRecord, drawRequests) == 803, "drawRequests at 803");

// A game state waiting in the snapshot queue: all 811 bytes, zeroed when built.
struct GameSnapshot {
    GameStateRecord record;
    GameSnapshot();
};
static_assert(sizeof(GameSnapshot) == kGameStateRecordSize, "GameSnapshot holds one record");

// Reads a received game state. Refuses (false, *out untouched) a payload that
// is not exactly 811 bytes, a state outside 0..5, a shooter other than 0 or 1,
// a winner other than 0, 1 or 255, more than 16 potted balls, or a ball whose
// x or y is not finite.
bool ReadGameStateRecord(const void* data, int length, GameStateRecord* out);

// The status text of a message code (59153 + code in the string table), or
// nullptr for codes without a text. GBK in the Windows build.
const char* GameStatusText(int code);
