#pragma once
// An interface element that can be addressed by name inside its window (see UiMapperManager).
#include <string>

namespace SimpleUi::Interfaces {

class IUiElement {
public:
    virtual ~IUiElement() = default;
    virtual std::string Name() const = 0;
    // The instance id of the element's object.
    virtual int Id() const = 0;
    virtual void Highlight() = 0;
    virtual void Reset() = 0;
};

}  // namespace SimpleUi::Interfaces
