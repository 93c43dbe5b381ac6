#include "FrameClock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Frame {
    DWORD now;
    int ticks;       // g_frameTicks after the frame
    DWORD tickLast;  // g_tickLast after the frame
};

void RunFrames(const char* name, const std::vector<Frame>& frames) {
    ResetFrameClock();
    for (size_t i = 0; i < frames.size(); ++i) {
        const Frame& f = frames[i];
        EXPECT_EQ(StepFrameClock(f.now), f.ticks) << name << ", frame " << i;
        EXPECT_EQ(g_frameTicks, f.ticks) << name << ", frame " << i;
        EXPECT_EQ(g_tickNow, f.now) << name << ", frame " << i;
        EXPECT_EQ(g_tickLast, f.tickLast) << name << ", frame " << i;
    }
}

TEST(FrameClock, FramesAgainstTicks) {
    RunFrames("first frame counts nothing", {{5000, 0, 5000}});
    RunFrames("9 ms is no tick", {{5000, 0, 5000}, {5009, 0, 5000}});
    // At 5055 five ticks move g_tickLast to 5050, not 5055. The 5 ms left over make 5061 a full
    // tick later.
    RunFrames("55 ms is five ticks, the remainder kept", {{5000, 0, 5000}, {5055, 5, 5050}, {5061, 1, 5060}});
    // Unsigned subtraction survives the wrap: 0x14 - 0xFFFFFFF0 is 36 ms, so three ticks, and
    // g_tickLast becomes 0x0E.
    RunFrames("wrap of the tick count",
              {{0xFFFFFFF0u, 0, 0xFFFFFFF0u}, {0x14u, 3, 0x0Eu}, {0x18u, 1, 0x18u}});
    // g_tickLast lands on 0 exactly; the next frame is not taken for a first one.
    RunFrames("tick count through 0", {{0xFFFFFFF6u, 0, 0xFFFFFFF6u}, {0, 1, 0}, {5, 0, 0}, {10, 1, 10}});
    RunFrames("first frame at tick count 0", {{0, 0, 0}, {12, 1, 10}});
}

TEST(FrameClock, OneMillisecondFramesAddUpToTicks) {
    ResetFrameClock();
    StepFrameClock(1000);
    int total = 0, framesWithTick = 0;
    for (DWORD t = 1001; t <= 1100; ++t) {
        int ticks = StepFrameClock(t);
        EXPECT_LE(ticks, 1);
        total += ticks;
        if (ticks) {
            ++framesWithTick;
            EXPECT_EQ(t % 10, 0u) << "a tick ends every 10 ms";
        }
    }
    EXPECT_EQ(total, 10);
    EXPECT_EQ(framesWithTick, 10);
}

// However many ticks a frame took, it runs one game update at most, on the
// frame's own clock, and the work of every frame after it.
TEST(FrameClock, OneGameUpdatePerFrameHoweverManyTicksPassed) {
    class CRecorder : public IFrameWork {
    public:
        std::string log;
        void UpdateGame() override { log += "update@" + std::to_string(g_tickNow) + " "; }
        void EveryFrame() override { log += "frame "; }
    } work;
    ResetFrameClock();
    for (DWORD now : {5000u, 5009u, 5055u, 6055u, 6056u, 6060u})
        StepFrame(now, work);
    EXPECT_EQ(work.log,
              "frame "                    // the first frame counts nothing
              "frame "                    // 9 ms: no tick
              "update@5055 frame "        // five ticks: one update
              "update@6055 frame "        // a hundred ticks: one update
              "frame "                    // 6 ms past the last whole tick
              "update@6060 frame "        // the tick that frame began ends here
    );
}

}  // namespace
