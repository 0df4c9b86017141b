#pragma once
// The listener list of a widget event (a button's onClick, a toggle's onValueChanged). AddListener returns a
// handle that RemoveListener takes; listeners run in the order they were added. A listener may add or remove
// listeners while the event runs: one added first runs on the next invocation, one removed runs no more. An
// exception thrown by a listener is logged and the other listeners still run.
#include <exception>
#include <functional>

#include "engine/core/Debug.h"
#include "engine/core/Event.h"

namespace engine {

template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;
    using Handle = typename Event<void(Args...)>::Handle;

    Handle AddListener(Listener fn) {
        return event_.Add([fn = std::move(fn)](Args... args) {
            try {
                fn(args...);
            } catch (...) {
                Debug::LogException(std::current_exception());
            }
        });
    }
    void RemoveListener(Handle handle) { event_.Remove(handle); }
    void RemoveAllListeners() { event_.Clear(); }
    bool HasListeners() const { return !event_.Empty(); }
    void Invoke(Args... args) { event_.Invoke(args...); }

private:
    Event<void(Args...)> event_;
};

}  // namespace engine
