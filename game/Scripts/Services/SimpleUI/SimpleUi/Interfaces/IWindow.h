/*
 * The contract between a window and its layer: the window takes a state, steps back on request,
 * and gives its name and elements.
 */
#pragma once
#include <string>
#include <vector>

#include "Scripts/Services/SimpleUI/SimpleUi/Interfaces/IUiElement.h"
#include "Scripts/Services/SimpleUI/SimpleUi/Models/UiWindowState.h"

namespace SimpleUi::Interfaces {

class IWindow {
public:
    virtual ~IWindow() = default;
    virtual std::string Name() const = 0;
    virtual void SetState(const Models::UiWindowState& state) = 0;
    virtual void Back() = 0;
    virtual std::vector<IUiElement*> GetUiElements() = 0;
};

}  // namespace SimpleUi::Interfaces
