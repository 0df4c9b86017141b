/*
 * Binds the analytics service as a single shared instance.
 */
#pragma once
#include "Scripts/Services/AnalyticsService/AnalyticsService.h"
#include "engine/di/DiContainer.h"
#include "engine/di/Installer.h"

namespace Services::AnalyticsService {
class AnalyticsServiceInstaller : public engine::di::Installer {
public:
    void InstallBindings(engine::di::DiContainer& container) override {
        // The leading :: is required: inside this namespace the bare name finds the namespace
        // Services::AnalyticsService, not the class.
        container.BindInterfacesAndSelfTo<::AnalyticsService>().AsSingle();
    }
};
}  // namespace Services::AnalyticsService
