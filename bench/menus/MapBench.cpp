// Frame cost of the map screen and of the promotion strip under llvmpipe at 1280x720.
//
//   BM_MapFrame:   a whole 1/60 s frame of the "Map" scene (map picture, figure, seven buttons) drawn and
//                  finished (glFinish); cpu_ms is the frame without the renderer's draw pass (everything but
//                  the GL work); allocs_per_frame counts operator new calls in the timed frames.
//   BM_StripFrame: the same for a full-width strip of six cached banners scrolling by itself.
//
//   build/bench/bench_MapBench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
// Compare frame_ms with the anchor frame of ../shared/anchors/llvmpipe_frame (run.sh) on the same machine.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Packages/CrossPromo/CrossPromoAdapter.h"
#include "Packages/GateWindow/Scripts/GateSignal.h"
#include "Scripts/Services/AnalyticsService/IAnalyticsService.h"
#include "Scripts/Services/Database/DatabaseService.h"
#include "Scripts/Services/SoundService/ISoundService.h"
#include "Source/SceneNavigator.h"
#include "bench/support/CountingAllocator.h"
#include "content/CrossPromoStrip.h"
#include "content/MapScene.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/di/Di.h"
#include "engine/di/SignalBusInstaller.h"
#include "engine/host/Host.h"
#include "engine/net/Http.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"

namespace fs = std::filesystem;
using SteadyClock = std::chrono::steady_clock;

namespace {

// Made on the first call and kept until the process exits, so both benchmarks share one host. Its
// own clock does not drive the frames; each Screen advances a ManualClock instead.
engine::HeadlessHost& Context() {
    static engine::HeadlessHost host(1.0 / 60.0, 1280, 720);
    return host;
}

// A sound service that drops every request. PlaySound also drops its callback without calling it,
// so a scene that waits for a sound to end would wait forever here.
struct QuietSound : ISoundService {
    // LastBackgroundMusic returns a reference, so the string has to be a member that outlives the
    // call.
    std::string none;
    bool IsBackgroundMuted() const override { return false; }
    const std::string& LastBackgroundMusic() const override { return none; }
    float LastBackgroundMusicVolume() const override { return 0; }
    void PlaySound(const std::string&, std::function<void()>, bool, float) override {}
    void StopSound(const std::string&) override {}
    void StopAllSounds() override {}
    void Background(const std::string&, float) override {}
    void SetBackgroundMuteState(bool) override {}
};
struct QuietAnalytics : IAnalyticsService {
    void SendReport(const std::vector<std::string>&) override {}
    void SendReport(AnalyticsEnum) override {}
    void SendContentReport(const std::vector<std::string>&) override {}
};
// Keeps the DatabaseService implementation but empties Initialize, so whatever the base class does
// there stays out of the benchmark.
struct Database : Services::Database::DatabaseService {
    void Initialize() override {}
};

// Owns one world with a single scene, steps it by hand and supplies the services the scene
// resolves. The constructor already loads the scene and runs the settling frames, so anything the
// scene reads from outside, such as the data path, must be set before a Screen is made.
struct Screen {
    explicit Screen(engine::SceneBuilder build) : clock(std::make_shared<engine::ManualClock>()) {
        Context();
        engine::Screen::SetSize(1280, 720);
        // The installer captures this and binds the addresses of members, so a Screen must stay
        // where it was built and its services must outlive the world. It is registered before the
        // world is made and the scene loaded.
        engine::di::ProjectContext::SetInstallers({engine::di::InstallerFunction([this](engine::di::DiContainer& c) {
            engine::di::SignalBusInstaller::Install(c);
            c.Bind<ISoundService>().FromInstance(&sound);
            c.Bind<IAnalyticsService>().FromInstance(&analytics);
            c.Bind<Services::Database::IDatabaseService>().FromInstance(&database);
            c.BindInterfacesAndSelfTo<Source::SceneNavigator>().AsSingle();
        })});
        world = std::make_unique<engine::World>(clock);
        // Set before the scene loads, so its code finds no network from the start and the timing
        // does not depend on a connection.
        engine::Reachability::Of(*world).Override(engine::NetworkReachability::NotReachable);
        // The scene list keeps this lambda beyond the constructor's argument, hence the copy of
        // build. The camera is added after the scene's own objects.
        world->scenes().SetSceneList({{"Screen", [build] {
                                          build();
                                          auto* cam = engine::GameObject::Create("Camera");
                                          cam->transform()->SetPosition({0, 0, -10});
                                          cam->AddComponent<engine::Camera>();
                                      }}});
        world->scenes().LoadSceneImmediate(0);
        for (int i = 0; i < 10; ++i) Step();  // settle: pictures uploaded, buffers grown, programs compiled
    }
    ~Screen() {
        // The world goes first, while the services its objects point to still exist. Then the
        // installer list is emptied, because its lambda holds a pointer to this Screen.
        world.reset();
        engine::di::ProjectContext::SetInstallers({});
    }
    void Step() {
        // The clock moves by exactly 1/60 s per call however long drawing takes, so what a frame
        // shows depends on the number of steps and not on the machine's speed.
        clock->Advance(1.0 / 60.0);
        world->Frame();
    }
    QuietSound sound;
    QuietAnalytics analytics;
    Database database;
    std::shared_ptr<engine::ManualClock> clock;
    // Declared last, so it would also be destroyed before the clock and the services without the
    // explicit reset.
    std::unique_ptr<engine::World> world;
};

// The strip on a full-width root at the bottom of a 2560x1440 canvas, from a cache of the sample banners.
void BuildStrip() {
    auto* ctx = engine::GameObject::Create("SceneContext")->AddComponent<engine::di::SceneContext>();
    ctx->AddInstaller([](engine::di::DiContainer& c) { c.DeclareSignal<GateSignal>(); });
    auto* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
    scaler->SetUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    // On the 1280x720 screen this gives a scale of 0.5 on both axes, so the strip's 300 units are
    // 150 px high.
    scaler->SetReferenceResolution({2560, 1440});
    canvas->AddComponent<engine::GraphicRaycaster>();
    auto* root = canvas->AddChild("CrossPromoRoot");
    auto* rect = root->AddComponent<engine::RectTransform>();
    // The anchors span the parent's width but meet vertically. In the size delta below, 0
    // therefore means exactly as wide as the canvas, while 300 is the height itself.
    rect->SetAnchors({0, 0}, {1, 0});
    rect->SetSizeDelta({0, 300});
    rect->SetAnchoredPosition({0, 200});
    content::BuildCrossPromoStrip(root->transform());
}

// A cache of three 900x520 banners (drawn here: a gradient each) as the strip would have saved them.
fs::path StripCache() {
    // This folder becomes the persistent data path, with the pictures and their JSON in the
    // subfolder. The name is fixed, so files left by an earlier run are overwritten; the caller
    // deletes the folder.
    const fs::path dir = fs::temp_directory_path() / "doodledrive-bench-crosspromo";
    fs::create_directories(dir / "CrossPromoTexture");
    std::string records;
    for (int n = 0; n < 3; ++n) {
        engine::Texture2D banner(900, 520, engine::TextureFormat::RGB24);
        // Red starts 80 higher for each banner, so the three pictures differ, and green runs from
        // 0 to 224 across the width. The cast wraps red in the third banner: at y = 384, 160 + 96
        // = 256 becomes 0.
        for (int y = 0; y < 520; ++y)
            for (int x = 0; x < 900; ++x)
                banner.SetPixel32(x, y, {static_cast<uint8_t>(80 * n + y / 4), static_cast<uint8_t>(x / 4), 160, 255});
        const auto png = banner.EncodeToPNG();
        // The stream is a temporary, so the file is flushed and closed at the end of the
        // statement, before anything reads it.
        std::ofstream(dir / "CrossPromoTexture" / ("Pic" + std::to_string(n) + ".png"), std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        // The records are appended one after another; nothing is added here between them or around
        // them.
        records += RawItem{"App" + std::to_string(n), "https://doodledrive.app/apps/" + std::to_string(n), n, "", ""}.ToJson();
    }
    std::ofstream(dir / "CrossPromoTexture" / "JSON.json", std::ios::trunc) << records;
    return dir;
}

// Times a Screen that has already settled. Each iteration takes three clock readings: before the
// step, after it, and after the GL work has finished.
void Measure(benchmark::State& state, Screen& screen) {
    double frame = 0, cpu = 0;
    long long before = bench_support::Allocations();
    long long frames = 0;
    for (auto _ : state) {
        auto t0 = SteadyClock::now();
        screen.Step();
        auto t1 = SteadyClock::now();
        // Step can return while GL commands are still pending. Waiting here charges them to the
        // frame that issued them instead of the next one.
        engine::GraphicsDevice::Finish();
        auto t2 = SteadyClock::now();
        // The statistics are read after every step because the draw time subtracted below has to
        // belong to the frame just timed.
        const double drawPass = engine::RenderPipeline::Of(*screen.world).stats().drawSeconds;
        frame += std::chrono::duration<double>(t2 - t0).count();
        // Only the step counts here, less its draw pass. If the step takes 6 ms, 4 ms of it
        // drawing, and the finish another 5 ms, the frame is 11 ms and the CPU part 2 ms.
        cpu += std::chrono::duration<double>(t1 - t0).count() - drawPass;
        ++frames;
    }
    const double n = static_cast<double>(frames);
    state.counters["frame_ms"] = frame / n * 1e3;
    state.counters["cpu_ms"] = cpu / n * 1e3;
    state.counters["allocs_per_frame"] = static_cast<double>(bench_support::Allocations() - before) / n;
    // Taken from the last frame alone, not averaged like the other counters.
    state.counters["draw_calls"] = engine::RenderPipeline::Of(*screen.world).stats().drawCalls;
}

}  // namespace

static void BM_MapFrame(benchmark::State& state) {
    engine::Debug::ClearSinks();
    Screen screen(content::BuildMapScene);
    Measure(state, screen);
    engine::Debug::ResetToDefault();
}
// Real time decides the iteration count and the reported time, since llvmpipe rasterises on worker
// threads that the main thread's CPU time would miss.
BENCHMARK(BM_MapFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_StripFrame(benchmark::State& state) {
    engine::Debug::ClearSinks();
    const fs::path data = StripCache();
    // Must come before the Screen, whose constructor builds the strip and runs its first frames
    // against this cache.
    engine::Application::SetPersistentDataPath(data.string());
    {
        // The inner block destroys the Screen and its world before the data path is changed and
        // the folder deleted, so no scene object is alive when its files go.
        Screen screen(BuildStrip);
        Measure(state, screen);
    }
    engine::Application::SetPersistentDataPath("");
    fs::remove_all(data);
    engine::Debug::ResetToDefault();
}
BENCHMARK(BM_StripFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
