// Skeletal figures per frame: the largest figure of the game (the menu mascot: 17 bones, 15 slots) moved
// by its animation state, posed and built into world vertices, as SkeletonAnimation does every frame.
// Reports allocations per frame once warm (the target is 0).
#include <benchmark/benchmark.h>

#include "bench/support/CountingAllocator.h"
#include "bench/support/ManualWorld.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

using namespace engine;

namespace {

struct Figure {
    bench_support::ManualWorld w;
    SkeletonAnimation* fig = nullptr;
    int events = 0;
    explicit Figure(const char* animation) {
        auto* go = GameObject::Create("Mascot");
        fig = go->AddComponent<SkeletonAnimation>();
        fig->SetSkeletonDataAsset(SkeletonDataAsset::LoadFigure("menu"));
        fig->animationState()->SetDefaultMix(0.2f);
        fig->animationState()->SetAnimation(0, animation, true);
        fig->animationState()->EventFired.Add([this](TrackEntry&, const EventKey&) { ++events; });
        for (int i = 0; i < 240; ++i) Frame();  // warm: every buffer at its largest, every event seen
    }
    void Frame() {
        fig->Advance(1.0f / 60.0f);
        benchmark::DoNotOptimize(fig->bounds());  // builds the mesh and its world vertices
    }
};

void Report(benchmark::State& state, long long allocations) {
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}

// Update, pose and mesh of one figure for one 1/60 s frame.
void BM_FigureFrame(benchmark::State& state, const char* animation) {
    Figure f(animation);
    long long before = bench_support::Allocations();
    for (auto _ : state) f.Frame();
    Report(state, bench_support::Allocations() - before);
    state.SetLabel(animation);
}
BENCHMARK_CAPTURE(BM_FigureFrame, blink, "3.blink");
BENCHMARK_CAPTURE(BM_FigureFrame, start, "5.start");

// The animation state alone (tracks, timelines, pose, world matrices).
void BM_FigureUpdateOnly(benchmark::State& state) {
    Figure f("1.hello");
    AnimationState& st = *f.fig->animationState();
    Skeleton& sk = *f.fig->skeleton();
    long long before = bench_support::Allocations();
    for (auto _ : state) {
        st.Update(1.0f / 60.0f);
        st.Apply(sk);
        benchmark::DoNotOptimize(sk.worldTransforms().data());
    }
    Report(state, bench_support::Allocations() - before);
}
BENCHMARK(BM_FigureUpdateOnly);

// The mesh alone, from a pose that changes every frame.
void BM_FigureMeshOnly(benchmark::State& state) {
    Figure f("4.tap");
    SkeletonMesh mesh;
    mesh.Build(*f.fig->skeleton(), *f.fig->skeletonDataAsset().atlas);
    long long before = bench_support::Allocations();
    for (auto _ : state) {
        mesh.Build(*f.fig->skeleton(), *f.fig->skeletonDataAsset().atlas);
        benchmark::DoNotOptimize(mesh.vertices().data());
    }
    Report(state, bench_support::Allocations() - before);
}
BENCHMARK(BM_FigureMeshOnly);

// A mix between two animations every second: the cross-fade path, queueing included.
void BM_FigureMixing(benchmark::State& state) {
    Figure f("3.blink");
    AnimationState& st = *f.fig->animationState();
    int frame = 0;
    long long allocations = 0;
    for (auto _ : state) {
        // Setting an animation makes its entry (an allocation per change, not per frame): not counted.
        if (++frame % 60 == 0) st.SetAnimation(0, (frame / 60) % 2 ? "4.tap" : "3.blink", true);
        long long a = bench_support::Allocations();
        f.Frame();
        allocations += bench_support::Allocations() - a;
    }
    Report(state, allocations);
}
BENCHMARK(BM_FigureMixing);

}  // namespace
