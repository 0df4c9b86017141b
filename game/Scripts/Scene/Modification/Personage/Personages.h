#pragma once
// The drivers. A value's lower-case name is the driver's skin name and its analytics value.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace Scene::Modification::Personage {
enum class Personages : int32_t { panda = 0, fox = 1, dog = 2, cat = 3 };

inline std::string ToString(Personages p) {
    switch (p) {
        case Personages::panda: return "panda";
        case Personages::fox: return "fox";
        case Personages::dog: return "dog";
        case Personages::cat: return "cat";
    }
    // Like the text form of an undefined enumeration value: its number.
    return std::to_string(static_cast<int32_t>(p));
}
}  // namespace Scene::Modification::Personage
