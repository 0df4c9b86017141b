#pragma once
// An addressable element of a view; its id is the instance id of its object.
#include "Scripts/Services/SimpleUI/SimpleUi/Interfaces/IUiElement.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace SimpleUi::Abstracts {

class UiElementView : public engine::Behaviour, public Interfaces::IUiElement {
public:
    std::string Name() const override = 0;
    int Id() const override { return gameObject()->GetInstanceID(); }
    void Highlight() override = 0;
    void Reset() override = 0;
};

}  // namespace SimpleUi::Abstracts
