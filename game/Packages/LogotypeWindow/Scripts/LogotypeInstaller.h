#pragma once
// Binds the splash in its scene's context (which also holds the window framework): one copy of the view
// template under the given parent, its controller and the window.
#include "engine/core/Prefab.h"
#include "engine/di/Installer.h"

class LogotypeInstaller : public engine::di::Installer {
public:
    LogotypeInstaller(engine::PrefabPtr viewTemplate, engine::Transform* parent)
        : viewTemplate_(std::move(viewTemplate)), parent_(parent) {}

    void InstallBindings(engine::di::DiContainer& container) override;

private:
    engine::PrefabPtr viewTemplate_;
    engine::Transform* parent_;
};
