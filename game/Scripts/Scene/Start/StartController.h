#pragma once
// Ties the scene navigator to the loading window: from its Initialize on, every switch through the
// navigator opens the loading window on the Project layer when it starts and goes back one window on that
// layer when it ends. The hooks stay on the navigator for the whole run (the start scene loads once).
#include "Source/ISceneNavigator.h"
#include "engine/di/Deps.h"
#include "engine/di/Hooks.h"
#include "engine/di/SignalBus.h"

namespace Scene::Start {

class StartController : public engine::di::IInitializable {
public:
    using Deps = engine::Deps<Source::ISceneNavigator*, engine::di::SignalBus*>;

    StartController(Source::ISceneNavigator* sceneNavigator, engine::di::SignalBus* signalBus)
        : _sceneNavigator(sceneNavigator), _signalBus(signalBus) {}

    void Initialize() override;

private:
    Source::ISceneNavigator* const _sceneNavigator;
    engine::di::SignalBus* const _signalBus;
};

}  // namespace Scene::Start
