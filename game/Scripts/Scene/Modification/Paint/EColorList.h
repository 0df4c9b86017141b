#pragma once
// The palette colours, in palette order.
#include <cstdint>

namespace Scene::Modification::Paint {
enum class EColorList : int32_t { Yellow = 0, Red = 1, Green = 2, LightBlue = 3, Blue = 4, Magenta = 5, Pink = 6, Turquoise = 7, White = 8, Black = 9 };
}  // namespace Scene::Modification::Paint
