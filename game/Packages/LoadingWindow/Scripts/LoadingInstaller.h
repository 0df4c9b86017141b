#pragma once
// Binds the loading window: its controller, one copy of the view template under the given parent (none:
// the copy survives scene loads when the project context makes it) and the window. It belongs in the
// context whose windows controller serves the Project layer.
#include "engine/core/Prefab.h"
#include "engine/di/Installer.h"

class LoadingInstaller : public engine::di::Installer {
public:
    explicit LoadingInstaller(engine::PrefabPtr viewTemplate, engine::Transform* parent = nullptr)
        : viewTemplate_(std::move(viewTemplate)), parent_(parent) {}

    void InstallBindings(engine::di::DiContainer& container) override;

private:
    engine::PrefabPtr viewTemplate_;
    engine::Transform* parent_;
};
