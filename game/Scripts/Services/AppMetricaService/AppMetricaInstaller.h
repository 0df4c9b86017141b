#pragma once
// Brings up the analytics SDK's prepared object, then binds the sink that reports to it.
#include "Scripts/Services/AppMetricaService/AppMetricaService.h"
#include "engine/core/Prefab.h"
#include "engine/di/DiContainer.h"
#include "engine/di/Installer.h"

class AppMetricaInstaller : public engine::di::Installer {
public:
    AppMetricaInstaller(engine::PrefabPtr appmetricaAndroid, engine::PrefabPtr appmetricaIOS)
        : appmetricaAndroid(std::move(appmetricaAndroid)), appmetricaIOS(std::move(appmetricaIOS)) {}
    void InstallBindings(engine::di::DiContainer& container) override {
        if (appmetricaAndroid) engine::Instantiate(*appmetricaAndroid);
        container.BindInterfacesAndSelfTo<AppMetricaService>().AsSingle();
    }

    engine::PrefabPtr appmetricaAndroid;
    engine::PrefabPtr appmetricaIOS;  // not read: the game runs the Android set-up
};
