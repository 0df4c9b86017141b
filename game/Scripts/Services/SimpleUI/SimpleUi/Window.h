#pragma once
// The type every window derives from (the open-by-type request takes a Window class).
#include "Scripts/Services/SimpleUI/SimpleUi/Interfaces/IWindow.h"
#include "engine/di/Deps.h"

namespace SimpleUi {

class Window : public ::SimpleUi::Interfaces::IWindow {
public:
    std::string Name() const override = 0;
    void SetState(const Models::UiWindowState& state) override = 0;
    void Back() override = 0;
    std::vector<::SimpleUi::Interfaces::IUiElement*> GetUiElements() override = 0;

    // What BindInterfacesTo binds a window to.
    using Interfaces = engine::Interfaces<::SimpleUi::Interfaces::IWindow>;

protected:
    Window() = default;
};

}  // namespace SimpleUi
