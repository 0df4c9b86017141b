#pragma once
#include "Scripts/Services/SimpleUI/SimpleUi/Interfaces/IWindow.h"

namespace SimpleUi::Signals {

// Notice: this window was closed by a step back.
struct SignalCloseWindow {
    explicit SignalCloseWindow(Interfaces::IWindow* window) : Window(window) {}
    Interfaces::IWindow* Window;
};

}  // namespace SimpleUi::Signals
