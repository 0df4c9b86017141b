#pragma once
// A window: a constant name and an ordered list of controllers, frontmost first. A window state becomes one
// controller state per controller (with the controller's index as its order); all orders are applied before
// any view is switched on or off.
//
//     class LoadingWindow : public SimpleUi::WindowBase {
//     public:
//         std::string Name() const override { return "Loading"; }
//     protected:
//         void AddControllers() override { AddController<LoadingController>(); }
//     };
#include <vector>

#include "Scripts/Services/SimpleUI/SimpleUi/Interfaces/IUiController.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Window.h"
#include "engine/di/DiContainer.h"

namespace SimpleUi {

class WindowBase : public Window {
public:
    std::string Name() const override = 0;
    void SetState(const Models::UiWindowState& state) override;
    void Back() override;
    std::vector<::SimpleUi::Interfaces::IUiElement*> GetUiElements() override;

    // Called once by the container right after it made the window: keeps the container, then AddControllers.
    void Inject(engine::di::DiContainer& container);

    const std::vector<::SimpleUi::Interfaces::IUiController*>& Controllers() const { return _controllers; }

protected:
    WindowBase() = default;
    virtual void AddControllers() = 0;

    // Appends the container's single instance of TController.
    template <class TController>
    void AddController() {
        static_assert(std::is_base_of_v<::SimpleUi::Interfaces::IUiController, TController>,
                      "A window's controller implements IUiController");
        _controllers.push_back(_container->Resolve<TController>());
    }

private:
    void ProcessState();

    std::vector<::SimpleUi::Interfaces::IUiController*> _controllers;
    engine::di::DiContainer* _container = nullptr;
};

}  // namespace SimpleUi
