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
#include "engine/host/Host.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Prefs.h"

namespace {

int Run(const app::Options& opt) {
    std::string dataDir = engine::DataFolder::Resolve(opt.dataDir);
    engine::Application::SetPersistentDataPath(dataDir);
    engine::Prefs::Open(dataDir);
    if (opt.seed) engine::Random::InitState(*opt.seed);

    std::unique_ptr<engine::Host> host;
    if (!opt.headless) {
        try {
            host = std::make_unique<engine::WindowHost>("Doodle Drive", 1280, 720);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "doodledrive: %s; running headless\n", e.what());
        }
    }
    if (!host) host = std::make_unique<engine::HeadlessHost>();
    int frames = opt.frames;
    if (frames < 0 && host->headless()) frames = app::kDefaultHeadlessFrames;

    {
        engine::World world(host->clock());
        content::ConfigureProject(world);
        world.scenes().LoadSceneImmediate(0);
        engine::RunFrames(*host, world, frames);
    }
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
    try {
        return Run(opt);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "doodledrive: fatal: %s\n", e.what());
        return 1;
    }
}
