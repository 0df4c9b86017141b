#pragma once
// Both bind the one scene navigator of their context. The project context uses the first; nothing installs
// the second.
#include "Source/SceneNavigator.h"
#include "engine/di/DiContainer.h"
#include "engine/di/Installer.h"

namespace Source {
class SceneNavigatorMonoInstaller : public engine::di::Installer {
public:
    void InstallBindings(engine::di::DiContainer& container) override {
        container.BindInterfacesAndSelfTo<SceneNavigator>().AsSingle();
    }
};
class SceneNavigatorInstaller : public SceneNavigatorMonoInstaller {};
}  // namespace Source
