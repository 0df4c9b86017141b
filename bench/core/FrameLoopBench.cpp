// The frame loop's own cost: per behaviour per frame with 1,000 behaviours, and heap allocations per frame
// in a steady scene.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/support/CountingAllocator.h"
#include "bench/support/ManualWorld.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

using namespace engine;

namespace {
// Each callback does a single float operation, so the measured time is mostly the loop reaching
// 1,000 behaviours, not work done inside them.
struct Spinner : Behaviour {
    float angle = 0;
    void Update() override { angle += 0.5f; }
    void LateUpdate() override { angle *= 0.999f; }
    void FixedUpdate() override { angle += 0.1f; }
};

struct Scene1000 : bench_support::ManualWorld {
    explicit Scene1000(int count) {
        for (int i = 0; i < count; ++i) GameObject::Create("Spinner")->AddComponent<Spinner>();
        Step();  // Start runs here
    }
};
}  // namespace

static void BM_FrameLoop(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Scene1000 s(count);
    for (auto _ : state) s.Step();
    // kIsRate divides the behaviour updates by the elapsed time and kInvert turns that over,
    // giving seconds per behaviour. A 50 us frame with 1,000 behaviours gives 5e-8, printed as
    // 50n.
    state.counters["ns_per_behaviour"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameLoop)->Arg(1000)->Unit(benchmark::kMicrosecond);

static void BM_AllocationsPerSteadyFrame(benchmark::State& state) {
    // The sinks are cleared before the scene exists and restored at the end, so the change does
    // not carry over into a later benchmark.
    Debug::ClearSinks();
    Scene1000 s(1000);
    for (int i = 0; i < 10; ++i) s.Step();  // settle
    // Read only after the settling frames, which keeps creating the objects and their Start calls
    // out of the difference.
    long long before = bench_support::Allocations();
    long long frames = 0;
    for (auto _ : state) {
        s.Step();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench_support::Allocations() - before) / static_cast<double>(frames);
    Debug::ResetToDefault();
}
BENCHMARK(BM_AllocationsPerSteadyFrame)->Unit(benchmark::kMicrosecond);
