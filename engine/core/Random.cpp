#include "engine/core/Random.h"

namespace engine {

namespace {
std::mt19937 g_gen{5489u};
}

std::mt19937& Random::Generator() { return g_gen; }
void Random::InitState(uint32_t seed) { g_gen.seed(seed); }

int Random::Range(int min, int max) {
    if (max <= min) return min;
    std::uniform_int_distribution<int> d(min, max - 1);
    return d(g_gen);
}

float Random::value() {
    // 24 random bits mapped onto [0, 1] inclusive.
    uint32_t bits = g_gen() >> 8;
    return static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float max) { return min + (max - min) * value(); }

Vector2 Random::insideUnitCircle() {
    // Rejection sampling keeps the distribution uniform over the disc.
    for (;;) {
        Vector2 p{value() * 2.0f - 1.0f, value() * 2.0f - 1.0f};
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

}  // namespace engine
