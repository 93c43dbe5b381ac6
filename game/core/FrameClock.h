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
