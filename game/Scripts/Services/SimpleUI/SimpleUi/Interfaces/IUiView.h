#pragma once
// What the framework does with a view: show it, hide it, order it among its siblings, re-parent it, list its
// named elements and destroy it.
#include <vector>

#include "Scripts/Services/SimpleUI/SimpleUi/Interfaces/IUiElement.h"

namespace engine {
class Transform;
}

namespace SimpleUi::Interfaces {

class IUiView {
public:
    virtual ~IUiView() = default;
    virtual bool IsShow() const = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual std::vector<IUiElement*> GetUiElements() = 0;
    // Order 0 is the frontmost child of the parent, 1 the one behind it, and so on.
    virtual void SetOrder(int index) = 0;
    virtual void SetParent(engine::Transform* parent) = 0;
    virtual void Destroy() = 0;
};

}  // namespace SimpleUi::Interfaces
