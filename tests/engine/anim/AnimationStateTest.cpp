// Tracks of the animation state: setting and queueing with delays, end times, loops, mixes, events,
// completion, time scale and bad names, on the small figure of the format's worked example.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/AnimationState.h"
#include "engine/core/Debug.h"
#include "tests/engine/anim/AnimTestSupport.h"

using namespace engine;

namespace {

// Angles and positions come from float arithmetic on values below 1000: 1e-3 is well above its rounding.
constexpr float kEps = 1e-3f;

struct Fixture : ::testing::Test {
    std::shared_ptr<SkeletonData> data = anim_test::Tiny();
    Skeleton sk{data};
    AnimationState state{data};
    std::vector<std::string> log;  // "<kind> <animation>[ <event>]" in the order they were heard

    void SetUp() override {
        state.Start.Add([this](TrackEntry& e) { log.push_back("start " + e.animationName()); });
        state.Interrupt.Add([this](TrackEntry& e) { log.push_back("interrupt " + e.animationName()); });
        state.Complete.Add([this](TrackEntry& e) { log.push_back("complete " + e.animationName()); });
        state.End.Add([this](TrackEntry& e) { log.push_back("end " + e.animationName()); });
        state.EventFired.Add([this](TrackEntry& e, const EventKey& k) { log.push_back("event " + e.animationName() + " " + k.name); });
    }
    // Frames of dt seconds, applying the pose after each as a figure component does.
    void Run(int frames, float dt) {
        for (int i = 0; i < frames; ++i) {
            state.Update(dt);
            state.Apply(sk);
        }
    }
    float ArmRotation() const { return sk.pose().bones[1].rotation; }
    float ArmY() const { return sk.pose().bones[1].y; }
    std::string Shown() const {
        const RegionAttachment* a = sk.GetAttachment(0);
        return a ? a->name : "(nothing)";
    }
};

using AnimationStateTest = Fixture;

TEST_F(AnimationStateTest, WaveAtPointFourIsTheWorkedExample) {
    state.SetAnimation(0, "wave", false);
    Run(1, 0.4f);
    EXPECT_NEAR(ArmRotation(), 126, kEps);
    // The hand's centre: arm-space (50, 0) from (100, 0) at 126°.
    Vector2 centre = sk.worldTransforms()[1].Apply({50, 0});
    EXPECT_NEAR(centre.x, 70.61f, 0.01f);  // the example gives two decimals
    EXPECT_NEAR(centre.y, 40.45f, 0.01f);
    EXPECT_EQ(Shown(), "open");
    Run(1, 0.1f);
    EXPECT_EQ(Shown(), "(nothing)");
    EXPECT_EQ(log, (std::vector<std::string>{"start wave", "event wave whoosh"}));
}

TEST_F(AnimationStateTest, EventsFireOncePerPassIncludingTimeZeroAtTheStart) {
    struct Case {
        const char* animation;
        bool loop;
        std::vector<float> steps;
        std::vector<std::string> heard;  // events and completions only
    };
    const Case cases[] = {
        // Events at 0 fire with the first update, even one of no time; the end key fires when reached.
        {"lift", false, {0.0f, 1.0f, 1.0f}, {"event lift start", "event lift top", "complete lift"}},
        // Held at the end: nothing more however long it stays.
        {"lift", false, {2.5f, 1.0f, 1.0f}, {"event lift start", "event lift top", "complete lift"}},
        // A loop that wraps fires (t0, duration] then [0, t1]: "top" and "start" once per lap.
        {"lift", true, {1.5f, 1.0f, 2.0f}, {"event lift start", "event lift top", "complete lift", "event lift start",
                                            "event lift top", "complete lift", "event lift start"}},
        // An update that jumps over several laps reports every one of them.
        {"wave", true, {3.1f}, {"event wave whoosh", "complete wave", "event wave whoosh", "complete wave",
                                "event wave whoosh", "complete wave"}},
        // Small steps that straddle an event time fire it exactly once.
        {"wave", false, {0.2f, 0.05f, 0.05f, 0.7f}, {"event wave whoosh", "complete wave"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.animation) + (c.loop ? " looped" : " once"));
        AnimationState s(data);
        std::vector<std::string> heard;
        s.Complete.Add([&](TrackEntry& e) { heard.push_back("complete " + e.animationName()); });
        s.EventFired.Add([&](TrackEntry& e, const EventKey& k) { heard.push_back("event " + e.animationName() + " " + k.name); });
        s.SetAnimation(0, c.animation, c.loop);
        for (float dt : c.steps) s.Update(dt);
        EXPECT_EQ(heard, c.heard);
    }
}

TEST_F(AnimationStateTest, OneShotHoldsItsLastPoseAndLoopsWrap) {
    auto once = state.SetAnimation(0, "lift", false);
    Run(1, 3.0f);
    EXPECT_NEAR(ArmY(), 40, kEps);
    EXPECT_TRUE(once->isComplete());
    EXPECT_NEAR(once->animationTime(), 2, kEps);

    auto looped = state.SetAnimation(0, "lift", true);
    Run(1, 2.5f);
    EXPECT_NEAR(looped->animationTime(), 0.5f, kEps);
    EXPECT_NEAR(ArmY(), 10, kEps);  // linear 0→40 over 2 s
    EXPECT_FALSE(looped->isComplete());
    EXPECT_NEAR(looped->trackTime(), 2.5f, kEps);
}

TEST_F(AnimationStateTest, EndTimeIsTheAnimationsDuration) {
    EXPECT_FLOAT_EQ(state.SetAnimation(0, "wave", false)->animationEnd(), 1.0f);
    EXPECT_FLOAT_EQ(state.SetAnimation(0, "lift", true)->animationEnd(), 2.0f);
    EXPECT_FLOAT_EQ(state.AddAnimation(0, "clench", false, 0)->animationEnd(), 0.5f);
}

// The screens' pattern: a one-shot, then a loop queued with a delay equal to the one-shot's end time.
TEST_F(AnimationStateTest, QueuedEntryStartsAfterItsDelayWithTheOvershoot) {
    auto first = state.SetAnimation(0, "wave", false);
    auto queued = state.AddAnimation(0, "lift", true, first->animationEnd());
    ASSERT_TRUE(queued);
    EXPECT_EQ(state.GetCurrent(0), first);
    EXPECT_EQ(first->next(), queued);
    Run(9, 0.1f);  // 0.9 s
    EXPECT_EQ(state.GetCurrent(0), first);
    Run(1, 0.15f);  // 1.05 s: the wave has ended 0.05 s ago
    EXPECT_EQ(state.GetCurrent(0), queued);
    EXPECT_NEAR(queued->trackTime(), 0.05f, kEps);
    EXPECT_NEAR(ArmY(), 1.0f, kEps);  // lift at 0.05 s: 40 × 0.05 / 2
    EXPECT_NEAR(ArmRotation(), 90, kEps);  // the wave no longer poses the arm
    EXPECT_EQ(log, (std::vector<std::string>{"start wave", "event wave whoosh", "complete wave", "interrupt wave",
                                             "end wave", "start lift", "event lift start"}));
}

TEST_F(AnimationStateTest, DelaysCountFromThePreviousEntrysStartAndChain) {
    struct Case {
        float delay;
        float handOverAt;  // seconds of wave time when lift takes over
    };
    // A positive delay is taken as given (even shorter than the animation); 0 means "at its end".
    const Case cases[] = {{0.3f, 0.3f}, {1.0f, 1.0f}, {0.0f, 1.0f}, {1.6f, 1.6f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay);
        AnimationState s(data);
        s.SetAnimation(0, "wave", false);
        auto lift = s.AddAnimation(0, "lift", false, c.delay);
        auto clench = s.AddAnimation(0, "clench", false, 0.5f);
        float t = 0;
        while (s.GetCurrent(0) != lift && t < 5) {
            s.Update(0.01f);
            t += 0.01f;
        }
        EXPECT_NEAR(t, c.handOverAt, 0.011f);  // one 0.01 s step of resolution
        s.Update(0.5f);
        EXPECT_EQ(s.GetCurrent(0), clench);  // 0.5 s of lift later, the next in the queue
    }
}

TEST_F(AnimationStateTest, AddingToAnEmptyTrackWaitsOutTheDelay) {
    auto e = state.AddAnimation(0, "lift", false, 0.5f);
    EXPECT_EQ(state.GetCurrent(0), e);
    Run(1, 0.3f);
    EXPECT_NEAR(ArmY(), 0, kEps);
    EXPECT_NEAR(e->trackTime(), 0, kEps);
    Run(1, 0.3f);
    EXPECT_NEAR(e->trackTime(), 0.1f, kEps);
    EXPECT_NEAR(ArmY(), 2, kEps);
}

TEST_F(AnimationStateTest, SetAnimationReplacesTheQueue) {
    state.SetAnimation(0, "wave", false);
    auto queued = state.AddAnimation(0, "lift", true, 1.0f);
    state.SetAnimation(0, "clench", false);
    Run(1, 2.0f);
    EXPECT_EQ(state.GetCurrent(0)->animationName(), "clench");
    EXPECT_EQ(log, (std::vector<std::string>{"start wave", "end lift", "interrupt wave", "end wave", "start clench",
                                             "complete clench"}));
}

TEST_F(AnimationStateTest, MixBlendsLocalValuesAndSwitchesAttachmentsAtOnce) {
    state.SetAnimation(0, "wave", true);
    Run(1, 0.5f);  // arm at 90 + 45
    state.SetMix("wave", "clench", 0.4f);
    auto clench = state.SetAnimation(0, "clench", false);
    EXPECT_FLOAT_EQ(clench->mixDuration(), 0.4f);
    Run(1, 0.2f);
    // Half-way through the fade: wave at 0.7 s gives 90 + 63; clench poses no rotation (90): midway 121.5.
    EXPECT_NEAR(ArmRotation(), 121.5f, kEps);
    // Scale x: clench at 0.2 s is 1.4, wave leaves 1: midway 1.2.
    EXPECT_NEAR(sk.pose().bones[1].scaleX, 1.2f, kEps);
    EXPECT_EQ(Shown(), "fist");  // no fade for pictures
    EXPECT_EQ(clench->mixingFrom()->animationName(), "wave");
    Run(1, 0.2f);
    EXPECT_EQ(clench->mixingFrom(), nullptr);
    EXPECT_NEAR(ArmRotation(), 90, kEps);
    EXPECT_EQ(log.back(), "end wave");
    // The colour fades channel by channel: at 0.4 s of 0.5 towards half-transparent red.
    EXPECT_NEAR(sk.pose().slotColors[0].g, 1 - 0.8f, kEps);
    EXPECT_NEAR(sk.pose().slotColors[0].a, 1 - 0.8f * (1 - 128.0f / 255), kEps);
}

TEST_F(AnimationStateTest, MixDurationZeroSwitchesAtOnceAndDefaultMixApplies) {
    state.SetDefaultMix(0.5f);
    state.SetAnimation(0, "wave", true);
    Run(1, 0.5f);
    auto lift = state.SetAnimation(0, "lift", true);
    EXPECT_FLOAT_EQ(lift->mixDuration(), 0.5f);
    lift->SetMixDuration(0);  // as the driver's appearance does
    Run(1, 0.1f);
    EXPECT_NEAR(ArmRotation(), 90, kEps);
    EXPECT_EQ(lift->mixingFrom(), nullptr);
}

TEST_F(AnimationStateTest, HigherTracksSetOnlyWhatTheyAnimate) {
    state.SetAnimation(0, "wave", true);
    state.SetAnimation(1, "lift", true);
    Run(1, 0.5f);
    EXPECT_NEAR(ArmRotation(), 135, kEps);  // from track 0
    EXPECT_NEAR(ArmY(), 10, kEps);          // from track 1
    state.ClearTrack(1);
    Run(1, 0.0f);
    EXPECT_NEAR(ArmY(), 0, kEps);  // back to the setup pose
    EXPECT_EQ(state.GetCurrent(1), nullptr);
}

TEST_F(AnimationStateTest, TimeScalesMultiply) {
    state.SetTimeScale(2);
    auto e = state.SetAnimation(0, "lift", true);
    e->SetTimeScale(0.25f);
    Run(4, 0.5f);  // 2 s × 2 × 0.25 = 1 s of lift
    EXPECT_NEAR(e->trackTime(), 1, kEps);
    state.SetTimeScale(0);
    Run(10, 0.5f);
    EXPECT_NEAR(e->trackTime(), 1, kEps);
}

TEST_F(AnimationStateTest, BadNamesAreClearErrorsThatLeaveTheLastPose) {
    auto wave = state.SetAnimation(0, "wave", false);
    auto queued = state.AddAnimation(0, "lift", false, 1);
    Run(1, 0.4f);
    const float before = ArmRotation();
    auto captured = std::make_shared<CaptureSink>();
    Debug::AddSink(captured);
    EXPECT_EQ(state.SetAnimation(0, "dance", true), nullptr);
    EXPECT_EQ(state.AddAnimation(0, "bow", false, 0), nullptr);
    Debug::RemoveSink(captured);
    EXPECT_EQ(captured->Messages(LogType::Error),
              (std::vector<std::string>{"[AnimationState] Figure 'tiny' has no animation named 'dance'",
                                        "[AnimationState] Figure 'tiny' has no animation named 'bow'"}));
    EXPECT_EQ(state.GetCurrent(0), wave);
    EXPECT_EQ(wave->next(), queued);
    state.Apply(sk);
    EXPECT_FLOAT_EQ(ArmRotation(), before);
}

TEST_F(AnimationStateTest, ListenersMaySetAnimationsFromInsideCallbacks) {
    // On every "whoosh" the listener restarts the wave and queues a lift; on completion it clears the track.
    int whooshes = 0;
    state.EventFired.Add([&](TrackEntry&, const EventKey& k) {
        if (k.name != "whoosh" || ++whooshes > 3) return;
        state.SetAnimation(0, "wave", false);
        state.AddAnimation(0, "lift", false, 0);
    });
    state.Complete.Add([&](TrackEntry& e) {
        if (e.animationName() == "lift") state.ClearTracks();
    });
    state.SetAnimation(0, "wave", false);
    for (int i = 0; i < 200; ++i) Run(1, 0.05f);
    EXPECT_EQ(whooshes, 4);  // three restarts, then the fourth plays through
    EXPECT_EQ(state.GetCurrent(0), nullptr);
    EXPECT_EQ(log.back(), "end lift");
}

}  // namespace
