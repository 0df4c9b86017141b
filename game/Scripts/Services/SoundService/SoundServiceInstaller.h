/*
 * Binds the sound service as a single shared instance, reachable through its interfaces and its
 * own type.
 */
#pragma once
#include "Scripts/Services/SoundService/SoundService.h"
#include "engine/di/DiContainer.h"
#include "engine/di/Installer.h"

class SoundServiceInstaller : public engine::di::Installer {
public:
    void InstallBindings(engine::di::DiContainer& container) override {
        container.BindInterfacesAndSelfTo<SoundService>().AsSingle();
    }
};
