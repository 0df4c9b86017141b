#pragma once
// A list of callbacks without arguments that can lose one again: Add returns the id that Remove takes;
// Invoke runs a snapshot in the order of adding, so a listener may add or remove listeners meanwhile.
#include <cstddef>
#include <functional>
#include <vector>

namespace Play {

class Listeners {
public:
    size_t Add(std::function<void()> fn) {
        size_t id = next_++;
        entries_.push_back({id, std::move(fn)});
        return id;
    }
    void Remove(size_t id) {
        std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
    }
    void Clear() { entries_.clear(); }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void Invoke() const {
        auto copy = entries_;
        for (auto& e : copy)
            if (e.fn) e.fn();
    }

private:
    struct Entry {
        size_t id;
        std::function<void()> fn;
    };
    std::vector<Entry> entries_;
    size_t next_ = 1;
};

}  // namespace Play
