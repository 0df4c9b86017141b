#pragma once
// The context of one scene: a behaviour its builder places in the scene (first, on an object of its own),
// with the scene's installers. Its execution order is the lowest there is, so it wakes before every other
// behaviour of the scene:
//
//   Awake:     the project context is built if there is none yet; a container is made whose parent is the
//              project's (with a SignalBus of its own when the project has one); the installers run in the
//              order they were added; every IInjectable component of the scene (inactive ones too) is
//              injected, before its own Awake; the non-lazy objects and the hook objects are made.
//   Start:     Initialize hooks (before any other Start of the scene), then the tick hooks run every frame.
//   OnDestroy: (scene unload) the tick hooks stop, Dispose hooks run, the container and what it owns go.
//
// Its object moves to the front of the scene's roots when it wakes, so at unload it is destroyed before the
// scene's other objects and the Dispose hooks still see them.
//
//     auto* context = engine::GameObject::Create("SceneContext")->AddComponent<engine::di::SceneContext>();
//     context->AddInstaller<GarageInstaller>();
//     context->AddMonoInstaller(garageRoot->AddComponent<GarageSceneInstaller>());
//
// Build it inside a scene builder (or on an inactive object, activated once its installers are in): added to
// an active object outside a scene load, it wakes at once.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/di/DiContainer.h"
#include "engine/di/Installer.h"

namespace engine::di {

class SceneContext : public Behaviour {
public:
    static constexpr int kExecutionOrder = -1'000'000;
    int ExecutionOrder() const override { return kExecutionOrder; }

    void AddInstaller(std::unique_ptr<Installer> installer);
    void AddInstaller(std::function<void(DiContainer&)> install);
    template <class T, class... Args>
    T& AddInstaller(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        AddInstaller(std::unique_ptr<Installer>(std::move(owned)));
        return ref;
    }
    void AddMonoInstaller(MonoInstaller* installer);

    // The scene's container (null before Awake and after OnDestroy).
    DiContainer* container() const { return container_.get(); }
    DiContainer& Container();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    struct InstallerEntry {
        std::unique_ptr<Installer> owned;
        Ref<MonoInstaller> mono;
    };
    std::vector<InstallerEntry> installers_;
    std::unique_ptr<DiContainer> container_;
};

}  // namespace engine::di
