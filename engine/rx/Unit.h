#pragma once
// The value of a stream that only says "it happened" (a timer firing, a button click, a frame passing).

namespace engine::rx {

struct Unit {
    constexpr bool operator==(const Unit&) const = default;
};

inline constexpr Unit unit{};

}  // namespace engine::rx
