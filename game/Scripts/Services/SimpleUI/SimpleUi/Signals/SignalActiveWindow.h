#pragma once
#include "Scripts/Services/SimpleUI/SimpleUi/Interfaces/IWindow.h"

namespace SimpleUi::Signals {

// Notice: this window became current.
struct SignalActiveWindow {
    explicit SignalActiveWindow(Interfaces::IWindow* window) : Window(window) {}
    Interfaces::IWindow* Window;
};

}  // namespace SimpleUi::Signals
