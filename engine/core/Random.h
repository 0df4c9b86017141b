#pragma once
// All of the engine's randomness comes from this one generator; tests seed it with InitState.
#include <cstdint>
#include <random>

#include "engine/core/Math.h"

namespace engine {

class Random {
public:
    static void InitState(uint32_t seed);
    // An integer in [min, max); returns min when max <= min.
    static int Range(int min, int max);
    // A float in [min, max] (both ends included).
    static float Range(float min, float max);
    // A float in [0, 1].
    static float value();
    // A point inside or on the circle of radius 1.
    static Vector2 insideUnitCircle();
    static std::mt19937& Generator();
};

}  // namespace engine
