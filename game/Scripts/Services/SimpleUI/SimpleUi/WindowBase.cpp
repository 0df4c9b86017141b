/*
 * Fans each window call out to the controllers in list order. State changes take two steps: every
 * controller first receives its state or steps back, then ProcessState applies the results.
 */
#include "Scripts/Services/SimpleUI/SimpleUi/WindowBase.h"

namespace SimpleUi {

void WindowBase::SetState(const Models::UiWindowState& state) {
    for (size_t i = 0; i < _controllers.size(); ++i)
        _controllers[i]->SetState(Models::UiControllerState(state.IsActive(), state.InFocus(), static_cast<int32_t>(i)));
    ProcessState();
}

void WindowBase::Back() {
    for (auto* controller : _controllers) controller->Back();
    ProcessState();
}

std::vector<::SimpleUi::Interfaces::IUiElement*> WindowBase::GetUiElements() {
    std::vector<::SimpleUi::Interfaces::IUiElement*> all;
    for (auto* controller : _controllers) {
        auto elements = controller->GetUiElements();
        all.insert(all.end(), elements.begin(), elements.end());
    }
    return all;
}

void WindowBase::Inject(engine::di::DiContainer& container) {
    // Must be set before AddControllers, because AddController resolves through this pointer.
    _container = &container;
    AddControllers();
}

void WindowBase::ProcessState() {
    // Two separate loops, so that no controller processes its state while another's order is still
    // pending.
    for (auto* controller : _controllers) controller->ProcessStateOrder();
    for (auto* controller : _controllers) controller->ProcessState();
}

}  // namespace SimpleUi
