// What start-up costs, piece by piece, in one process (the process-level figures, from launch to the first
// frame and the peak memory of a 600-frame run, come from bench/startup/measure-startup.sh):
//   - BM_OffscreenContext: the headless host's GL context on llvmpipe (made and dropped);
//   - BM_GameFirstFrame: the game's own part, from an empty world to its first rendered frame (project
//     configuration, the bootstrap scene, the project context's services and their assets);
//   - BM_AudioFolder/streamed vs /decodedWhole: the sound service's folder as the game loads it (long clips
//     streamed) against decoding every clip whole.
// Counter peak_rss_MiB is the process's peak resident memory when the benchmark ends; car_pictures_MiB is what
// the cars' pictures hold after the first frame (file bytes, and pixels of any that were decoded).
//
//   build/bench/bench_StartupBench --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "Plugins/Paint/Scripts/Configs/Page/ColoringPageConfig.h"
#include "Scripts/Infrastructure/CarObject.h"
#include "content/Project.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/host/Host.h"
#include "engine/input/EventSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/storage/AssetRoot.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Resources.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

double PeakRssMiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// The game writes its preferences; keep them out of the user's folder.
void UseScratchData() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / "doodledrive-startup-bench";
        fs::create_directories(d);
        return d;
    }();
    Prefs::Open(dir.string());
}

void BM_OffscreenContext(benchmark::State& state) {
    for (auto _ : state) {
        HeadlessHost host(1.0 / 60.0, 1280, 720);
        benchmark::DoNotOptimize(host.hasGraphics());
    }
    state.counters["peak_rss_MiB"] = PeakRssMiB();
}
BENCHMARK(BM_OffscreenContext)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GameFirstFrame(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    UseScratchData();
    HeadlessHost host(1.0 / 60.0, 1280, 720);
    size_t carPictureBytes = 0;
    for (auto _ : state) {
        auto world = std::make_unique<World>(host.clock());
        content::ConfigureProject(*world);
        EventSystem::current();
        AudioSystem::DriveFromWorld(*world);
        world->scenes().LoadSceneImmediate(0);
        RunFrames(host, *world, 1);
        state.PauseTiming();  // the world's end is not start-up
        carPictureBytes = 0;
        for (const auto& car : Resources::LoadAll<CarObject>("Cars")) {
            const auto& page = *car->carPageConfig;
            for (const auto& t : {page.outlineTexture, page.regionTexture, page.paintSprite->texture(), page.backgroundSprite->texture()})
                if (t) carPictureBytes += t->cpuPixelBytes() + t->encodedBytes();
        }
        world.reset();
        state.ResumeTiming();
    }
    state.counters["peak_rss_MiB"] = PeakRssMiB();
    state.counters["car_pictures_MiB"] = static_cast<double>(carPictureBytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_GameFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AudioFolder(benchmark::State& state) {
    const bool streamed = state.range(0) == 1;
    const fs::path folder = engine::AssetRoot::Path("Resources/Audio");
    size_t samples = 0;
    for (auto _ : state) {
        auto world = std::make_unique<World>(std::make_shared<ManualClock>());
        if (streamed) {
            AudioClip::RegisterResourceLoader();
            for (auto& c : Resources::LoadAll<AudioClip>("Audio")) samples += static_cast<size_t>(c->samples());
        } else {
            for (auto& e : fs::directory_iterator(folder)) {
                std::ifstream in(e.path(), std::ios::binary);
                std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
                samples += static_cast<size_t>(AudioClip::FromOggBytes(e.path().stem().string(), bytes)->samples());
            }
        }
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(samples);
    state.counters["peak_rss_MiB"] = PeakRssMiB();
}
BENCHMARK(BM_AudioFolder)->ArgName("streamed")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
