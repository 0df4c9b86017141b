// Doodle Drive: the desktop game and the headless runner.
#include <climits>
#include <csignal>
#include <cstdio>
#include <exception>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/demos/DriveDemo.h"
#include "app/demos/FiguresDemo.h"
#include "app/demos/PaintDemo.h"
#include "app/demos/RenderDemo.h"
#include "app/demos/UIDemo.h"
#include "app/demos/VideoDemo.h"
#include "content/Project.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/host/Host.h"
#include "engine/input/EventSystem.h"
#include "engine/input/InputScript.h"
#include "engine/platform/AppMetrica.h"
#include "engine/platform/Browser.h"
#include "engine/render/ScreenCapture.h"
#include "engine/storage/AssetRoot.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Prefs.h"

namespace {

// Scenes that show one part of the engine on its own (--demo NAME).
struct Demo {
    const char* name;
    engine::SceneBuilder build;
};
const Demo* FindDemo(const std::string& name) {
    static const Demo demos[] = {{"render", app::demos::BuildRenderDemoScene}, {"ui", app::demos::BuildUIDemoScene},
                                      {"figures", app::demos::BuildFiguresDemoScene},
                                      {"paint", app::demos::BuildPaintDemoScene},
                                      {"video", app::demos::BuildVideoDemoScene},
                                      {"drive", app::demos::BuildDriveDemoScene}};
    for (const Demo& d : demos)
        if (name == d.name) return &d;
    return nullptr;
}

// How a run ended: its fatal errors (each printed as "doodledrive: fatal: ..."), or the signal that stopped it.
struct Outcome {
    std::vector<std::string> failures;
    int stopSignal = 0;
};

// The frames of the run; everything that fails here is added to the outcome and the rest still happens.
void Play(const app::Options& opt, std::vector<engine::InputScript::Step> script, Outcome& out) {
    if (!opt.analyticsLog.empty()) engine::AppMetrica::Instance().SetLogFile(opt.analyticsLog);

    std::unique_ptr<engine::Host> host;
    if (!opt.headless) {
        try {
            host = std::make_unique<engine::WindowHost>("Doodle Drive", opt.width, opt.height);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "doodledrive: %s; running headless\n", e.what());
        }
    }
    if (!host) host = std::make_unique<engine::HeadlessHost>(1.0 / 60.0, opt.width, opt.height);
    int frames = opt.frames;
    if (frames < 0 && host->headless()) frames = app::kDefaultHeadlessFrames;

    engine::World world(host->clock());
    // Web pages open in the system browser only from a window; headless runs log them instead.
    if (!host->headless()) engine::Browser::Of(world).UseSystemOpener(true);
    bool game = opt.demo.empty();
    if (!game)
        world.scenes().SetSceneList({{FindDemo(opt.demo)->name, FindDemo(opt.demo)->build}});
    else
        content::ConfigureProject(world, {opt.developer, opt.developer});
    engine::EventSystem::current();  // pointer events reach the scene from the first frame
    if (!script.empty()) engine::InputScript::Run(world, std::move(script));
    // Sound: SDL's output in a window (its dummy driver without a sound card); by hand, in step with the
    // clock, when headless.
    if (host->headless() || !engine::AudioSystem::StartDeviceOutput()) engine::AudioSystem::DriveFromWorld(world);
    auto& recorder = world.Service<engine::FrameRecorder>();
    recorder.KeepLastFrame(!opt.screenshot.empty());
    recorder.SaveEvery(opt.screenshotEvery, opt.screenshotDir);
    // The first failed frame of a series is what the report names; the series stops there (a folder that
    // cannot be written to will not take the next frame either) while the run goes on.
    std::string seriesError;
    if (opt.screenshotEvery > 0)
        world.AddHook(
            engine::Phase::Render,
            [&] {
                if (seriesError.empty() && !recorder.lastError().empty()) {
                    seriesError = recorder.lastError();
                    recorder.SaveEvery(0, "");
                }
            },
            INT_MAX);

    world.scenes().LoadSceneImmediate(0);
    std::string startFailure = game ? content::ProjectStartFailure(world) : std::string();
    if (startFailure.empty()) {
        engine::RunFrames(*host, world, frames);
        if (game) startFailure = content::ProjectStartFailure(world);  // a project context that started late
    }
    if (!startFailure.empty()) out.failures.push_back("the game could not start: " + startFailure);
    out.stopSignal = engine::StopSignalReceived();
    if (!seriesError.empty()) out.failures.push_back("could not save the screenshot series: " + seriesError);
    if (!opt.screenshot.empty() && !recorder.WriteLastFrame(opt.screenshot))
        out.failures.push_back("could not save the screenshot: " + recorder.lastError());
}

// Why the last write in the folder failed, as the system says it.
int Run(const app::Options& opt) {
    // The input script first: a bad one ends the run before anything is touched.
    std::vector<engine::InputScript::Step> script;
    if (!opt.script.empty()) script = engine::InputScript::Load(opt.script);
    engine::AssetRoot::SetCommandLine(opt.assetDir);
    engine::AssetRoot::Folder();  // no assets, no game: stop here with the places that were tried
    engine::Random::InitState(opt.seed ? *opt.seed : std::random_device{}());
    std::string dataDir = engine::DataFolder::Resolve(opt.dataDir);
    engine::Application::SetPersistentDataPath(dataDir);
    engine::Prefs::Open(dataDir);

    Outcome out;
    try {
        Play(opt, std::move(script), out);
    } catch (const std::exception& e) {
        out.failures.push_back(e.what());
    }
    engine::AudioSystem::Close();
    // Whatever else failed, the launch and the child's settings are kept.
    if (!engine::Prefs::Save())
        out.failures.push_back("could not save the preferences in " + dataDir + ": " + engine::Prefs::lastError());

    for (const std::string& f : out.failures) std::fprintf(stderr, "doodledrive: fatal: %s\n", f.c_str());
    if (!out.failures.empty()) return 1;
    if (out.stopSignal) {
        std::fprintf(stderr, "doodledrive: stopped by %s; the preferences are saved\n",
                     out.stopSignal == SIGINT ? "SIGINT" : "SIGTERM");
        return 128 + out.stopSignal;
    }
    return engine::Application::exitCode();
}

}  // namespace

int main(int argc, char** argv) {
    engine::InstallStopSignalHandlers();
    app::Options opt;
    try {
        opt = app::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const app::UsageError& e) {
        std::fprintf(stderr, "doodledrive: %s\n%s", e.what(), app::UsageText());
        return 2;
    }
    if (opt.help) {
        std::fputs(app::UsageText(), stdout);
        return 0;
    }
    if (!opt.demo.empty() && !FindDemo(opt.demo)) {
        std::fprintf(stderr, "doodledrive: unknown demo '%s'\n%s", opt.demo.c_str(), app::UsageText());
        return 2;
    }
    try {
        return Run(opt);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "doodledrive: fatal: %s\n", e.what());
        return 1;
    }
}
