// The tests' own evaluation of a shot, written from the model's formulas
// with state of its own: it shares no function, member or constant with the
// table's simulation, so a wrong constant or response there shows up as a
// difference here. Plain and slow: every pair on every step, nothing skipped.
#pragma once

#include "ShotCases.h"
#include "ShotSoundEvent.h"

#include <cstdint>
#include <vector>

struct RefPosition {
    float x, y, z;
};

struct RefVelocity {
    float vx, vy;
};

// The model's parameters; the defaults are the game's.
struct RefParams {
    int stepsPerUnit = 400;
    float sinkRate = 25.0f;
    float jawFactor = 1.0f;
    float collisionDamping = 0.95f;
    float ballDeceleration = 2.4f;
    float cushionLoss = 0.4f;
};

// The twelve jaws, in the order they are tested.
enum RefJaw {
    JAW_BOTTOM_RIGHT_CORNER,
    JAW_BOTTOM_LEFT_CORNER,
    JAW_BOTTOM_RIGHT_OF_MIDDLE,
    JAW_BOTTOM_LEFT_OF_MIDDLE,
    JAW_TOP_RIGHT_CORNER,
    JAW_TOP_LEFT_CORNER,
    JAW_TOP_RIGHT_OF_MIDDLE,
    JAW_TOP_LEFT_OF_MIDDLE,
    JAW_LEFT_TOP_CORNER,
    JAW_LEFT_BOTTOM_CORNER,
    JAW_RIGHT_TOP_CORNER,
    JAW_RIGHT_BOTTOM_CORNER,
    JAW_COUNT
};

struct RefShot {
    std::vector<RefPosition> frames;   // 2000 frames of 16 balls
    int frameCount = 0;
    std::vector<ShotSoundEvent> events;
    uint8_t firstTouched = 0xFF;
    uint16_t railCount = 0;
    int jawHits[JAW_COUNT] = {};       // reflections at each jaw
    int firstJaw = -1;                 // the jaw met first, -1 none

    const RefPosition& At(int frame, int ball) const { return frames[static_cast<size_t>(frame) * 16 + ball]; }
};

// Sees the reference after every step; `energyMayGrow` tells that the step
// ran a formula that may add energy (pocket steering, a straight cushion met
// by a ball already moving away from it).
class IRefObserver {
public:
    virtual void AfterStep(const RefPosition pos[16], const RefVelocity vel[16], int step, bool energyMayGrow) = 0;

protected:
    ~IRefObserver() = default;
};

RefShot ReferenceShot(const ShotCase& c, const RefParams& params = RefParams(), IRefObserver* observer = nullptr);
