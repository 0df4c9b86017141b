#pragma once
// The base of every window controller and screen controller: owns one view (T) and a stack of the states
// its window gave it. SetState pushes, Back pops; ProcessState applies the difference between what is shown
// now and the current state, calling the hooks only on a change (show or hide before focus):
//
//     class LoadingController : public SimpleUi::Abstracts::UiController<LoadingView> { ... };
//
// The view is injected after construction (Inject), so a subclass need not take it in its constructor. A
// subclass that has its own Inject(DiContainer&) calls this one first.
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "Scripts/Services/SimpleUI/SimpleUi/Interfaces/IUiController.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Interfaces/IUiView.h"
#include "engine/di/DiContainer.h"

namespace SimpleUi::Abstracts {

template <class T>
class UiController : public Interfaces::IUiController {
public:
    bool IsActive() const final { return isActive_; }
    bool InFocus() const final { return inFocus_; }

    void SetState(const Models::UiControllerState& state) final {
        _states.push_back(state);
        _currentState = state;
    }

    void ProcessStateOrder() final {
        if (_currentState && _currentState->IsActive) AsView()->SetOrder(_currentState->Order);
    }

    void ProcessState() final {
        if (!_currentState) return;  // never given a state: never processed
        if (isActive_ != _currentState->IsActive) {
            isActive_ = _currentState->IsActive;
            if (isActive_) {
                Show();
                OnShow();
            } else {
                Hide();
                OnHide();
            }
        }
        if (inFocus_ != _currentState->InFocus) {
            inFocus_ = _currentState->InFocus;
            OnHasFocus(inFocus_);
        }
    }

    void Back() final {
        if (!_states.empty()) _states.pop_back();
        if (!_states.empty()) {
            Models::UiControllerState previous = _states.back();
            _states.pop_back();
            SetState(previous);
        } else {
            _currentState = _defaultState;
        }
    }

    virtual void OnShow() {}
    virtual void OnHide() {}
    virtual void OnHasFocus(bool inFocus) { (void)inFocus; }

    // Field injection of the view, called by the container right after construction.
    void Inject(engine::di::DiContainer& container) { view_ = container.Resolve<T>(); }

    // The states given and not taken back, oldest first (for inspection).
    const std::vector<Models::UiControllerState>& States() const { return _states; }

protected:
    UiController() = default;
    T* View() const { return view_; }

private:
    std::vector<Interfaces::IUiElement*> GetUiElements() final { return AsView()->GetUiElements(); }

    Interfaces::IUiView* AsView() const {
        static_assert(std::is_base_of_v<Interfaces::IUiView, T>, "A controller's view type implements IUiView");
        if (!view_) throw std::logic_error("[UiController] The controller has no view: bind it with BindUiView");
        return view_;
    }
    void Show() { AsView()->Show(); }
    void Hide() { AsView()->Hide(); }

    std::vector<Models::UiControllerState> _states;
    Models::UiControllerState _defaultState{false, false, 0};
    std::optional<Models::UiControllerState> _currentState;
    T* view_ = nullptr;
    bool isActive_ = false;
    bool inFocus_ = false;
};

}  // namespace SimpleUi::Abstracts
