// The scrolling list's motion on its own: drag, inertia, the rubber band and spring at the ends, the clamp
// and the loop, stepped at 60 updates per second.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/ScrollMotion.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;

ScrollMotion Motion(float maxOffset = 2000, float view = 1000) {
    ScrollMotion m;
    m.SetRange(maxOffset, view);
    return m;
}

TEST(ScrollMotion, InertiaCarriesTheReleaseVelocityAndDecaysItByTheRatePerSecond) {
    ScrollMotion m = Motion(100000);
    m.SetOffset(500);
    m.SetVelocity(1000);
    for (int i = 0; i < 60; ++i) m.Update(kDt);
    // One second keeps decelerationRate of the speed (60 float products of 0.135^(1/60)).
    EXPECT_NEAR(m.velocity(), 1000 * 0.135f, 0.05f);
    // Distance: the integral of 1000 * 0.135^t over a second, (1000 - 135) / ln(1 / 0.135) = 431.8, less what
    // moving by each frame's end speed leaves out, (1000 - 135) / 60 / 2 = 7.2: 424.6. The tolerance covers
    // the higher-order terms of that frame sum (~0.3).
    EXPECT_NEAR(m.offset() - 500, 424.6f, 1.0f);
    for (int i = 0; i < 600; ++i) m.Update(kDt);
    EXPECT_EQ(m.velocity(), 0.0f);  // stopped below 1 unit per second
    const float rest = m.offset();
    m.Update(kDt);
    EXPECT_EQ(m.offset(), rest);
}

TEST(ScrollMotion, WithoutInertiaAReleasedListStops) {
    ScrollMotion m = Motion();
    m.settings.inertia = false;
    m.BeginDrag();
    for (int i = 1; i <= 10; ++i) {
        m.DragTo(10.0f * i);
        m.Update(kDt);
    }
    m.EndDrag();
    m.Update(kDt);
    EXPECT_EQ(m.velocity(), 0.0f);
    EXPECT_EQ(m.offset(), 100.0f);
}

TEST(ScrollMotion, TheReleaseVelocityIsTheDragsSpeed) {
    ScrollMotion m = Motion(100000);
    m.BeginDrag();
    for (int i = 1; i <= 30; ++i) {  // 600 units per second for half a second
        m.DragTo(10.0f * i);
        m.Update(kDt);
    }
    m.EndDrag();
    // Smoothed over frames: 1 - (5/6)^30 of the speed is reached, 99.6 %.
    EXPECT_NEAR(m.velocity(), 600.0f, 600.0f * 0.005f);
    EXPECT_FALSE(m.dragging());
}

TEST(ScrollMotion, PullingPastAnEndStretchesLessAndSpringsBackWithoutOvershoot) {
    struct Case {
        const char* what;
        float pull, end;
    };
    const Case cases[] = {{"before the start", -300, 0}, {"after the end", 2300, 2000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScrollMotion m = Motion(2000, 1000);
        m.SetOffset(c.end);
        m.BeginDrag();
        m.DragTo(c.pull - c.end);
        const float over = m.offset() - c.end;
        // (1 - 1 / (300 * 0.55 / 1000 + 1)) * 1000 = 141.63
        EXPECT_NEAR(std::fabs(over), 141.63f, 0.01f);
        EXPECT_LT(std::fabs(over), 300.0f);
        EXPECT_EQ(over < 0, c.pull < c.end);
        // A pull of many views still shows less than one view past the end.
        m.DragTo((c.pull - c.end) * 100);
        EXPECT_LT(std::fabs(m.offset() - c.end), 1000.0f);
        m.DragTo(c.pull - c.end);
        m.EndDrag();
        float prevGap = std::fabs(m.offset() - c.end);
        for (int i = 0; i < 60; ++i) {
            m.Update(kDt);
            const float gap = m.offset() - c.end;
            EXPECT_LE(std::fabs(gap), prevGap + 1e-3f) << i;  // heads back all the way
            EXPECT_EQ(gap == 0 || (gap < 0) == (c.pull < c.end), true) << "crossed the end at update " << i;
            prevGap = std::fabs(gap);
        }
        // Half a second is five spring times of 0.1 s.
        EXPECT_NEAR(m.offset(), c.end, 0.5f);
        for (int i = 0; i < 120; ++i) m.Update(kDt);
        EXPECT_EQ(m.offset(), c.end);
        EXPECT_EQ(m.velocity(), 0.0f);
    }
}

TEST(ScrollMotion, InertiaIntoAnEndBouncesBackToIt) {
    ScrollMotion m = Motion(2000, 1000);
    m.SetOffset(1900);
    m.SetVelocity(3000);
    float furthest = 0;
    for (int i = 0; i < 180; ++i) {
        m.Update(kDt);
        furthest = std::max(furthest, m.offset());
    }
    EXPECT_GT(furthest, 2000.0f);
    EXPECT_EQ(m.offset(), 2000.0f);
}

TEST(ScrollMotion, AClampedListStopsAtItsEnds) {
    ScrollMotion m = Motion(2000, 1000);
    m.settings.elastic = false;
    m.BeginDrag();
    m.DragTo(-300);
    EXPECT_EQ(m.offset(), 0.0f);
    m.EndDrag();
    m.SetOffset(1990);
    m.SetVelocity(5000);
    m.Update(kDt);
    EXPECT_EQ(m.offset(), 2000.0f);
    EXPECT_EQ(m.velocity(), 0.0f);
}

TEST(ScrollMotion, ALoopHasNoEndsAndWrapsItsOffset) {
    ScrollMotion m = Motion(0, 1000);
    m.SetLoop(550);
    m.BeginDrag();
    m.DragTo(-100);
    EXPECT_FLOAT_EQ(m.offset(), 450.0f);  // no rubber band
    m.DragTo(1200);
    EXPECT_FLOAT_EQ(m.offset(), 100.0f);
    m.Update(kDt);
    m.EndDrag();
    m.SetVelocity(-2000);
    for (int i = 0; i < 30; ++i) {
        m.Update(kDt);
        EXPECT_GE(m.offset(), 0.0f);
        EXPECT_LT(m.offset(), 550.0f);
    }
    EXPECT_LT(m.velocity(), 0.0f);  // still going after wrapping below 0
}

}  // namespace
