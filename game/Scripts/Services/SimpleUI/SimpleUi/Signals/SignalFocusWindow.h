#pragma once
#include "Scripts/Services/SimpleUI/SimpleUi/Interfaces/IWindow.h"

namespace SimpleUi::Signals {

// Notice: this window got the focus.
struct SignalFocusWindow {
    explicit SignalFocusWindow(Interfaces::IWindow* window) : Window(window) {}
    Interfaces::IWindow* Window;
};

}  // namespace SimpleUi::Signals
