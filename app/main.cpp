// Doodle Drive: the desktop game and the headless runner.
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "app/Options.h"
#include "content/Project.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/audio/AudioSystem.h"
#include "engine/host/Host.h"
#include "engine/input/EventSystem.h"
#include "engine/input/InputScript.h"
#include "engine/platform/AppMetrica.h"
#include "app/demos/RenderDemo.h"
#include "engine/render/ScreenCapture.h"
#include "app/demos/UIDemo.h"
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
    static const Demo demos[] = {{"render", app::demos::BuildRenderDemoScene}, {"ui", app::demos::BuildUIDemoScene}};
    for (const Demo& d : demos)
        if (name == d.name) return &d;
    return nullptr;
}

int Run(const app::Options& opt) {
    engine::AssetRoot::SetCommandLine(opt.assetDir);
    engine::AssetRoot::Folder();  // no assets, no game: stop here with the places that were tried
    std::string dataDir = engine::DataFolder::Resolve(opt.dataDir);
    engine::Application::SetPersistentDataPath(dataDir);
    engine::Prefs::Open(dataDir);
    if (opt.seed) engine::Random::InitState(*opt.seed);
    if (!opt.analyticsLog.empty()) engine::AppMetrica::Instance().SetLogFile(opt.analyticsLog);
    std::vector<engine::InputScript::Step> script;
    if (!opt.script.empty()) script = engine::InputScript::Load(opt.script);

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

    {
        engine::World world(host->clock());
        if (const Demo* demo = opt.demo.empty() ? nullptr : FindDemo(opt.demo))
            world.scenes().SetSceneList({{demo->name, demo->build}});
        else
            content::ConfigureProject(world);
        engine::EventSystem::current();  // pointer events reach the scene from the first frame
        if (!script.empty()) engine::InputScript::Run(world, std::move(script));
        // Sound: SDL's output in a window (its dummy driver without a sound card); by hand, in step with the
        // clock, when headless.
        if (host->headless() || !engine::AudioSystem::StartDeviceOutput()) engine::AudioSystem::DriveFromWorld(world);
        auto& recorder = world.Service<engine::FrameRecorder>();
        recorder.KeepLastFrame(!opt.screenshot.empty());
        recorder.SaveEvery(opt.screenshotEvery, opt.screenshotDir);
        world.scenes().LoadSceneImmediate(0);
        engine::RunFrames(*host, world, frames);
        if (!opt.screenshot.empty() && !recorder.WriteLastFrame(opt.screenshot))
            throw std::runtime_error("could not save the screenshot: " + recorder.lastError());
        if (!recorder.lastError().empty()) throw std::runtime_error("could not save a screenshot: " + recorder.lastError());
    }
    engine::AudioSystem::Close();
    if (!engine::Prefs::Save()) throw std::runtime_error("could not save the preferences in " + dataDir);
    return engine::Application::exitCode();
}

}  // namespace

int main(int argc, char** argv) {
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
