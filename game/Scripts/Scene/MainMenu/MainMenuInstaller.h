#pragma once
// Sits on the object with the MainMenuView: binds that view and the controller (whose Initialize and Dispose
// run after those of order 0 in the same context, so the settings panel has applied the stored music state
// before the menu asks for its music).
#include "Scripts/Scene/MainMenu/MainMenuController.h"
#include "engine/di/DiContainer.h"
#include "engine/di/Installer.h"

namespace Scene::MainMenu {

class MainMenuInstaller : public engine::di::MonoInstaller {
public:
    static constexpr int kControllerExecutionOrder = 1;

    void InstallBindings(engine::di::DiContainer& container) override {
        auto* view = gameObject()->GetComponent<MainMenuView>();
        if (!view) throw engine::di::InjectionError("[MainMenuInstaller] No MainMenuView on " + gameObject()->name());
        container.BindInterfacesAndSelfTo<MainMenuView>().FromInstance(view).AsSingle();
        container.BindExecutionOrder<MainMenuController>(kControllerExecutionOrder);
        container.BindInterfacesAndSelfTo<MainMenuController>().AsSingle();
    }
};

}  // namespace Scene::MainMenu
