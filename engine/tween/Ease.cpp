/*
 * Turns a normalised time into eased progress with one closed formula per curve and no state kept
 * between calls. Evaluate settles both ends of the range first, so the formulas see t strictly
 * between 0 and 1 and need not hit the end values themselves. Elastic and bounce curves go through
 * small helpers; the In and InOut bounces reuse the Out bounce, mirrored or halved. Name maps the
 * same enumerators to text, so a new curve needs a case in both switches.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace engine::Easing {

namespace {
constexpr float kPi = 3.14159265358979323846f;
constexpr float kHalfPi = kPi * 0.5f;
constexpr float kTwoPi = kPi * 2.0f;

// Four parabolas of equal steepness, each shifted to its own low point. Because n equals d * d,
// neighbouring pieces meet at exactly 1: at t = 2 / d the second piece gives 0.25 + 0.75, and at t
// = 2.5 / d the third gives 0.0625 + 0.9375. Changing n or d alone opens gaps between the pieces.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Elastic curves: a sine of the given period under an exponential envelope. The phase shift s makes the
// curve start (or end) exactly on the rest value for any amplitude >= 1.
float ElasticPhase(float amplitude, float period) { return period / kTwoPi * std::asin(1.0f / amplitude); }

// At t = 1 the envelope is 1 and the phase shift makes the sine term give 1. Near t = 0 the
// envelope is still about 2^-10, so the exact 0 at the start comes from Evaluate's guard.
float InElastic(float t, float amplitude, float period) {
    float s = ElasticPhase(amplitude, period);
    float u = t - 1.0f;
    return -(amplitude * std::exp2(10.0f * u) * std::sin((u - s) * kTwoPi / period));
}

// The mirror case: the phase shift gives exactly 0 at t = 0, while at t = 1 a remainder of up to
// about amplitude / 1024 is left for Evaluate's guard to remove.
float OutElastic(float t, float amplitude, float period) {
    float s = ElasticPhase(amplitude, period);
    return amplitude * std::exp2(-10.0f * t) * std::sin((t - s) * kTwoPi / period) + 1.0f;
}
}  // namespace

float Evaluate(Ease ease, float t, float param, float period) {
    if (!(t > 0.0f)) return 0.0f;  // also catches NaN
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.0f - std::cos(t * kHalfPi);
        case Ease::OutSine: return std::sin(t * kHalfPi);
        case Ease::InOutSine: return -0.5f * (std::cos(kPi * t) - 1.0f);
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2.0f - t);
        // Both halves give 0.5 at t = 0.5; here the second is -1 + 3 * 0.5. The other InOut curves
        // keep the same meeting point.
        case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: {
            float u = t - 1.0f;
            return u * u * u + 1.0f;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            float u = 2.0f * t - 2.0f;
            return 0.5f * u * u * u + 1.0f;
        }
        case Ease::InQuart: return t * t * t * t;
        case Ease::OutQuart: {
            float u = t - 1.0f;
            return 1.0f - u * u * u * u;
        }
        case Ease::InOutQuart: {
            if (t < 0.5f) return 8.0f * t * t * t * t;
            float u = t - 1.0f;
            return 1.0f - 8.0f * u * u * u * u;
        }
        case Ease::InQuint: return t * t * t * t * t;
        case Ease::OutQuint: {
            float u = t - 1.0f;
            return 1.0f + u * u * u * u * u;
        }
        case Ease::InOutQuint: {
            if (t < 0.5f) return 16.0f * t * t * t * t * t;
            float u = t - 1.0f;
            return 1.0f + 16.0f * u * u * u * u * u;
        }
        // Tends to 2^-10, about 0.001, as t nears 0, so the early return for t <= 0 is what makes
        // the curve start at 0.
        case Ease::InExpo: return std::exp2(10.0f * (t - 1.0f));
        case Ease::OutExpo: return 1.0f - std::exp2(-10.0f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? 0.5f * std::exp2(20.0f * t - 10.0f) : 1.0f - 0.5f * std::exp2(-20.0f * t + 10.0f);
        case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc: {
            float u = t - 1.0f;
            return std::sqrt(1.0f - u * u);
        }
        case Ease::InOutCirc: {
            if (t < 0.5f) return 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t));
            float u = 2.0f * t - 2.0f;
            return 0.5f * (std::sqrt(1.0f - u * u) + 1.0f);
        }
        case Ease::InElastic:
        case Ease::OutElastic:
        case Ease::InOutElastic: {
            // ElasticPhase takes asin(1 / amplitude), which is NaN for amplitudes between 0 and 1,
            // hence the floor of 1.
            float amplitude = param < 1.0f ? 1.0f : param;
            bool inOut = ease == Ease::InOutElastic;
            float p = period > 0.0f ? period : (inOut ? 0.45f : 0.3f);
            if (ease == Ease::InElastic) return InElastic(t, amplitude, p);
            if (ease == Ease::OutElastic) return OutElastic(t, amplitude, p);
            // Each half runs a whole elastic curve in doubled time, so the period counts in that
            // stretched time: 0.45 here spans 0.225 of the full tween.
            return t < 0.5f ? 0.5f * InElastic(2.0f * t, amplitude, p) : 0.5f + 0.5f * OutElastic(2.0f * t - 1.0f, amplitude, p);
        }
        case Ease::InBack: {
            // Zero stands for the default, so an overshoot of exactly 0 cannot be asked for. With
            // 1.70158 the curve dips to about -0.1 near t = 0.42.
            float s = param != 0.0f ? param : DefaultOvershoot;
            return t * t * ((s + 1.0f) * t - s);
        }
        case Ease::OutBack: {
            float s = param != 0.0f ? param : DefaultOvershoot;
            float u = t - 1.0f;
            return u * u * ((s + 1.0f) * u + s) + 1.0f;
        }
        case Ease::InOutBack: {
            // Each half is drawn at half height, which would also halve the dip. The factor raises
            // 1.70158 to about 2.595, whose dip of about 0.2 halves back to 0.1.
            float s = (param != 0.0f ? param : DefaultOvershoot) * 1.525f;
            if (t < 0.5f) {
                float u = 2.0f * t;
                return 0.5f * (u * u * ((s + 1.0f) * u - s));
            }
            float u = 2.0f * t - 2.0f;
            return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
        }
        // Time and value are both flipped, so the small bounces come first and the long rise last.
        case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t)) : 0.5f + 0.5f * OutBounce(2.0f * t - 1.0f);
    }
    // Reached for a value outside the listed enumerators, which then behaves like Linear.
    return t;
}

// Returns string literals, so the pointer stays valid for the whole run and must not be freed. A
// value outside the enumerators gives "?" rather than null.
const char* Name(Ease ease) {
    switch (ease) {
        case Ease::Linear: return "Linear";
        case Ease::InSine: return "InSine";
        case Ease::OutSine: return "OutSine";
        case Ease::InOutSine: return "InOutSine";
        case Ease::InQuad: return "InQuad";
        case Ease::OutQuad: return "OutQuad";
        case Ease::InOutQuad: return "InOutQuad";
        case Ease::InCubic: return "InCubic";
        case Ease::OutCubic: return "OutCubic";
        case Ease::InOutCubic: return "InOutCubic";
        case Ease::InQuart: return "InQuart";
        case Ease::OutQuart: return "OutQuart";
        case Ease::InOutQuart: return "InOutQuart";
        case Ease::InQuint: return "InQuint";
        case Ease::OutQuint: return "OutQuint";
        case Ease::InOutQuint: return "InOutQuint";
        case Ease::InExpo: return "InExpo";
        case Ease::OutExpo: return "OutExpo";
        case Ease::InOutExpo: return "InOutExpo";
        case Ease::InCirc: return "InCirc";
        case Ease::OutCirc: return "OutCirc";
        case Ease::InOutCirc: return "InOutCirc";
        case Ease::InElastic: return "InElastic";
        case Ease::OutElastic: return "OutElastic";
        case Ease::InOutElastic: return "InOutElastic";
        case Ease::InBack: return "InBack";
        case Ease::OutBack: return "OutBack";
        case Ease::InOutBack: return "InOutBack";
        case Ease::InBounce: return "InBounce";
        case Ease::OutBounce: return "OutBounce";
        case Ease::InOutBounce: return "InOutBounce";
    }
    return "?";
}

}  // namespace engine::Easing
