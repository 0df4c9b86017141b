#pragma once
// The project context: one container for the whole run, parent of every scene context's container. It is
// built when the first SceneContext wakes (or on the first Instance() call) from the installers the game set
// beforehand, and lives as long as the World (its Dispose hooks run when the World is destroyed, after the
// scenes).
//
//     engine::di::ProjectContext::SetInstallers({engine::di::InstallerOf<ProjectInstaller>()});
//
// Building it: install every installer in order, create the non-lazy objects and the hook objects, run
// Initialize, start ticking. Prefab copies its container makes without a parent survive scene loads.
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/di/DiContainer.h"
#include "engine/di/Installer.h"

namespace engine::di {

class ProjectContext final : public WorldService {
public:
    explicit ProjectContext(World& world);
    ~ProjectContext() override;

    // The installers used the next time a project context is built (process-wide).
    static void SetInstallers(std::vector<InstallerFactory> installers);
    // The current world's project context, built if it was not yet.
    static ProjectContext& Instance();
    // Whether the current world has built its project context.
    static bool HasInstance();

    DiContainer& Container() { return *container_; }

private:
    void Build();

    World& world_;
    std::vector<std::unique_ptr<Installer>> installers_;  // kept: bindings may point into them
    std::unique_ptr<DiContainer> container_;
    bool built_ = false;
};

}  // namespace engine::di
