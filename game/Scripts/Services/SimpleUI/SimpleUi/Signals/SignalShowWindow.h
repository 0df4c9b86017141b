#pragma once
#include "Scripts/Services/SimpleUI/SimpleUi/Interfaces/IWindow.h"

namespace SimpleUi::Signals {

// Notice: this window was opened.
struct SignalShowWindow {
    explicit SignalShowWindow(Interfaces::IWindow* window) : Window(window) {}
    Interfaces::IWindow* Window;
};

}  // namespace SimpleUi::Signals
