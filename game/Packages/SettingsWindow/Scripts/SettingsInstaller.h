#pragma once
// Binds the settings panel in a context: one copy of the view template under the given parent, the
// controller, the window, and the SettingsSignal on the context's bus (the bus the main menu's gate action
// fires on).
#include "engine/core/Prefab.h"
#include "engine/di/Installer.h"

class SettingsInstaller : public engine::di::Installer {
public:
    SettingsInstaller(engine::PrefabPtr viewTemplate, engine::Transform* parent)
        : viewTemplate_(std::move(viewTemplate)), parent_(parent) {}

    void InstallBindings(engine::di::DiContainer& container) override;

private:
    engine::PrefabPtr viewTemplate_;
    engine::Transform* parent_;
};
