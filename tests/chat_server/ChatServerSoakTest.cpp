#include "CChatServer.h"
#include "ChatFakes.h"
#include "ChatServerWorkload.h"

#include <gtest/gtest.h>

// Users joining and leaving from fresh addresses and machines: every table
// stays within what its window can hold, though far more keys pass through.
TEST(ChatServerSoak, TablesStayBounded) {
    CChatTestEnv env;
    CCountingServerSink sink;
    CChatServer server(&sink, nullptr);
    env.clock.now = 0xFFF00000u;  // the run crosses the tick wrap
    const DWORD ms = 5;
    const long lines = 300000;  // 1500 s: five times the longest window
    CChatSoak soak(server, env.clock, ms, 99);
    for (long done = 0; done < lines; done += 50000) {
        soak.Run(50000);
        env.log.traces.clear();
    }
    CChatServer::TableSizes t = server.GetTableSizes();
    EXPECT_GT(sink.delivered, lines / 3);
    EXPECT_LE(t.users, 400);
    EXPECT_LE(t.ipHistories, 400);
    EXPECT_LE(t.machineHistories, 400);
    EXPECT_EQ(t.similar, 0);
    for (int w = 0; w < 3; ++w) {
        const long ipBound = chatpolicy::kIpWindows[w].lengthMs / ms + chatpolicy::kCleanThreshold;
        const long machineBound = chatpolicy::kMachineWindows[w].lengthMs / ms + chatpolicy::kCleanThreshold;
        EXPECT_LE(t.ipTimes[w], ipBound) << w;
        EXPECT_LE(t.machineTimes[w], machineBound) << w;
        EXPECT_GT(t.ipTimes[w], chatpolicy::kCleanThreshold) << w;  // the windows were in use
    }
    EXPECT_EQ(t.deniedIps + t.deniedIds + t.deniedMachines, 0);
}
