#pragma once
// A multicast callback list: listeners are added with a handle and removed by it; invoking runs them in the
// order they were added. Removing or adding during an invocation is safe (the change applies afterwards).
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class Sig>
class Event;

template <class... Args>
class Event<void(Args...)> {
public:
    using Handler = std::function<void(Args...)>;
    using Handle = uint64_t;

    Handle Add(Handler h) {
        Handle id = ++nextId_;
        handlers_.push_back({id, std::move(h)});
        return id;
    }
    void Remove(Handle id) {
        for (auto& e : handlers_)
            if (e.id == id) e.id = 0;
        if (depth_ == 0) Compact();
    }
    void Clear() {
        for (auto& e : handlers_) e.id = 0;
        if (depth_ == 0) handlers_.clear();
    }
    bool Empty() const {
        for (auto& e : handlers_)
            if (e.id) return false;
        return true;
    }
    void Invoke(Args... args) {
        // The depth is restored even when a handler throws, so removals are never held back for good.
        struct Depth {
            Event* e;
            ~Depth() {
                if (--e->depth_ == 0) e->Compact();
            }
        } guard{this};
        ++depth_;
        size_t n = handlers_.size();
        for (size_t i = 0; i < n; ++i) {
            if (handlers_[i].id == 0) continue;
            auto h = handlers_[i].fn;  // a copy: the list may grow while it runs
            h(args...);
        }
    }
    void operator()(Args... args) { Invoke(std::forward<Args>(args)...); }

private:
    struct Entry {
        Handle id;
        Handler fn;
    };
    void Compact() {
        std::erase_if(handlers_, [](const Entry& e) { return e.id == 0; });
    }
    std::vector<Entry> handlers_;
    Handle nextId_ = 0;
    int depth_ = 0;
};

}  // namespace engine
