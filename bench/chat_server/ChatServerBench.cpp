// Speed of the chat policy server and the word filter, on a simulated clock.
#include "CChatServer.h"
#include "CMsgFilter.h"
#include "ChatFakes.h"
#include "ChatServerWorkload.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const unsigned kUsers = 400;

// Registers 400 users with every right, on their own addresses and machines
// or, shared, in pairs of one address and pairs of one machine offset by one;
// then lets their first seconds pass.
void FillRoom(CChatServer& server, CFakeClock& clock, bool shared) {
    BYTE info[CHAT_USER_INFO_SIZE];
    AllRights(info);
    clock.now = 1000;
    for (unsigned u = 0; u < kUsers; ++u) {
        MachineID m = MakeMachine(shared ? ((u + 1) % kUsers) / 2 + 1 : u + 1);
        server.AddUser(u + 1, 10000 + u, "user", 0x0A000000 + (shared ? u / 2 : u), info, &m, 1);
    }
    clock.Advance(6000);
}

// A room of 400 users from 400 addresses and machines; each line comes from
// the next user in turn and the clock moves msPerLine per line.
void RoomThroughput(benchmark::State& state) {
    const DWORD msPerLine = static_cast<DWORD>(state.range(0));
    CChatTestEnv env;
    env.log.traces.reserve(1 << 16);
    CCountingServerSink sink;
    std::unique_ptr<CChatServer> server(new CChatServer(&sink, nullptr));
    FillRoom(*server, env.clock, false);
    std::vector<std::string> lines = MakeChatLines(4096, 7);
    ChatTarget target{};
    size_t i = 0;
    for (auto _ : state) {
        const std::string& line = lines[i % lines.size()];
        server->OnRecvChatMsg(static_cast<DWORD>(i % kUsers) + 1, &target, line.c_str(),
                              static_cast<int>(line.size() + 1));
        env.clock.Advance(msPerLine);
        ++i;
        if (env.log.traces.size() > 60000) env.log.traces.clear();
    }
    state.SetItemsProcessed(state.iterations());
    double n = static_cast<double>(state.iterations());
    state.counters["delivered"] = sink.delivered / n;
    state.counters["notices"] = sink.notices / n;
    state.counters["kicks"] = sink.kicks / n;
}
BENCHMARK(RoomThroughput)->Arg(6)->Arg(30)->Unit(benchmark::kMicrosecond);

// Hostile similarity: lines of one byte with another byte at a fixed period,
// each line with a period of its own (76 periods, each under half the
// pattern's length, so a pattern holds two of its line's marks and fits no
// line of another period), and histories of such
// lines, so that every pattern nearly matches everywhere and never does:
// every line runs the similarity test over three full histories.  400 users
// on their own addresses and machines, 20 ms per line, so that the lines pass
// the rate rules and reach the test.
// With argument 1 users share addresses and machines in pairs offset by one,
// so that the three histories of a line hold different lines.
void HostileSimilarity(benchmark::State& state) {
    const bool shared = state.range(0) != 0;
    CChatTestEnv env;
    CCountingServerSink sink;
    std::unique_ptr<CChatServer> server(new CChatServer(&sink, nullptr));
    FillRoom(*server, env.clock, shared);
    std::vector<std::string> hostile;
    for (int period = 100; period < 176; ++period) {
        std::string s;
        while (s.size() < 1063) s += std::string(period - 1, 'a') + "b";
        s.resize(1063);
        hostile.push_back(s);
    }
    ChatTarget target{};
    size_t i = 0;
    auto say = [&](const std::string& line) {
        server->OnRecvChatMsg(static_cast<DWORD>(i % kUsers) + 1, &target, line.c_str(),
                              static_cast<int>(line.size() + 1));
        env.clock.Advance(shared ? 40 : 20);  // an address's windows see two users
        ++i;
    };
    // Fill every history first; each user's lines have periods of their own.
    auto next = [&] { return hostile[(i + i / kUsers) % hostile.size()]; };
    for (size_t k = 0; k < kUsers * 9; ++k) say(next());
    sink.delivered = sink.notices = 0;
    env.log.traces.clear();
    for (auto _ : state) {
        say(next());
        if (env.log.traces.size() > 60000) env.log.traces.clear();
    }
    state.SetItemsProcessed(state.iterations());
    double n = static_cast<double>(state.iterations());
    state.counters["delivered"] = sink.delivered / n;
    state.counters["notices"] = sink.notices / n;
}
BENCHMARK(HostileSimilarity)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// 100 words of 2-16 GBK bytes over a 1000-byte line.
std::vector<std::string> GbkWords(unsigned seed) {
    CWorkloadRandom r(seed);
    std::vector<std::string> words;
    for (int w = 0; w < 100; ++w) {
        int chars = 1 + static_cast<int>(r.Below(8));
        std::string s;
        for (int c = 0; c < chars; ++c) {
            s += static_cast<char>(0xB0 + r.Below(0x48));
            s += static_cast<char>(0xA1 + r.Below(0x5E));
        }
        words.push_back(s);
    }
    return words;
}

std::string GbkLine(unsigned seed, size_t bytes) {
    CWorkloadRandom r(seed);
    std::string s;
    while (s.size() + 2 <= bytes) {
        s += static_cast<char>(0xB0 + r.Below(0x48));
        s += static_cast<char>(0xA1 + r.Below(0x5E));
    }
    return s;
}

void FilterLine(benchmark::State& state) {
    const bool withHits = state.range(0) != 0;
    CMsgFilter filter;
    std::vector<std::string> words = GbkWords(11);
    for (const std::string& w : words) filter.AddWord(w.c_str(), FILTER_REMOVE);
    std::string line = GbkLine(12, 1000);
    if (withHits) {
        // Ten of the words, spread over the line.
        for (int k = 0; k < 10; ++k) line.replace(k * 100, words[k * 10].size(), words[k * 10]);
    } else {
        // Make sure no word happens to occur.
        CMsgFilter probe;
        for (const std::string& w : words) probe.AddWord(w.c_str(), FILTER_WARN);
        std::string copy = line;
        while (probe.Filter(&copy[0], 2000) == FILTER_WARN) {
            line = GbkLine(static_cast<unsigned>(line.size() + copy[0]), 1000);
            copy = line;
        }
    }
    std::vector<char> buf(2000);
    for (auto _ : state) {
        std::copy(line.begin(), line.end(), buf.begin());
        buf[line.size()] = '\0';
        benchmark::DoNotOptimize(filter.Filter(buf.data(), static_cast<int>(buf.size())));
    }
}
BENCHMARK(FilterLine)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
