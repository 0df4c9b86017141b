#pragma once
// Raised when a value has no entry in one of the game's fixed tables; it carries the value.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace Infrastructure {
class UnmatchedValueException : public std::invalid_argument {
public:
    explicit UnmatchedValueException(int64_t value)
        : std::invalid_argument("Unmatched value was " + std::to_string(value) + "."), value_(value) {}
    int64_t value() const { return value_; }

private:
    int64_t value_;
};
}  // namespace Infrastructure
