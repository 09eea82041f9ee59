// Frame costs of the engine core. Target: each frame under 1 ms on the build machine.
//   build-*/bench/bench_core --benchmark_min_time=1
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/tween/tween_system.h"

namespace {

// A component doing a little per-frame work, like a spinning highlight.
struct Spinner : eng::Component {
    float speed = 30;
    void Update() override {
        Owner()->transform.localEulerAngles.z -=
            speed * eng::Engine::Current()->GetTime().deltaTime;
    }
};

eng::Routine EveryFrame(int* counter) {
    for (;;) {
        co_await eng::NextFrame();
        ++*counter;
    }
}

void Step(eng::ManualClock& clock, eng::Engine& engine) {
    clock.Advance(1.0 / 60.0);
    engine.Tick();
}

// One frame advancing 10,000 live tweens: moves, scales and fades with every easing curve,
// looping so that none ends during the measurement.
void BM_FrameWith10000LiveTweens(benchmark::State& state) {
    eng::ManualClock clock;
    eng::Engine engine(&clock);
    auto& tw = engine.GetService<eng::TweenSystem>();
    constexpr int kTweens = 10000;
    std::vector<float> alphas(kTweens / 4, 1.0f);
    eng::SceneObject* layer = engine.CreateObject("Layer");
    for (int i = 0; i < kTweens; ++i) {
        const auto ease = static_cast<eng::Ease>(i % eng::kEaseCount);
        const float duration = 0.5f + 0.1f * static_cast<float>(i % 11);
        eng::SceneObject* o = layer->CreateChild(std::to_string(i));
        eng::Tween* t = nullptr;
        switch (i % 4) {
            case 0:
                t = &tw.AnchorPos(o, {300, 200}, duration);
                break;
            case 1:
                t = &tw.Scale(o, 1.2f, duration);
                break;
            case 2:
                t = &tw.RotateZ(o, 360, duration);
                break;
            default: {
                float* a = &alphas[static_cast<size_t>(i / 4)];
                t = &tw.Alpha(
                    o, [a] { return *a; }, [a](float v) { *a = v; }, 0, duration);
            }
        }
        t->SetEase(ease).SetLoops(-1, eng::LoopType::Yoyo);
    }
    Step(clock, engine);
    for (auto _ : state) Step(clock, engine);
    state.counters["tweens"] = static_cast<double>(tw.ActiveCount());
    benchmark::DoNotOptimize(alphas.data());
}
BENCHMARK(BM_FrameWith10000LiveTweens)->Unit(benchmark::kMicrosecond);

// One frame resuming 1,000 routines, each on its own component.
void BM_FrameResuming1000Routines(benchmark::State& state) {
    eng::ManualClock clock;
    eng::Engine engine(&clock);
    int resumed = 0;
    for (int i = 0; i < 1000; ++i) {
        auto* c = engine.CreateObject(std::to_string(i))->AddComponent<eng::Component>();
        c->StartRoutine(EveryFrame(&resumed));
    }
    Step(clock, engine);
    const int before = resumed;
    int64_t frames = 0;
    for (auto _ : state) {
        Step(clock, engine);
        ++frames;
    }
    state.counters["resumes/frame"] =
        static_cast<double>(resumed - before) / static_cast<double>(frames);
}
BENCHMARK(BM_FrameResuming1000Routines)->Unit(benchmark::kMicrosecond);

// One frame updating 5,000 objects, each with a component that does a little work.
void BM_FrameUpdating5000Objects(benchmark::State& state) {
    eng::ManualClock clock;
    eng::Engine engine(&clock);
    eng::SceneObject* screen = engine.CreateObject("Screen");
    eng::SceneObject* row = screen;
    for (int i = 0; i < 5000; ++i) {
        // Ten to a row, as in a grid.
        if (i % 10 == 0) row = screen->CreateChild(std::to_string(i / 10));
        row->CreateChild(std::to_string(i))->AddComponent<Spinner>();
    }
    Step(clock, engine);
    for (auto _ : state) Step(clock, engine);
    state.counters["live components"] = static_cast<double>(engine.LiveComponentCount());
}
BENCHMARK(BM_FrameUpdating5000Objects)->Unit(benchmark::kMicrosecond);

// An idle frame: a scene of 5,000 objects without per-frame work and no tweens or routines.
void BM_IdleFrame(benchmark::State& state) {
    eng::ManualClock clock;
    eng::Engine engine(&clock);
    engine.GetService<eng::TweenSystem>();
    eng::SceneObject* screen = engine.CreateObject("Screen");
    for (int i = 0; i < 5000; ++i) screen->CreateChild(std::to_string(i));
    Step(clock, engine);
    for (auto _ : state) Step(clock, engine);
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
