#include "content/Project.h"

#include "Scripts/Infrastructure/ProjectInstaller.h"
#include "Scripts/Services/AppMetricaService/AppMetricaInstaller.h"
#include "Source/SceneNavigatorInstaller.h"
#include "content/Cars.h"
#include "content/ProjectScenes.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/World.h"
#include "engine/di/ProjectContext.h"
#include "engine/platform/AppMetrica.h"
#include "engine/render/RenderResources.h"

namespace content {

void ConfigureProject(engine::World& world) {
    engine::RegisterRenderResourceLoaders();
    engine::AudioClip::RegisterResourceLoader();
    RegisterCars();

    auto appMetrica = engine::MakePrefab("AppMetrica", [](engine::GameObject& root) {
        root.AddComponent<engine::AppMetricaObject>();
    });
    engine::di::ProjectContext::SetInstallers({
        engine::di::InstallerOf<Infrastructure::ProjectInstaller>(),
        engine::di::InstallerOf<Source::SceneNavigatorMonoInstaller>(),
        engine::di::InstallerOf<AppMetricaInstaller>(appMetrica, engine::PrefabPtr{}),
    });
    world.scenes().SetSceneList(ProjectScenes());
}

}  // namespace content
