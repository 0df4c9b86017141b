#pragma once
// An element with its name, read once when the record is made.
#include <string>

#include "Scripts/Services/SimpleUI/SimpleUi/Interfaces/IUiElement.h"

namespace SimpleUi::Models {

class ElementData {
public:
    explicit ElementData(Interfaces::IUiElement* element) : Name(element->Name()), Element(element) {}
    const std::string Name;
    Interfaces::IUiElement* const Element;
};

}  // namespace SimpleUi::Models
