// Frame time of a match-like scene at 1280 x 720: the pitch, cushions, two goals, 15 balls and the
// football, plus (with the interface module) 30 widgets and 20 text labels. Each iteration is one whole
// frame: world step, scene gathering, GL submission, glFinish, swap. Reported per run:
//   p50_ms / p99_ms     median and 99th percentile of the whole frame
//   engine_ms           the engine's own per-frame CPU work (scene gathering + interface paint), mean
//   gl_ms               GL submission until glFinish returns, mean
//   swap_ms             SwapWindow, mean
//   engine_share        engine_ms / frame time
//
//   reused_share        share of frames whose scene picture was unchanged and shown again
//
//   xvfb-run -a -s "-screen 0 1280x720x24" build/bench/render/bench_render
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "render/Light.h"
#include "render/MeshRenderer.h"
#include "render/Renderer.h"
#include "render/Window.h"
#include "runtime/Camera.h"
#include "runtime/World.h"

#ifdef BENCH_HAS_UI
#include "BenchUi.h"
#endif

namespace {

using namespace tg;
using Clock = std::chrono::steady_clock;

GameObject& Mesh(World& w, MeshKind kind, Vec3 pos, Vec3 scale, const Material& m) {
    GameObject& o = w.CreateObject("Mesh");
    o.SetLocalPosition(pos);
    o.SetLocalScale(scale);
    o.AddComponent<MeshRenderer>(kind, m);
    return o;
}

// Returns a ball the benchmark can move.
GameObject* BuildScene(World& w) {
    World::BuildScope scope(w);
    GameObject& sun = w.CreateObject("Sun");
    sun.SetLocalRotation(LookRotation(glm::normalize(Vec3(0.35f, -1.f, 0.55f))));
    sun.AddComponent<Light>();
    Mesh(w, MeshKind::Pitch, {0, 0, 0}, {16, 1, 10}, Material::Plastic({0.30f, 0.69f, 0.31f, 1}, 0.92f));
    Mesh(w, MeshKind::Plane, {0, -0.02f, 0}, {60, 1, 60},
         Material::Textured("grass", {0.25f, 0.48f, 0.23f, 1}));
    const Material cushion = Material::Plastic({0.11f, 0.31f, 0.55f, 1}, 0.45f);
    for (float s : {-1.f, 1.f}) {
        Mesh(w, MeshKind::Box, {0, 0.17f, s * 5.16f}, {16.6f, 0.34f, 0.32f}, cushion);
        Mesh(w, MeshKind::Box, {s * 8.16f, 0.17f, 0}, {0.32f, 0.34f, 10.f}, cushion);
        Material net = Material::Textured("net");
        net.tiling = {20, 8};
        Mesh(w, MeshKind::Plane, {s * 8.9f, 1.f, 0}, {0.9f, 1, 2.6f}, net);
        for (float z : {-1.3f, 1.3f})
            Mesh(w, MeshKind::Cylinder, {s * 8.f, 0.5f, z}, {0.09f, 1.f, 0.09f},
                 Material::Plastic({1, 1, 1, 1}));
    }
    for (int i = 0; i < 15; ++i) {
        Material m =
            Material::Plastic(i < 7 ? Color{0.9f, 0.22f, 0.21f, 1} : Color{0.12f, 0.39f, 0.84f, 1}, 0.18f);
        if (i >= 7) m.mainTexture = "striped";
        const float x = -6.5f + float(i % 8) * 1.8f, z = (i < 8 ? -1.f : 1.f) * (1.f + float(i % 3));
        Mesh(w, MeshKind::Sphere, {x, 0.28f, z}, Vec3(0.56f), m).SetName("Ball" + std::to_string(i));
    }
    Mesh(w, MeshKind::Sphere, {0, 0.22f, 0}, Vec3(0.44f),
         Material::Textured("football", {1, 1, 1, 1}, 0.35f));
    GameObject& cue =
        Mesh(w, MeshKind::Cylinder, {-3, 0.4f, 2}, {0.075f, 5.2f, 0.075f}, Material::Textured("wood"));
    cue.SetLocalEulerAngles({90.f, 60.f, 0.f});
    CameraDef def;
    def.fieldOfView = 38.f;
    GameObject& cam = w.CreateObject("TopCamera");
    cam.SetLocalPosition({0.f, 17.5f, -3.2f});
    cam.LookAt({0.f, 0.f, -0.25f}, Vec3(0.f, 0.f, 1.f));
    cam.AddComponent<Camera>(def);
    return w.Find("Ball0");
}

struct Fixture {
    Window window;
    Renderer renderer;
    bool ok = false;
    std::string error;
};

Fixture& Shared(int msaa, int shadow) {
    static std::unique_ptr<Fixture> f;
    static int lastMsaa = 0, lastShadow = 0;
    static bool started = false;
    if (!f) {
        f = std::make_unique<Fixture>();
        WindowOptions o;
        o.vsync = false;  // measure the work, not the display rate
        if (!f->window.Open(o)) {
            f->error = f->window.error() + " (run under xvfb-run)";
            return *f;
        }
    }
    if (f->window.isOpen() && (!started || msaa != lastMsaa || shadow != lastShadow)) {
        started = true;
        RendererOptions ro;
        ro.msaaSamples = msaa;
        ro.shadowMapSize = shadow;
        f->ok = f->renderer.Init(f->window, ro);
        if (!f->ok) f->error = "renderer failed to start";
        lastMsaa = msaa;
        lastShadow = shadow;
    }
    return *f;
}

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// `mover` (may be null) is nudged every frame, so the scene changes and must be drawn anew.
void RunFrames(benchmark::State& state, World& world, Fixture& f, GameObject* mover) {
    float phase = 0.f;
    auto nudge = [&] {
        if (!mover) return;
        phase += 0.05f;
        mover->SetLocalPosition({std::cos(phase) * 3.f, 0.28f, std::sin(phase) * 2.f});
    };
    // Warm up: first frames compile shaders and upload textures and labels.
    for (int i = 0; i < 10; ++i) {
        nudge();
        world.Advance(1.0 / 60.0);
        f.renderer.Render(world);
        f.renderer.FinishGpu();
        f.window.Swap();
    }
    std::vector<double> frames, engine, gl, swap;
    frames.reserve(4096);
    int reused = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        f.window.PollEvents();
        nudge();
        world.Advance(1.0 / 60.0);
        const auto t1 = Clock::now();
        f.renderer.Render(world);
        f.renderer.FinishGpu();
        const auto t2 = Clock::now();
        f.window.Swap();
        const auto t3 = Clock::now();
        const FrameTimings& t = f.renderer.timings();
        reused += t.sceneReused ? 1 : 0;
        frames.push_back(Ms(t3 - t0));
        engine.push_back(t.engineMs());
        gl.push_back(Ms(t2 - t1) - t.engineMs());
        swap.push_back(Ms(t3 - t2));
        (void)t1;
    }
    if (frames.empty()) return;
    auto mean = [](const std::vector<double>& v) {
        return std::accumulate(v.begin(), v.end(), 0.0) / double(v.size());
    };
    std::vector<double> sorted = frames;
    std::sort(sorted.begin(), sorted.end());
    auto pct = [&](double p) {
        return sorted[std::min(sorted.size() - 1, size_t(p * double(sorted.size() - 1) + 0.5))];
    };
    state.counters["p50_ms"] = pct(0.5);
    state.counters["p99_ms"] = pct(0.99);
    state.counters["fps_p50"] = 1000.0 / pct(0.5);
    state.counters["engine_ms"] = mean(engine);
    state.counters["gl_ms"] = mean(gl);
    state.counters["swap_ms"] = mean(swap);
    state.counters["engine_share"] = mean(engine) / mean(frames);
    state.counters["draws"] = f.renderer.timings().drawCalls;
    state.counters["reused_share"] = double(reused) / double(frames.size());
}

void BM_MatchFrame(benchmark::State& state) {
    Fixture& f = Shared(int(state.range(0)), int(state.range(1)));
    if (!f.ok) {
        state.SkipWithError(f.error.c_str());
        return;
    }
    World world(1);
    GameObject* ball = BuildScene(world);
#ifdef BENCH_HAS_UI
    bench::BuildUi(world);
#endif
    RunFrames(state, world, f, state.range(2) ? ball : nullptr);
}

// The floor: a camera and nothing to draw (clear, resolve, swap).
void BM_EmptyFrame(benchmark::State& state) {
    Fixture& f = Shared(int(state.range(0)), int(state.range(1)));
    if (!f.ok) {
        state.SkipWithError(f.error.c_str());
        return;
    }
    World world(1);
    world.CreateObject("Camera").AddComponent<Camera>();
    RunFrames(state, world, f, nullptr);
}

}  // namespace

// Arguments: multisample count, shadow map size (-1: the renderer's choice for this GL), whether a ball
// moves every frame (1) or the scene stands still (0). {4, -1, x} is the shipped setting; on a CPU
// rasteriser moving frames are drawn without multisampling and the still picture with it.
BENCHMARK(BM_MatchFrame)
    ->ArgNames({"msaa", "shadow", "moving"})
    ->Args({4, -1, 0})
    ->Args({4, -1, 1})
    ->Args({0, -1, 1})
    ->Args({4, 2048, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0)
    ->UseRealTime();

BENCHMARK(BM_EmptyFrame)
    ->Args({4, -1})
    ->Args({0, -1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();

BENCHMARK_MAIN();
