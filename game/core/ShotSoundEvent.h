// A sound the replay plays when it reaches a frame of the shot.
#pragma once

#include <cstdint>

enum ShotEventKind {
    SHOT_EVENT_CUE = 0,      // the cue strikes the cue ball
    SHOT_EVENT_BALL = 1,     // two balls touch
    SHOT_EVENT_CUSHION = 2,  // a ball meets a cushion or a jaw
};

struct ShotSoundEvent {
    int32_t frame;
    int32_t kind;
    int32_t strength;   // ball-ball events only
};
static_assert(sizeof(ShotSoundEvent) == 12, "three 32-bit integers");

inline bool operator==(const ShotSoundEvent& a, const ShotSoundEvent& b) {
    return a.frame == b.frame && a.kind == b.kind && a.strength == b.strength;
}
