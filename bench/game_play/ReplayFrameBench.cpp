// The local break on screen, in a 1024 x 768 window with the whole scene
// (under Wine: software OpenGL and the presentation layer): from the left
// button's release to the first replay frame presented, and the frames per
// second of the replay.
#include "GamePlay.h"
#include "ReadyToBreak.h"

#include "Camera.h"
#include "FrameClock.h"
#include "SceneWindow.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <string>

namespace {

SceneFrame FrameOf() {
    SceneFrame frame;
    frame.tableAngle = g_tableAngle;
    frame.cueAngle = g_cueAngle;
    frame.cuePullX = g_cuePullX;
    frame.cuePullY = g_cuePullY;
    return frame;
}

void Draw(CSceneWindow& window, CGamePlay& play) {
    glClearColor(0.0f, 0.5f, 0.5f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    g_scene.Draw(play, FrameOf());
    glFlush();
    window.Present();
}

struct Table {
    CSceneWindow window;
    CGamePlay play;
    bool ok = false;
    std::string error;
    Table() {
        ok = window.Create(1024, 768, &error);
        play.EnterHotSeatMode();
        play.SetUpTable();
        play.m_clientWidth = 1024;
        play.m_clientHeight = 768;
        play.SetViewPreset(1);
        window.SettleCamera();
    }
};

void BM_ReleaseToFirstFrame(benchmark::State& state) {
    Table t;
    if (!t.ok) {
        state.SkipWithError(t.error.c_str());
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        ReadyToBreak(t.play);
        state.ResumeTiming();
        t.play.OnLButtonUpAt(300, 200);
        g_tickNow += kGameTickMs;
        t.play.UpdateGame();
        Draw(t.window, t.play);
    }
}
BENCHMARK(BM_ReleaseToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReplayFrame(benchmark::State& state) {
    Table t;
    if (!t.ok) {
        state.SkipWithError(t.error.c_str());
        return;
    }
    for (auto _ : state) {
        if (g_gameState != GS_SHOT_RUNNING) {
            state.PauseTiming();
            ReadyToBreak(t.play);
            t.play.OnLButtonUpAt(300, 200);
            state.ResumeTiming();
        }
        // One tick per frame: every frame of the shot is drawn.
        g_tickNow += kGameTickMs;
        t.play.UpdateGame();
        Draw(t.window, t.play);
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReplayFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
