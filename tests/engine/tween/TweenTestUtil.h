#pragma once
// Small helpers shared by the tween tests.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/tween/Tweens.h"

namespace tween_test {

// A plain float to tween, with the call shape game code uses for its own fields.
struct Box {
    float v = 0;
    int writes = 0;
    engine::Tween To(float end, float duration) {
        return engine::Tweens::To([this] { return v; },
                                  [this](float x) {
                                      v = x;
                                      ++writes;
                                  },
                                  end, duration);
    }
};

// The difference between two angles in degrees, in [0, 180].
inline float AngleGap(float a, float b) {
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return d > 180.0f ? 360.0f - d : d;
}

inline void ExpectVecNear(engine::Vector3 a, engine::Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace tween_test
