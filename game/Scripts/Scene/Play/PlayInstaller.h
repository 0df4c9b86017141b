#pragma once
// The play scene's installer, on the object that carries the PlayView: the view as an existing instance and
// the controller, each a single instance of the scene's context.
#include "Scripts/Scene/Play/PlayController.h"
#include "Scripts/Scene/Play/PlayView.h"
#include "engine/di/Installer.h"

namespace Scene::Play {

class PlayInstaller : public engine::di::MonoInstaller {
public:
    void InstallBindings(engine::di::DiContainer& container) override {
        container.BindInterfacesAndSelfTo<PlayView>().FromInstance(gameObject()->GetComponent<PlayView>()).AsSingle();
        container.BindInterfacesAndSelfTo<PlayController>().AsSingle();
    }
};

}  // namespace Scene::Play
