// The frame loop's clock: whole 10 ms game ticks between frames.
#pragma once

#include "WinTypes.h"

const DWORD kGameTickMs = 10;

extern DWORD g_tickNow;   // tick count of the current frame; the replay's clock
extern DWORD g_tickLast;  // where the previous frame's whole ticks ended; 0 before the first frame
extern int g_frameTicks;  // whole ticks since the previous frame

// Takes the tick count of a new frame and returns g_frameTicks. The first
// frame counts 0. A frame that ends between two ticks keeps its remainder,
// so frames shorter than a tick still add up (the system's tick count may
// move in 1 ms steps). Tick counts wrap at 2^32.
int StepFrameClock(DWORD now);
// Back to the state before the first frame.
void ResetFrameClock();

// The work of the frame loop around its clock.
class IFrameWork {
public:
    virtual void UpdateGame() = 0;   // one game update
    virtual void EveryFrame() = 0;   // held keys and the camera
protected:
    ~IFrameWork() = default;
};

// One frame: the clock at `now`, then one game update when a whole tick has
// passed, however many did (a slow frame delays the game rather than running
// it several times), then the work of every frame.
void StepFrame(DWORD now, IFrameWork& work);
