#pragma once
// Easing curves: each maps the normalised time t in [0, 1] to a progress value that starts at exactly 0 and
// ends at exactly 1 (Back and Elastic overshoot in between). Tweens use OutQuad unless told otherwise.
#include <cstdint>

namespace engine {

enum class Ease : uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

namespace Easing {
// How far Back eases pull back / overshoot (the classic 10 % overshoot).
inline constexpr float DefaultOvershoot = 1.70158f;
// Elastic eases: amplitude (values below 1 count as 1) and period (0 picks 0.3, or 0.45 for InOutElastic).
inline constexpr float DefaultAmplitude = 1.0f;
inline constexpr float DefaultPeriod = 0.0f;

// The eased value of t. t is clamped to [0, 1]; t = 0 gives exactly 0 and t = 1 exactly 1 for every curve.
// `param` is the overshoot for Back eases and the amplitude for Elastic ones; 0 means the default.
float Evaluate(Ease ease, float t, float param = 0.0f, float period = DefaultPeriod);
const char* Name(Ease ease);
}  // namespace Easing

}  // namespace engine
