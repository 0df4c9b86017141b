#pragma once
// Request: open a window, named by its class or by its name (exactly one is set).
#include <optional>
#include <string>
#include <typeindex>

namespace SimpleUi::Signals {

struct SignalOpenWindow {
    explicit SignalOpenWindow(std::type_index type) : Type(type) {}
    explicit SignalOpenWindow(std::string name) : Name(std::move(name)) {}

    std::optional<std::type_index> Type;
    std::string Name;
};

}  // namespace SimpleUi::Signals
