// Frames per second of the whole scene with the presentation layer, in a
// 1024 x 768 window (under Wine: software OpenGL).
#include <benchmark/benchmark.h>

#include <string>
#include <thread>

#include "Camera.h"
#include "GameGlobals.h"
#include "SceneWindow.h"

namespace {

void BM_RenderFrame(benchmark::State& state) {
    CSceneWindow window;
    std::string error;
    if (!window.Create(1024, 768, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    window.m_table.RackBalls(7);
    g_camera.GoToPreset(kCameraTopView);
    window.SettleCamera();
    g_gameState = GS_AIMING;
    SceneFrame frame;
    frame.cuePullY = 10;
    for (auto _ : state) {
        window.DrawFrame(frame);
        window.Present();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["cores"] = double(std::thread::hardware_concurrency());
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
