#pragma once
// The map's installer, on the object that carries the MapView: binds that view as it is and the controller,
// each a single instance of the scene's context.
#include "Scripts/Scene/Map/MapController.h"
#include "Scripts/Scene/Map/MapView.h"
#include "engine/core/GameObject.h"
#include "engine/di/DiContainer.h"
#include "engine/di/InjectionError.h"
#include "engine/di/Installer.h"

namespace Scene::Map {

class MapInstaller : public engine::di::MonoInstaller {
public:
    void InstallBindings(engine::di::DiContainer& container) override {
        auto* view = gameObject()->GetComponent<MapView>();
        if (!view) throw engine::di::InjectionError("[MapInstaller] No MapView on '" + gameObject()->name() + "'");
        container.BindInterfacesAndSelfTo<MapView>().FromInstance(view).AsSingle();
        container.BindInterfacesAndSelfTo<MapController>().AsSingle();
    }
};

}  // namespace Scene::Map
