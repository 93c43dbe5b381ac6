// The local break as the player makes it: from the left button's release
// (the shot is simulated in full) to the first replay step, and one replay
// step of a running shot. Drawing the frame comes on top of both.
#include "GamePlay.h"
#include "ReadyToBreak.h"

#include "FrameClock.h"

#include <benchmark/benchmark.h>

namespace {

CBall g_benchBalls[kBallCount];

void SetUpBreak(CGamePlay& play) {
    play.EnterHotSeatMode();
    play.SetUpTable();
    // The release comes inside a view of this size.
    play.m_clientWidth = 600;
    play.m_clientHeight = 400;
    for (int i = 0; i < kBallCount; ++i)
        g_benchBalls[i].Init(i, 7, 1);
    ReadyToBreak(play);
}

void BM_ReleaseToFirstReplayFrame(benchmark::State& state) {
    CGamePlay play(nullptr, g_benchBalls);
    for (auto _ : state) {
        state.PauseTiming();
        SetUpBreak(play);
        state.ResumeTiming();
        play.OnLButtonUpAt(300, 200);
        play.UpdateGame();
        benchmark::DoNotOptimize(g_benchBalls[1].GetX());
    }
}
BENCHMARK(BM_ReleaseToFirstReplayFrame)->Unit(benchmark::kMillisecond);

void BM_ReplayStep(benchmark::State& state) {
    CGamePlay play(nullptr, g_benchBalls);
    SetUpBreak(play);
    play.OnLButtonUpAt(300, 200);
    DWORD start = g_tickNow;
    DWORD t = 0;
    for (auto _ : state) {
        // Walk through the first 1.5 s of the shot again and again.
        g_tickNow = start + (t++ % 150) * kGameTickMs;
        g_gameState = GS_SHOT_RUNNING;
        play.ReplayShot();
    }
}
BENCHMARK(BM_ReplayStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
