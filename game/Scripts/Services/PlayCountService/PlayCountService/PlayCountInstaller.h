/*
 * Binds the launch counter as a single shared instance, so one count serves all who resolve it.
 */
#pragma once
#include "Scripts/Services/PlayCountService/PlayCountService/PlayCountService.h"
#include "engine/di/DiContainer.h"
#include "engine/di/Installer.h"

namespace Services::PlayCountService::PlayCountService {
class PlayCountInstaller : public engine::di::Installer {
public:
    void InstallBindings(engine::di::DiContainer& container) override {
        // The :: picks the global class; the bare name would find the enclosing namespace.
        container.BindInterfacesAndSelfTo<::PlayCountService>().AsSingle();
    }
};
}  // namespace Services::PlayCountService::PlayCountService
