#pragma once
#include <string>

namespace SimpleUi::Interfaces {

class IWindowState {
public:
    virtual ~IWindowState() = default;
    // The name of the window the layer's windows controller last made current.
    virtual const std::string& CurrentWindowName() const = 0;
};

}  // namespace SimpleUi::Interfaces
