#pragma once
// The elements of one window by name, as they were when the window became active. Two elements of the same
// name refuse the table (std::invalid_argument); an absent name is std::out_of_range.
#include <string>
#include <unordered_map>
#include <vector>

#include "Scripts/Services/SimpleUI/SimpleUi/Models/ElementData.h"

namespace SimpleUi::Models {

class WindowData {
public:
    WindowData(std::string name, const std::vector<Interfaces::IUiElement*>& elements);
    const std::string Name;
    Interfaces::IUiElement* GetElement(const std::string& name) const;

private:
    std::unordered_map<std::string, ElementData> _elements;
};

}  // namespace SimpleUi::Models
