#include "FrameClock.h"

DWORD g_tickNow = 0;
DWORD g_tickLast = 0;
int g_frameTicks = 0;

namespace {
// g_tickLast may pass through 0 when the tick count wraps, so the first frame
// is told by a flag of its own.
bool g_clockStarted = false;
}  // namespace

int StepFrameClock(DWORD now) {
    g_tickNow = now;
    if (!g_clockStarted) {
        g_clockStarted = true;
        g_frameTicks = 0;
        g_tickLast = now;
        return 0;
    }
    DWORD elapsed = now - g_tickLast;  // unsigned: right across the wrap
    DWORD ticks = elapsed / kGameTickMs;
    g_frameTicks = static_cast<int>(ticks);
    g_tickLast += ticks * kGameTickMs;
    return g_frameTicks;
}

void ResetFrameClock() {
    g_clockStarted = false;
    g_tickNow = g_tickLast = 0;
    g_frameTicks = 0;
}

void StepFrame(DWORD now, IFrameWork& work) {
    if (StepFrameClock(now) > 0)
        work.UpdateGame();
    work.EveryFrame();
}
