#pragma once
#include <vector>

#include "Scripts/Services/SimpleUI/SimpleUi/Interfaces/IWindow.h"

namespace SimpleUi::Interfaces {

class IWindowsController {
public:
    virtual ~IWindowsController() = default;
    // The opened windows, bottom first: back() is the top of the stack, the last one opened.
    virtual const std::vector<IWindow*>& Windows() const = 0;
    // Closes every open window (each with its close notice) and forgets the current window.
    virtual void Reset() = 0;
};

}  // namespace SimpleUi::Interfaces
