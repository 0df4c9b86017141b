#pragma once
// The request to put the parental gate in front of an action: Callback runs only after a right answer.
#include <functional>
#include <utility>

class GateSignal {
public:
    explicit GateSignal(std::function<void()> callback) : Callback(std::move(callback)) {}
    const std::function<void()> Callback;
};
