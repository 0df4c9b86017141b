// The main menu's frame under llvmpipe at 1280x720 (sky, clouds, logo, the mascot's animation, the pulsing
// Play button), the same frame's engine work without GL (no context: everything but drawing), and heap
// allocations per steady frame. The menu runs as the game builds it: the project configured, "MainMenu"
// loaded directly, 2 s of frames to settle (greeting done, blinking).
//
//   build/bench/bench_MainMenuBench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "bench/support/CountingAllocator.h"
#include "content/Project.h"
#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/di/ProjectContext.h"
#include "engine/host/Host.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/storage/Prefs.h"

using namespace engine;

namespace {

constexpr int kWidth = 1280, kHeight = 720;

struct Menu {
    std::unique_ptr<HeadlessHost> host;
    std::unique_ptr<World> world;
    std::string data;

    explicit Menu(bool graphics) {
        data = (std::filesystem::temp_directory_path() / ("dd-menu-bench-" + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(data);
        Prefs::Open(data);
        host = std::make_unique<HeadlessHost>(1.0 / 60.0, kWidth, kHeight, graphics);
        world = std::make_unique<World>(host->clock());
        content::ConfigureProject(*world);
        world->scenes().LoadSceneImmediate(world->scenes().BuildIndexOf("MainMenu"));
        for (int i = 0; i < 120; ++i) Step();
    }
    ~Menu() {
        world.reset();
        di::ProjectContext::SetInstallers({});
        Prefs::Close();
        host.reset();
        std::filesystem::remove_all(data);
    }
    void Step() {
        host->BeginFrame();
        world->Frame();
        host->EndFrame();
    }
};

using SteadyClock = std::chrono::steady_clock;

}  // namespace

// Wall time of a whole frame, GL work finished inside it.
static void BM_MainMenuFrame(benchmark::State& state) {
    Debug::ClearSinks();
    Menu menu(/*graphics=*/true);
    double seconds = 0;
    for (auto _ : state) {
        auto t0 = SteadyClock::now();
        menu.Step();
        GraphicsDevice::Finish();
        seconds += std::chrono::duration<double>(SteadyClock::now() - t0).count();
    }
    state.counters["frame_ms"] = seconds / static_cast<double>(state.iterations()) * 1e3;
    Debug::ResetToDefault();
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The engine's CPU work of the same frame: a host without a GL context, so nothing is drawn.
static void BM_MainMenuCpuOnly(benchmark::State& state) {
    Debug::ClearSinks();
    Menu menu(/*graphics=*/false);
    for (auto _ : state) menu.Step();
    Debug::ResetToDefault();
}
BENCHMARK(BM_MainMenuCpuOnly)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Heap allocations through operator new per steady frame (all phases, drawing included).
static void BM_MainMenuAllocationsPerFrame(benchmark::State& state) {
    Debug::ClearSinks();
    Menu menu(/*graphics=*/true);
    long long before = bench_support::Allocations();
    long long frames = 0;
    for (auto _ : state) {
        menu.Step();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench_support::Allocations() - before) / static_cast<double>(frames);
    Debug::ResetToDefault();
}
BENCHMARK(BM_MainMenuAllocationsPerFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
