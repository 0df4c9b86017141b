#pragma once
// Gives a context its windows controller for one layer and declares that layer's window signals. The
// project context carries one for the Project layer; a scene may carry one for Local.
//
//     context->AddInstaller<SimpleUi::SimpleUiInstaller>(SimpleUi::Signals::EWindowLayer::Local);
#include "Scripts/Services/SimpleUI/SimpleUi/Signals/EWindowLayer.h"
#include "engine/di/Installer.h"

namespace SimpleUi {

class SimpleUiInstaller : public engine::di::Installer {
public:
    SimpleUiInstaller() = default;
    explicit SimpleUiInstaller(Signals::EWindowLayer layer) : windowLayer(layer) {}

    void InstallBindings(engine::di::DiContainer& container) override;

    Signals::EWindowLayer windowLayer = Signals::EWindowLayer::Local;
};

}  // namespace SimpleUi
