/*
 * These tests check the frame clock, the seeded random generator and the order of frame hooks.
 * Time moves only as the test world's clock is advanced, either by Step() in frames of 1/60 s or
 * by hand before a call to Frame(), so exact step counts can be expected.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {
struct FixedCounter : Behaviour {
    int fixed = 0;
    float lastFixedDelta = 0;
    void FixedUpdate() override {
        ++fixed;
        // Inside FixedUpdate, deltaTime() gives the fixed step of 0.02 s and not the length of the
        // frame.
        lastFixedDelta = Time::deltaTime();
    }
};
}  // namespace

TEST(Time, FixedStepsComeFromTheAccumulator) {
    testing_support::TestWorld tw;
    auto* c = GameObject::Create("C")->AddComponent<FixedCounter>();
    // 1/60 s frames: 0.02 s steps fall due at 0.02, 0.04, ... so frames get 0 or 1 step, 5 steps per 6 frames.
    std::vector<int> perFrame;
    for (int i = 0; i < 12; ++i) {
        int before = c->fixed;
        tw.Step();
        perFrame.push_back(c->fixed - before);
    }
    // Frame 1 holds 0.0167 s, so no step. Frame 2 reaches 0.0333 s, runs one and keeps 0.0133 s.
    // Frame 6 brings the total to 0.1 s, exactly five steps, so the pattern repeats from frame 7.
    EXPECT_EQ(perFrame, (std::vector<int>{0, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1}));
    EXPECT_FLOAT_EQ(c->lastFixedDelta, 0.02f);
    // A long frame runs several steps, up to the cap.
    tw.clock->Advance(0.1);
    tw.world->Frame();
    EXPECT_EQ(tw.world->lastFixedSteps(), 5);
    // Ten seconds would amount to 500 steps of 0.02 s, so this frame has to run into the cap.
    tw.clock->Advance(10.0);
    tw.world->Frame();
    EXPECT_LE(tw.world->lastFixedSteps(), tw.world->time().maxFixedStepsPerFrame);
}

TEST(Time, ScaledAndUnscaledTime) {
    testing_support::TestWorld tw;
    tw.Step(60);
    EXPECT_NEAR(Time::time(), 1.0f, 1e-4f);
    Time::SetTimeScale(0.0f);
    auto* c = GameObject::Create("C")->AddComponent<FixedCounter>();
    tw.Step(60);
    EXPECT_NEAR(Time::time(), 1.0f, 1e-4f);
    EXPECT_NEAR(Time::unscaledTime(), 2.0f, 1e-4f);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 2.0f, 1e-4f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 1.0f / 60.0f, 1e-6f);
    EXPECT_EQ(c->fixed, 0);  // physics stands still too
    EXPECT_EQ(Time::frameCount(), 120);
    Time::SetTimeScale(2.0f);
    tw.Step(30);
    // 30 frames are 0.5 s of real time. At scale 2 they add 1 s to the 1 s reached before the
    // pause.
    EXPECT_NEAR(Time::time(), 2.0f, 1e-4f);
}

TEST(Random, SeededGeneratorRepeatsAndRespectsRanges) {
    Random::InitState(42);
    std::vector<int> a;
    for (int i = 0; i < 20; ++i) a.push_back(Random::Range(0, 5));
    Random::InitState(42);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Random::Range(0, 5), a[static_cast<size_t>(i)]);
    for (int v : a) {
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 5);
    }
    // The integer form leaves out its upper bound, yet an empty range returns the bound itself.
    // The float form below may return either end.
    EXPECT_EQ(Random::Range(3, 3), 3);
    for (int i = 0; i < 1000; ++i) {
        float f = Random::Range(-1.0f, 1.0f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
        EXPECT_LE(Random::insideUnitCircle().sqrMagnitude(), 1.0f);
    }
}

TEST(FrameLoop, HooksRunInOrderAndOnesAddedDuringTheirPhaseStartNextTime) {
    testing_support::TestWorld tw;
    std::vector<std::string> log;
    World& w = *tw.world;
    w.AddHook(Phase::Update, [&] { log.push_back("late"); }, 10);
    w.AddHook(Phase::Update, [&] {
        log.push_back("early");
        // Order -5 lies between the two existing hooks, but a hook added while its phase runs
        // waits for the next frame. Clearing the log makes this condition true again in frame 2,
        // and that second hook would first run in frame 3, so "added" appears once below.
        if (log.size() == 1) w.AddHook(Phase::Update, [&] { log.push_back("added"); }, -5);
    }, -10);
    w.AddHook(Phase::Tween, [&] { log.push_back("tween"); });
    w.AddHook(Phase::LateUpdate, [&] { log.push_back("lateUpdate"); });
    tw.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"early", "late", "tween", "lateUpdate"}));
    log.clear();
    tw.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"early", "added", "late", "tween", "lateUpdate"}));
}
