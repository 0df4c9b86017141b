/*
 * Binds the database as one shared instance, so those who resolve it see the same content and
 * current choices.
 */
#pragma once
#include "Scripts/Services/Database/DatabaseService.h"
#include "engine/di/DiContainer.h"
#include "engine/di/Installer.h"

namespace Services::Database {
class DatabaseInstaller : public engine::di::Installer {
public:
    void InstallBindings(engine::di::DiContainer& container) override {
        container.BindInterfacesAndSelfTo<DatabaseService>().AsSingle();
    }
};
}  // namespace Services::Database
