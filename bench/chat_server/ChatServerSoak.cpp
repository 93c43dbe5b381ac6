// A million lines with users joining and leaving all the time, the clock
// moving 5 ms per line; prints the sizes of the policy server's tables.
#include "CChatServer.h"
#include "ChatFakes.h"
#include "ChatServerWorkload.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    // An argument that is not a number reads as 0, and then the loop below runs no line at all.
    long lines = argc > 1 ? std::atol(argv[1]) : 1000000;
    CChatTestEnv env;
    CCountingServerSink sink;
    CChatServer server(&sink, nullptr);
    env.clock.now = 1000;
    CChatSoak soak(server, env.clock, 5, 1234);
    auto t0 = std::chrono::steady_clock::now();
    // Runs slices of at most 100000 lines, the last one taking what is left: 250000 lines go as
    // 100000, 100000 and 50000. The log's traces are dropped after each slice, so their memory is
    // bounded by one slice and not by the length of the whole run.
    for (long done = 0; done < lines; done += 100000) {
        soak.Run(lines - done < 100000 ? lines - done : 100000);
        env.log.traces.clear();
    }
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // Read once the time is taken, so that neither this nor the printing counts in the lines per
    // second.
    CChatServer::TableSizes t = server.GetTableSizes();
    std::printf("lines %ld in %.2f s (%.0f lines/s); delivered %ld, notices %ld, kicks %ld, ip bans %ld, id bans %ld\n",
                lines, s, lines / s, sink.delivered, sink.notices, sink.kicks, sink.ipBans, sink.idBans);
    std::printf("users %d, kick counters id/ip/machine %d/%d/%d, similar %d\n", t.users, t.kickIds, t.kickIps,
                t.kickMachines, t.similar);
    std::printf("histories ip %d machine %d; bans ip %d id %d machine %d\n", t.ipHistories, t.machineHistories,
                t.deniedIps, t.deniedIds, t.deniedMachines);
    std::printf("rate windows ip A/B/C %d/%d/%d, machine A/B/C %d/%d/%d\n", t.ipTimes[0], t.ipTimes[1], t.ipTimes[2],
                t.machineTimes[0], t.machineTimes[1], t.machineTimes[2]);
    return 0;
}
