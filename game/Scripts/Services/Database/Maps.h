#pragma once
// The places of the location map.
#include <cstdint>

namespace Services::Database {
enum class Maps : int32_t { City = 0, Jungle = 1, Farm = 2, Desert = 3, Castle = 4, Winter = 5 };
}  // namespace Services::Database
