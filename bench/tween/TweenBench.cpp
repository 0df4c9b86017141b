// Update cost of 1,000 running tweens per frame (float values and transform moves).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/support/ManualWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

using namespace engine;

using Fixture = bench_support::ManualWorld;

static void BM_FloatTweens1000(benchmark::State& state) {
    Fixture f;
    std::vector<float> values(1000);
    for (auto& v : values)
        Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 2.0f).SetLoops(-1, LoopType::Yoyo);
    f.Step();
    for (auto _ : state) f.Step();
    benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_FloatTweens1000)->Unit(benchmark::kMicrosecond);

static void BM_LocalMoveTweens1000(benchmark::State& state) {
    Fixture f;
    for (int i = 0; i < 1000; ++i) {
        auto* go = GameObject::Create("T");
        DOLocalMove(go->transform(), Vector3(5, 5, 0), 2.0f).SetLoops(-1, LoopType::Yoyo);
    }
    f.Step();
    for (auto _ : state) f.Step();
}
BENCHMARK(BM_LocalMoveTweens1000)->Unit(benchmark::kMicrosecond);

// The same frame with no tweens: what the frame loop costs by itself, to subtract.
static void BM_EmptyFrame(benchmark::State& state) {
    Fixture f;
    f.Step();
    for (auto _ : state) f.Step();
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);
