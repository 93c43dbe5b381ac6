// Time per simulated shot. The random layouts are 100 benchmarks of their
// own; their median is printed at the end.
#include "ShotCases.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// The table keeps a pointer to the balls, so they are declared first and destroyed last.
// PrepareShot stands inside the timed loop, so its cost is part of each reported time per shot.
void RunShot(benchmark::State& state, ShotCase c) {
    std::unique_ptr<CBall[]> balls(new CBall[16]);
    std::unique_ptr<CGameTable> table(new CGameTable(balls.get()));
    for (auto _ : state) {
        PrepareShot(*table, c);
        table->SimulateShot(c.vx, c.vy);
        benchmark::DoNotOptimize(table->m_frameCount);
    }
    // g_spin is global and outlives this run; zeroed, it cannot carry one shot's spin into the
    // next benchmark.
    g_spin = 0.0f;
}

// Passes every run on to the console and keeps the times of those named "random/..." on the way.
// Aggregate runs (mean, deviation) are left out, since they would count as extra shots. The
// multiplier is the number of time units in a second, so 250 us becomes 250 * 1e3 / 1e6 = 0.25 ms.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    std::vector<double> randomTimes;   // ms per shot
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_name.str().rfind("random/", 0) == 0 && r.run_type == Run::RT_Iteration)
                randomTimes.push_back(r.GetAdjustedRealTime() * 1e3 / benchmark::GetTimeUnitMultiplier(r.time_unit));
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("break", RunShot, BreakShot())->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("single", RunShot, SingleBallShot())->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("stress", RunShot, StressShot())->Unit(benchmark::kMicrosecond);
    std::vector<ShotCase> layouts = RandomLayouts(100);
    for (size_t k = 0; k < layouts.size(); ++k)
        benchmark::RegisterBenchmark(("random/" + std::to_string(k)).c_str(), RunShot, layouts[k])
            ->Unit(benchmark::kMicrosecond)
            ->MinTime(0.02);
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::vector<double>& t = reporter.randomTimes;
    // Empty when a filter on the command line leaves out the random layouts; t.back() needs at
    // least one time.
    if (!t.empty()) {
        std::sort(t.begin(), t.end());
        // An even count takes the mean of the two middle times: t[49] and t[50] of 100.
        double median = t.size() % 2 ? t[t.size() / 2] : (t[t.size() / 2 - 1] + t[t.size() / 2]) / 2;
        std::printf("random layouts: %zu shots, median %.3f ms per shot, slowest %.3f ms\n", t.size(), median,
                    t.back());
    }
    benchmark::Shutdown();
    return 0;
}
