#pragma once
// The name of the window the layer's windows controller last made current. One per layer; every object of
// the context reads it as IWindowState, only the windows controller writes it.
#include <string>

#include "Scripts/Services/SimpleUI/SimpleUi/Interfaces/IWindowState.h"

namespace SimpleUi {

class WindowState : public Interfaces::IWindowState {
public:
    const std::string& CurrentWindowName() const override { return currentWindowName_; }
    void SetCurrentWindowName(std::string name) { currentWindowName_ = std::move(name); }

private:
    std::string currentWindowName_;
};

}  // namespace SimpleUi
