#pragma once
// The request to put the parental gate in front of an action: the action runs only after a right answer.
#include <functional>
#include <utility>

struct GateSignal {
    explicit GateSignal(std::function<void()> callback = {}) : Callback(std::move(callback)) {}
    const std::function<void()> Callback;
};
