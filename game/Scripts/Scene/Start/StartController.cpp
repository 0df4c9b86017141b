#include "Scripts/Scene/Start/StartController.h"

#include "Packages/LoadingWindow/Scripts/LoadingWindow.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Signals/SignalExtensions.h"

namespace Scene::Start {

using SimpleUi::Signals::EWindowLayer;
using SimpleUi::Signals::SignalExtensions;

void StartController::Initialize() {
    // The hooks outlive this scene and its bus: they fire on the outermost bus of the chain, the project's,
    // where the Project layer's signals are declared (a fire on the scene's bus would end up there too).
    engine::di::SignalBus* bus = _signalBus;
    while (bus->parent()) bus = bus->parent();
    _sceneNavigator->SetOnSceneLoadingStart(
        _sceneNavigator->OnSceneLoadingStart() +
        engine::Action<>([bus] { SignalExtensions::OpenWindow<LoadingWindow>(*bus, EWindowLayer::Project); }));
    _sceneNavigator->SetOnSceneLoadingEnd(
        _sceneNavigator->OnSceneLoadingEnd() +
        engine::Action<>([bus] { SignalExtensions::BackWindow(*bus, EWindowLayer::Project); }));
}

}  // namespace Scene::Start
