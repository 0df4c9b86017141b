/*
 * Builds the name table of one window's elements and looks them up in it. It stores pointers only,
 * so the elements must outlive the table.
 */
#include "Scripts/Services/SimpleUI/SimpleUi/Models/WindowData.h"

#include <stdexcept>

namespace SimpleUi::Models {

WindowData::WindowData(std::string name, const std::vector<Interfaces::IUiElement*>& elements) : Name(std::move(name)) {
    for (Interfaces::IUiElement* element : elements) {
        ElementData data(element);
        // A separate copy, because data is handed over in the emplace call while the error message
        // still needs the name.
        std::string key = data.Name;
        if (!_elements.emplace(key, std::move(data)).second)
            throw std::invalid_argument("[WindowData] Window '" + Name + "' has two elements named '" + key + "'");
    }
}

Interfaces::IUiElement* WindowData::GetElement(const std::string& name) const {
    auto it = _elements.find(name);
    if (it == _elements.end())
        throw std::out_of_range("[WindowData] Window '" + Name + "' has no element named '" + name + "'");
    return it->second.Element;
}

}  // namespace SimpleUi::Models
