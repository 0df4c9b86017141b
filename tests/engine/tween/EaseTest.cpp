/*
 * Checks the easing curves against hand-computed points and against rules that whole groups of
 * curves share: exact ends, clamped time, mirrored In and Out shapes, and a steady rise. Evaluate
 * is called with a curve and a time, and for Back and Elastic also with tuning values. The table
 * catches a wrong formula at single points, while the loops over AllEases cover curves that have
 * no row in it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/tween/Ease.h"

using engine::Ease;
namespace Easing = engine::Easing;

namespace {

struct EasePoint {
    Ease ease;
    float t;
    float expected;
};

// Values worked out by hand from the curves' definitions.
const std::vector<EasePoint> kKnownPoints = {
    {Ease::Linear, 0.25f, 0.25f},       {Ease::Linear, 0.5f, 0.5f},
    {Ease::InQuad, 0.25f, 0.0625f},     {Ease::InQuad, 0.5f, 0.25f},
    {Ease::OutQuad, 0.25f, 0.4375f},    {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::InOutQuad, 0.25f, 0.125f},   {Ease::InOutQuad, 0.5f, 0.5f},
    {Ease::InOutQuad, 0.75f, 0.875f},   {Ease::InCubic, 0.25f, 0.015625f},
    {Ease::InCubic, 0.5f, 0.125f},      {Ease::OutCubic, 0.25f, 0.578125f},
    {Ease::OutCubic, 0.5f, 0.875f},     {Ease::InOutCubic, 0.25f, 0.0625f},
    {Ease::InOutCubic, 0.5f, 0.5f},     {Ease::InOutCubic, 0.75f, 0.9375f},
    {Ease::InQuart, 0.5f, 0.0625f},     {Ease::OutQuart, 0.5f, 0.9375f},
    {Ease::InOutQuart, 0.25f, 0.03125f}, {Ease::InQuint, 0.5f, 0.03125f},
    {Ease::OutQuint, 0.5f, 0.96875f},   {Ease::InSine, 0.5f, 0.29289322f},
    {Ease::OutSine, 0.5f, 0.70710678f}, {Ease::InOutSine, 0.25f, 0.14644661f},
    {Ease::InOutSine, 0.5f, 0.5f},      {Ease::InExpo, 0.5f, 0.03125f},
    {Ease::OutExpo, 0.5f, 0.96875f},    {Ease::InCirc, 0.5f, 0.13397460f},
    {Ease::OutCirc, 0.5f, 0.86602540f}, {Ease::InBack, 0.5f, -0.0876975f},
    {Ease::OutBack, 0.5f, 1.0876975f},  {Ease::InOutBack, 0.25f, -0.0996818f},
    {Ease::OutBounce, 0.25f, 0.47265625f}, {Ease::OutBounce, 0.5f, 0.765625f},
    {Ease::OutBounce, 0.75f, 0.97265625f}, {Ease::InBounce, 0.5f, 0.234375f},
    {Ease::OutElastic, 0.25f, 0.91161165f}, {Ease::OutElastic, 0.5f, 1.015625f},
    {Ease::InElastic, 0.5f, -0.015625f},
};

// Counts up from 0 to InOutBounce, so it relies on the enum having no gaps and on InOutBounce
// being last. A curve added after it would be left out of the tests that loop over this list.
std::vector<Ease> AllEases() {
    std::vector<Ease> all;
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) all.push_back(static_cast<Ease>(i));
    return all;
}

}  // namespace

TEST(Ease, ValuesAtKnownPoints) {
    for (const auto& p : kKnownPoints) {
        SCOPED_TRACE(std::string(Easing::Name(p.ease)) + " at " + std::to_string(p.t));
        // For example, OutBounce at 0.25 is 7.5625 * 0.0625 = 0.47265625, and InBounce at 0.5 is 1
        // - 0.765625 = 0.234375.
        EXPECT_NEAR(Easing::Evaluate(p.ease, p.t), p.expected, 2e-6f);
    }
}

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
    for (Ease e : AllEases()) {
        SCOPED_TRACE(Easing::Name(e));
        // The ends are compared exactly, so a formula that only comes close is not enough: InExpo
        // as 2^(10 * (t - 1)) gives about 0.00098 at 0.
        EXPECT_EQ(Easing::Evaluate(e, 0.0f), 0.0f);
        EXPECT_EQ(Easing::Evaluate(e, 1.0f), 1.0f);
        // Outside [0, 1] the time is clamped.
        EXPECT_EQ(Easing::Evaluate(e, -0.5f), 0.0f);
        EXPECT_EQ(Easing::Evaluate(e, 3.0f), 1.0f);
        // Just inside the ends the curve is close to them (no jump at either end; Circ is steepest there).
        EXPECT_NEAR(Easing::Evaluate(e, 1e-6f), 0.0f, 0.01f);
        EXPECT_NEAR(Easing::Evaluate(e, 1.0f - 1e-6f), 1.0f, 0.01f);
    }
}

TEST(Ease, OutCurvesMirrorInCurves) {
    // Out(t) = 1 - In(1 - t), and InOut is In on the first half and Out on the second.
    struct Family {
        Ease in, out, inOut;
    };
    // Back would not fit the InOut rule: half of InBack at 0.5 is about -0.0438, but the table has
    // -0.0996818 for InOutBack at 0.25.
    const std::vector<Family> families = {
        {Ease::InSine, Ease::OutSine, Ease::InOutSine},     {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
        {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},  {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
        {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},  {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
        {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},     {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
    };
    for (const auto& f : families) {
        SCOPED_TRACE(Easing::Name(f.in));
        // Ten samples, 0.05 to 0.95, which step over both ends and the switch between halves at
        // 0.5.
        for (float t = 0.05f; t < 1.0f; t += 0.1f) {
            EXPECT_NEAR(Easing::Evaluate(f.out, t), 1.0f - Easing::Evaluate(f.in, 1.0f - t), 1e-5f);
            // InOutQuad at 0.15 is half of InQuad at 0.3, 0.5 * 0.09 = 0.045; at 0.85 it is 0.5 +
            // 0.5 * 0.91 = 0.955.
            float expectedInOut = t < 0.5f ? 0.5f * Easing::Evaluate(f.in, 2.0f * t)
                                           : 0.5f + 0.5f * Easing::Evaluate(f.out, 2.0f * t - 1.0f);
            EXPECT_NEAR(Easing::Evaluate(f.inOut, t), expectedInOut, 1e-5f);
        }
    }
}

TEST(Ease, NonOvershootingCurvesStayInRangeAndRise) {
    for (Ease e : AllEases()) {
        bool overshoots = e == Ease::InBack || e == Ease::OutBack || e == Ease::InOutBack || e == Ease::InElastic ||
                          e == Ease::OutElastic || e == Ease::InOutElastic;
        // Bounce curves stay within [0, 1] but fall back between bounces, so they get the range
        // check and skip the rising check.
        bool bounces = e == Ease::InBounce || e == Ease::OutBounce || e == Ease::InOutBounce;
        if (overshoots) continue;
        SCOPED_TRACE(Easing::Name(e));
        float prev = 0.0f;
        for (int i = 1; i <= 100; ++i) {
            float v = Easing::Evaluate(e, i / 100.0f);
            EXPECT_GE(v, 0.0f);
            EXPECT_LE(v, 1.0f);
            if (!bounces) {
                EXPECT_GE(v, prev - 1e-6f);
            }
            prev = v;
        }
    }
}

TEST(Ease, BackOvershootAndElasticPeriodCanBeTuned) {
    // OutBack with overshoot 2.5 at t = 0.5: 1 + 3.5 * (-0.125) + 2.5 * 0.25.
    EXPECT_NEAR(Easing::Evaluate(Ease::OutBack, 0.5f, 2.5f), 1.1875f, 1e-6f);
    // An overshoot of 0 taken literally would give 1 - 0.125 = 0.875, so this value tells the two
    // readings apart.
    EXPECT_NEAR(Easing::Evaluate(Ease::OutBack, 0.5f, 0.0f), 1.0876975f, 1e-6f);  // 0 picks the default
    // OutElastic, period 0.2 (phase 0.05) at t = 0.25: 1 + 2^-2.5 * sin(2 * pi * 0.2 / 0.2) = 1.
    EXPECT_NEAR(Easing::Evaluate(Ease::OutElastic, 0.25f, 1.0f, 0.2f), 1.0f, 1e-5f);
    // A larger amplitude swings further: OutElastic's first peak.
    float peakDefault = 0, peakBig = 0;
    // Sampling in steps of 0.01 finds each peak only roughly, so the peaks are compared with 1 and
    // with each other, not with exact heights.
    for (int i = 1; i < 100; ++i) {
        peakDefault = std::max(peakDefault, Easing::Evaluate(Ease::OutElastic, i / 100.0f));
        peakBig = std::max(peakBig, Easing::Evaluate(Ease::OutElastic, i / 100.0f, 2.0f));
    }
    EXPECT_GT(peakDefault, 1.0f);
    EXPECT_GT(peakBig, peakDefault);
}
