#pragma once
// The start scene's installer: the start controller, a single instance of that scene's context.
#include "Scripts/Scene/Start/StartController.h"
#include "engine/di/Installer.h"

namespace Scene::Start {

class StartInstaller : public engine::di::Installer {
public:
    void InstallBindings(engine::di::DiContainer& container) override {
        container.BindInterfacesAndSelfTo<StartController>().AsSingle();
    }
};

}  // namespace Scene::Start
