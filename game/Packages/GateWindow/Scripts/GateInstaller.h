#pragma once
// Binds the parental gate in a context that also holds the window framework: the gate's controller comes to
// life when that context's windows controller makes the gate window. Declares GateSignal on the context's bus.
#include "engine/core/Prefab.h"
#include "engine/di/Installer.h"

class GateInstaller : public engine::di::Installer {
public:
    GateInstaller(engine::PrefabPtr viewTemplate, engine::Transform* parent)
        : viewTemplate_(std::move(viewTemplate)), parent_(parent) {}

    void InstallBindings(engine::di::DiContainer& container) override;

private:
    engine::PrefabPtr viewTemplate_;
    engine::Transform* parent_;
};
