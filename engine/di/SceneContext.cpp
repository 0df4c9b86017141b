/*
 * Gives a scene its own container, a child of the project context's, and ties its life to the
 * component's callbacks. Installers queue up in one list, owned or merely referenced, and Awake
 * walks that list, so one added later binds nothing. Start runs the container and OnDestroy shuts
 * it down.
 */
#include "engine/di/SceneContext.h"

#include "engine/core/GameObject.h"
#include "engine/di/ProjectContext.h"
#include "engine/di/SignalBusInstaller.h"

namespace engine::di {

void SceneContext::AddInstaller(std::unique_ptr<Installer> installer) {
    if (installer) installers_.push_back(InstallerEntry{std::move(installer), nullptr});
}

void SceneContext::AddInstaller(std::function<void(DiContainer&)> install) {
    AddInstaller(std::make_unique<FunctionInstaller>(std::move(install)));
}

void SceneContext::AddMonoInstaller(MonoInstaller* installer) {
    if (installer) installers_.push_back(InstallerEntry{nullptr, installer});
}

DiContainer& SceneContext::Container() {
    if (!container_) throw InjectionError("[SceneContext] The scene context has no container yet (it makes it in Awake)");
    return *container_;
}

void SceneContext::Awake() {
    Transform* t = transform();
    if (!t->parent()) t->SetAsFirstSibling();

    DiContainer& project = ProjectContext::Instance().Container();
    container_ = std::make_unique<DiContainer>(&project);
    container_->SetScene(gameObject()->scene());
    container_->Bind<SceneContext>().FromInstance(this);
    if (project.HasBinding<SignalBus>()) SignalBusInstaller::Install(*container_);

    for (auto& entry : installers_) {
        if (entry.owned)
            entry.owned->InstallBindings(*container_);
        else if (MonoInstaller* mono = entry.mono.get())
            mono->InstallBindings(*container_);
    }

    // Injection follows the installers because the components' Inject methods resolve what those
    // have just bound.
    container_->InjectScene(gameObject()->scene());

    container_->ResolveRoots();
}

void SceneContext::Start() {
    if (container_) container_->Start();
}

void SceneContext::OnDestroy() {
    if (!container_) return;
    // container_ stays set during Shutdown, so code run from there can still call Container(),
    // which throws once the pointer is reset.
    container_->Shutdown();
    container_.reset();
}

}  // namespace engine::di
