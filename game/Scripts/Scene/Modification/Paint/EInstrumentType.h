#pragma once
// The paint tools, in tool-bar order.
#include <cstdint>

namespace Scene::Modification::Paint {
enum class EInstrumentType : int32_t { Sponge = 0, Brush = 1, Marker = 2, Spray = 3, StarStamp = 4, HeartStamp = 5, TrailStamp = 6, SmileStamp = 7 };
}  // namespace Scene::Modification::Paint
