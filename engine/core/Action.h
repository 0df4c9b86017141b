#pragma once
// A multicast callback held by value: listeners are combined into it (a += b), invoking runs them all in
// the order they were combined. Copies are independent, so an owner can expose it as a read-write property
// that listeners read, extend and write back. A listener that changes the property while it runs affects
// only later invocations.
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Action {
public:
    using Fn = std::function<void(Args...)>;
    Action() = default;
    Action(Fn fn) {  // NOLINT: a single function converts to an action
        if (fn) fns_.push_back(std::move(fn));
    }
    Action& operator+=(const Action& other) {
        fns_.insert(fns_.end(), other.fns_.begin(), other.fns_.end());
        return *this;
    }
    friend Action operator+(Action a, const Action& b) { return a += b; }
    explicit operator bool() const { return !fns_.empty(); }
    size_t size() const { return fns_.size(); }
    void Invoke(Args... args) const {
        auto copy = fns_;
        for (auto& f : copy) f(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    std::vector<Fn> fns_;
};

}  // namespace engine
