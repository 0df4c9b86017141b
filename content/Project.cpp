/*
 * Prepares a fresh world before its first scene. The resource loaders are registered first, then
 * the cars under a log capture whose errors go into the ProjectStartReport service; after that
 * come the project-wide installers, the developer switch, the scene list and the locales.
 * ProjectStartFailure later reads the same report.
 */
#include "content/Project.h"

#include "content/Locales.h"

#include "Packages/LoadingWindow/Scripts/LoadingInstaller.h"
#include "Scripts/Infrastructure/ProjectInstaller.h"
#include "Scripts/Services/RatingService/RatingInstaller.h"
#include "Scripts/Services/AppMetricaService/AppMetricaInstaller.h"
#include "Scripts/Services/SimpleUI/SimpleUi/SimpleUiInstaller.h"
#include "Source/SceneNavigatorInstaller.h"
#include "content/Cars.h"
#include "content/LoadingScreen.h"
#include "content/MainMenuScene.h"
#include "content/ProjectScenes.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/di/ProjectContext.h"
#include "engine/platform/AppMetrica.h"
#include "engine/render/RenderResources.h"

namespace content {

void ConfigureProject(engine::World& world, const ProjectOptions& options) {
    engine::RegisterRenderResourceLoaders();
    engine::AudioClip::RegisterResourceLoader();
    {
        // The capture lasts to the end of this block, so only errors from RegisterCars are
        // gathered here. Other log listeners are silenced unless keepLog is set.
        engine::ScopedLogCapture capture(/*silenceOthers=*/!options.keepLog);
        engine::Debug::SetLogEnabled(true);  // heard whatever the switch says; the capture puts it back
        RegisterCars();
        auto& report = world.Service<Infrastructure::ProjectStartReport>();
        // Only errors and exceptions count as failures. They are appended in the order they were
        // logged, which lets ProjectStartFailure take the front entry as the first.
        for (auto& e : capture->entries)
            if (e.type == engine::LogType::Error || e.type == engine::LogType::Exception) report.failures.push_back(e.message);
    }

    auto appMetrica = engine::MakePrefab("AppMetrica", [](engine::GameObject& root) {
        root.AddComponent<engine::AppMetricaObject>();
    });
    engine::di::ProjectContext::SetInstallers({
        engine::di::InstallerOf<Infrastructure::ProjectInstaller>(options.keepLog),
        engine::di::InstallerOf<Source::SceneNavigatorMonoInstaller>(),
        engine::di::InstallerOf<AppMetricaInstaller>(appMetrica, engine::PrefabPtr{}),
        // The Project window layer and the loading overlay on it: made by the project context without a
        // parent, so the overlay outlives every scene switch.
        engine::di::InstallerOf<SimpleUi::SimpleUiInstaller>(SimpleUi::Signals::EWindowLayer::Project),
        engine::di::InstallerOf<LoadingInstaller>(LoadingScreenPrefab(), static_cast<engine::Transform*>(nullptr)),
        engine::di::InstallerOf<RatingInstaller>(),  // once per process: one surviving rating object
    });
    world.Service<DeveloperMode>().on = options.developer;
    world.scenes().SetSceneList(ProjectScenes());
    InstallLocales(world);
}

std::string ProjectStartFailure(engine::World& world) {
    // FindService may give null, so asking before a report exists is allowed and returns an empty
    // string, as does a report without failures.
    auto* report = world.FindService<Infrastructure::ProjectStartReport>();
    return report && !report->failures.empty() ? report->failures.front() : std::string();
}

}  // namespace content
