// Typed game messages between the game views of a table and the server: the
// type codes and the fixed-size payloads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

enum GameMessageType {
    GM_AIM = 1,
    GM_SHOT = 3,
    GM_SHOT_RESULT = 4,
    GM_PLACEMENT = 6,
    GM_GIVE_UP = 11,
    GM_UNUSED_12 = 12,     // never sent; accepted without effect
    GM_DRAW_ANSWER = 16,
    GM_DRAW_REQUEST = 17,
    GM_TIMEOUT = 19,
    GM_VIEW_PRESET = 20,
};

#pragma pack(push, 1)
struct AimUpdate {
    float angle;   // cue angle, degrees
    float pullX;
    float pullY;
};

struct ShotCommand {
    int32_t power;  // truncated
    float vx;
    float vy;
};

struct CueBallPlacement {
    int32_t x;      // truncated render units
    int32_t y;
    int32_t final;  // 1 the ball is placed, 0 still moving
    int32_t valid;  // the position is legal
};

// As a receiving view gets them from the server.
struct DrawAnswerReceived {
    int32_t sender;
    int32_t agree;
};
#pragma pack(pop)

static_assert(sizeof(AimUpdate) == 12, "AimUpdate is 12 bytes");
static_assert(sizeof(ShotCommand) == 12, "ShotCommand is 12 bytes");
static_assert(offsetof(ShotCommand, vx) == 4, "vx at 4");
static_assert(sizeof(CueBallPlacement) == 16, "CueBallPlacement is 16 bytes");
static_assert(offsetof(CueBallPlacement, final) == 8, "final at 8");
static_assert(sizeof(DrawAnswerReceived) == 8, "draw answer arrives as 8 bytes");

const int kDrawRequestReceivedSize = 4;
const int kViewPresetSize = 4;

// How a receiving view treats a message type.
enum GameMessageUse {
    MESSAGE_REFUSED,     // the event call fails (unknown, shot result, time-out)
    MESSAGE_NO_EFFECT,   // accepted, nothing to do (give up, 12)
    MESSAGE_HANDLED,     // given to its handler when the payload length fits
};
GameMessageUse ReceivedMessageUse(int type);

// Payload length a handler of this type accepts, or -1 when none applies.
int ReceivedPayloadLength(int type);

// Copies a fixed-size payload out of received bytes; false (and *out
// untouched) unless the length is exactly the record's size.
template <class T>
bool ReadPayload(const void* data, int length, T* out) {
    if (data == nullptr || length != static_cast<int>(sizeof(T)))
        return false;
    std::memcpy(out, data, sizeof(T));
    return true;
}
