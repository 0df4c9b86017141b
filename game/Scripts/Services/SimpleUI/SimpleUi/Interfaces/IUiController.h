#pragma once
#include <vector>

#include "Scripts/Services/SimpleUI/SimpleUi/Interfaces/IUiElement.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Models/UiControllerState.h"

namespace SimpleUi::Interfaces {

class IUiController {
public:
    virtual ~IUiController() = default;
    virtual bool IsActive() const = 0;
    virtual bool InFocus() const = 0;
    // Pushes the state and makes it current; nothing visible changes until ProcessState.
    virtual void SetState(const Models::UiControllerState& state) = 0;
    virtual void ProcessStateOrder() = 0;
    virtual void ProcessState() = 0;
    // Takes the current state back: the one before it becomes current again (or the default state).
    virtual void Back() = 0;
    virtual std::vector<IUiElement*> GetUiElements() = 0;
};

}  // namespace SimpleUi::Interfaces
