/*
 * Checks frame by frame when float tweens start, move, end and disappear, and how delays, loops,
 * time scale, links and callbacks change that. A typical test makes a TestWorld with a round frame
 * length, starts a tween on a Box, steps some frames and compares the value with one worked out by
 * hand. The writes count of a Box shows whether a tween wrote at all, which the value alone cannot
 * tell. End values are compared exactly because a finished tween must land on its target, while
 * values on the way get a tolerance. Later groups use the handle to kill, complete or restart a
 * tween, also after the tween or its world has gone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/tween/TweenTestUtil.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;
using tween_test::Box;

// ---------------------------------------------------------------------------------------------- timing

TEST(TweenTiming, EndsExactlyOnTheFrameWhereTheSummedDeltasReachTheDuration) {
    struct Case {
        double frame;
        float duration;
        int frames;  // the frame on which the tween ends
    };
    // With 0.3 s frames the sum is 0.9 after three and 1.2 after four, so the tween ends on frame
    // 4 and the overshoot is cut off. Lengths such as 1/60 have no exact binary form, yet sixty of
    // them must still count as a full second.
    const std::vector<Case> cases = {
        {1.0 / 60.0, 1.0f, 60}, {0.02, 1.0f, 50}, {0.1, 0.5f, 5}, {1.0 / 30.0, 0.5f, 15}, {0.25, 1.0f, 4}, {0.3, 1.0f, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("frame " + std::to_string(c.frame) + " duration " + std::to_string(c.duration));
        TestWorld tw(c.frame);
        Box box{1.1f};
        int completedOn = -1;
        Tween t = box.To(7.3f, c.duration).SetEase(Ease::Linear).OnComplete([&] { completedOn = Time::frameCount(); });
        // Stopping one frame short shows that the tween does not end early; the single step after
        // it must then finish it.
        tw.Step(c.frames - 1);
        EXPECT_TRUE(t.IsActive());
        EXPECT_LT(box.v, 7.3f);
        // Linear progress so far.
        EXPECT_NEAR(box.v, 1.1f + 6.2f * static_cast<float>((c.frames - 1) * c.frame / c.duration), 1e-4f);
        tw.Step();
        EXPECT_EQ(box.v, 7.3f);  // exactly the end value
        EXPECT_EQ(completedOn, c.frames);
        EXPECT_FALSE(t.IsActive());
        int writes = box.writes;
        tw.Step(3);
        EXPECT_EQ(box.writes, writes);  // gone: nothing writes any more
    }
}

TEST(TweenTiming, DefaultEaseIsOutQuad) {
    TestWorld tw(0.25);
    Box a, b;
    a.To(1.0f, 1.0f);
    b.To(1.0f, 1.0f).SetEase(Ease::Linear);
    tw.Step();
    // OutQuad at a quarter of the time is 1 - 0.75 * 0.75 = 0.4375, well ahead of the linear 0.25.
    EXPECT_NEAR(a.v, 0.4375f, 1e-5f);
    EXPECT_NEAR(b.v, 0.25f, 1e-5f);
}

namespace {
// Creates a 1 s linear tween from 0 to 1 in one of its callbacks.
class Starter : public Behaviour {
public:
    enum class When { Update, LateUpdate };
    explicit Starter(When w) : when_(w) {}
    void Update() override {
        if (when_ == When::Update) Go();
    }
    void LateUpdate() override {
        if (when_ == When::LateUpdate) Go();
    }
    Box box;

private:
    void Go() {
        // The callbacks come back each frame, so without this guard a new tween would be started
        // on the same box every time.
        if (made_) return;
        made_ = true;
        box.To(1.0f, 1.0f).SetEase(Ease::Linear);
    }
    When when_;
    bool made_ = false;
};
}  // namespace

TEST(TweenTiming, ATweenMovesInEveryTweenPhaseAfterItWasCreated) {
    struct Case {
        Starter::When when;
        float afterFirstFrame;  // progress at the end of the frame that created it
    };
    // Update runs before the frame's Tween phase, so that tween already gains 0.1 in the frame
    // that made it. LateUpdate runs after the phase, so the first movement comes one frame later.
    for (const auto& c : std::vector<Case>{{Starter::When::Update, 0.1f}, {Starter::When::LateUpdate, 0.0f}}) {
        TestWorld tw(0.1);
        auto* s = GameObject::Create("S")->AddComponent<Starter>(c.when);
        tw.Step();
        EXPECT_NEAR(s->box.v, c.afterFirstFrame, 1e-5f);
        tw.Step();
        EXPECT_NEAR(s->box.v, c.afterFirstFrame + 0.1f, 1e-5f);
    }
}

TEST(TweenTiming, ATweenMadeInATweenCallbackStartsNextFrame) {
    TestWorld tw(0.1);
    Box a, b;
    // b's tween is created while the Tween phase is running. It must not be advanced in that same
    // pass, so b has no writes after the first frame and stands at 0.1 after the second.
    a.To(1.0f, 0.1f).OnComplete([&] { b.To(1.0f, 1.0f).SetEase(Ease::Linear); });
    tw.Step();
    EXPECT_EQ(a.v, 1.0f);
    EXPECT_EQ(b.writes, 0);
    tw.Step();
    EXPECT_NEAR(b.v, 0.1f, 1e-5f);
}

TEST(TweenTiming, DelayRunsFirstAndStartValuesAreReadWhenItEnds) {
    TestWorld tw(0.1);
    Box box{0.0f};
    int startedOn = -1;
    // The delay of 0.25 s deliberately falls between two 0.1 s frames, so the test can see what
    // happens to the rest of the frame in which it ends.
    Tween t = box.To(10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.25f).OnStart([&] { startedOn = Time::frameCount(); });
    tw.Step();
    box.v = 5.0f;  // changed while the tween waits: it must start from here
    tw.Step();
    EXPECT_EQ(box.writes, 0);
    EXPECT_FALSE(t.HasStarted());
    EXPECT_EQ(box.v, 5.0f);
    tw.Step();  // 0.3 s: the delay ended 0.05 s into this frame, and those 0.05 s count
    EXPECT_EQ(startedOn, 3);
    EXPECT_TRUE(t.HasStarted());
    // The tween runs from the 5 read at its start to 10, so 0.05 s in gives 5 + 0.05 * 5 = 5.25.
    // Elapsed() leaves the delay out.
    EXPECT_NEAR(box.v, 5.25f, 1e-4f);
    EXPECT_NEAR(t.Elapsed(), 0.05f, 1e-5f);
    tw.Step(5);  // 0.8 s: 0.55 s into the tween
    EXPECT_NEAR(box.v, 7.75f, 1e-4f);
    tw.Step(5);  // 1.3 s: 1.05 s >= 1 s
    EXPECT_EQ(box.v, 10.0f);
    EXPECT_FALSE(t.IsActive());
}

// ---------------------------------------------------------------------------------------------- loops

TEST(TweenLoops, RestartYoyoAndIncrementalValuesAtChosenFrames) {
    struct Case {
        const char* name;
        LoopType type;
        int loops;
        std::vector<std::pair<int, float>> at;  // frame (0.1 s each) -> value
        // An even number of yoyo loops finishes on a backward one and so ends on the start value
        // 0. Incremental loops add up instead: three loops of 10 end on 30.
        float end;
        int endFrame;
    };
    // One loop: 0 -> 10 over 1 s, linear.
    const std::vector<Case> cases = {
        {"restart", LoopType::Restart, 3, {{5, 5.0f}, {12, 2.0f}, {27, 7.0f}}, 10.0f, 30},
        {"yoyo", LoopType::Yoyo, 3, {{5, 5.0f}, {12, 8.0f}, {27, 7.0f}}, 10.0f, 30},
        {"yoyo even", LoopType::Yoyo, 2, {{5, 5.0f}, {12, 8.0f}, {19, 1.0f}}, 0.0f, 20},
        {"incremental", LoopType::Incremental, 3, {{5, 5.0f}, {12, 12.0f}, {27, 27.0f}}, 30.0f, 30},
    };
    // Frame 12 is 0.2 into the second loop: restart gives 2, yoyo comes back from 10 to 8, and
    // incremental goes on from 10 to 12. Frame 27 is 0.7 into the third: 7, 7 and 20 + 7 = 27.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld tw(0.1);
        Box box;
        int steps = 0, completes = 0;
        Tween t = box.To(10.0f, 1.0f)
                      .SetEase(Ease::Linear)
                      .SetLoops(c.loops, c.type)
                      .OnStepComplete([&] { ++steps; })
                      .OnComplete([&] { ++completes; });
        int frame = 0;
        for (auto [f, v] : c.at) {
            // The listed frames are counted from the start, so only the difference is stepped and
            // each list has to be in ascending order.
            tw.Step(f - frame);
            frame = f;
            EXPECT_NEAR(box.v, v, 1e-3f) << "frame " << f;
        }
        // Ten frames make a loop, so integer division gives the finished loops: 27 / 10 = 2 and 19
        // / 10 = 1.
        EXPECT_EQ(t.CompletedLoops(), c.at.back().first / 10);
        tw.Step(c.endFrame - 1 - frame);
        EXPECT_TRUE(t.IsActive());
        EXPECT_EQ(completes, 0);
        tw.Step();
        EXPECT_EQ(box.v, c.end);
        // OnStepComplete fires at the end of each loop, the last one included, while OnComplete
        // fires once for the whole tween.
        EXPECT_EQ(steps, c.loops);
        EXPECT_EQ(completes, 1);
        EXPECT_FALSE(t.IsActive());
    }
}

TEST(TweenLoops, YoyoMirrorsTheEaseOnTheWayBack) {
    TestWorld tw(0.25);
    Box box;
    box.To(1.0f, 1.0f).SetEase(Ease::InQuad).SetLoops(2, LoopType::Yoyo);
    tw.Step();  // forward, t = 0.25
    EXPECT_NEAR(box.v, 0.0625f, 1e-5f);
    tw.Step(4);  // backward, t = 0.25 into the second loop: the forward curve at 0.75
    // The way back retraces the forward curve: 0.75 squared is 0.5625. Easing the return trip
    // afresh would give 1 - 0.0625 = 0.9375 instead.
    EXPECT_NEAR(box.v, 0.5625f, 1e-5f);
}

TEST(TweenLoops, InfiniteLoopsRunUntilKilled) {
    TestWorld tw(0.1);
    Box box;
    bool completed = false, killed = false;
    Tween t = box.To(10.0f, 1.0f)
                  .SetEase(Ease::Linear)
                  .SetLoops(-1, LoopType::Yoyo)
                  .OnComplete([&] { completed = true; })
                  .OnKill([&] { killed = true; });
    EXPECT_TRUE(std::isinf(t.Duration()));
    tw.Step(1003);  // 100.3 s: loop 100 (forward), 0.3 s in
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(t.CompletedLoops(), 100);
    // The tolerance is wider here because a thousand frame lengths have been summed up and their
    // rounding errors with them.
    EXPECT_NEAR(box.v, 3.0f, 1e-2f);
    tw.Step(10);  // loop 101 runs backwards
    EXPECT_NEAR(box.v, 7.0f, 1e-2f);
    t.Kill();
    // A plain kill reports through OnKill alone; OnComplete stays silent because the tween never
    // reached an end.
    EXPECT_TRUE(killed);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(t.IsActive());
}

TEST(TweenLoops, CompletingAnInfiniteLoopFinishesTheCurrentLoop) {
    // Loops are counted from zero here. Frame 25 is 2.5 s, inside loop 2, and frame 35 is 3.5 s,
    // inside loop 3. An endless tween has no final value, so Complete() settles on the end of the
    // loop it is in.
    struct Case {
        int frames;
        float end;
    };
    // Yoyo: loop 2 (forward) ends on 10; loop 3 (backward) ends on 0.
    for (const auto& c : std::vector<Case>{{25, 10.0f}, {35, 0.0f}}) {
        TestWorld tw(0.1);
        Box box;
        bool completed = false;
        Tween t = box.To(10.0f, 1.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { completed = true; });
        tw.Step(c.frames);
        t.Complete();
        EXPECT_EQ(box.v, c.end);
        EXPECT_TRUE(completed);
        EXPECT_FALSE(t.IsActive());
    }
}

// ---------------------------------------------------------------------------------------------- time scale

TEST(TweenUpdate, UnscaledTweensRunAtTimeScaleZeroWhileScaledOnesStandStill) {
    TestWorld tw(0.1);
    Box scaled, unscaled;
    Tween ts = scaled.To(1.0f, 1.0f).SetEase(Ease::Linear);
    Tween tu = unscaled.To(1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
    // The scale is set after both tweens exist, so it must act on running tweens. SetUpdate(true)
    // puts the second one on unscaled time.
    Time::SetTimeScale(0.0f);
    tw.Step(5);
    EXPECT_EQ(scaled.writes, 0);
    EXPECT_FALSE(ts.HasStarted());  // its clock has not moved: it has not even started
    EXPECT_NEAR(unscaled.v, 0.5f, 1e-5f);
    tw.Step(5);
    EXPECT_EQ(unscaled.v, 1.0f);
    EXPECT_FALSE(tu.IsActive());
    EXPECT_TRUE(ts.IsActive());
    // Double speed: the scaled tween catches up in half the frames.
    Time::SetTimeScale(2.0f);
    tw.Step(4);
    // Four frames of 0.1 s at double speed are 0.8 s of scaled time, and the fifth reaches the
    // full second. Nothing was gained during the ten frames at scale zero.
    EXPECT_NEAR(scaled.v, 0.8f, 1e-5f);
    tw.Step();
    EXPECT_EQ(scaled.v, 1.0f);
}

// ---------------------------------------------------------------------------------------------- kill, complete

TEST(TweenKill, KillWithAndWithoutComplete) {
    struct Case {
        bool complete;
        float value;
        std::vector<std::string> log;
    };
    // Kill(true) first jumps to the end value and fires OnComplete, then OnKill. WhenFinished
    // comes last in both cases, and its flag tells whether the tween completed.
    const std::vector<Case> cases = {
        {false, 4.0f, {"kill", "finished:0"}},
        {true, 10.0f, {"complete", "kill", "finished:1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.complete ? "complete" : "plain");
        TestWorld tw(0.1);
        Box box;
        std::vector<std::string> log;
        Tween t = box.To(10.0f, 1.0f)
                      .SetEase(Ease::Linear)
                      .OnComplete([&] { log.push_back("complete"); })
                      .OnKill([&] { log.push_back("kill"); });
        t.WhenFinished([&](bool done) { log.push_back(std::string("finished:") + (done ? "1" : "0")); });
        tw.Step(4);
        t.Kill(c.complete);
        if (c.complete)
            EXPECT_EQ(box.v, c.value);
        else
            EXPECT_NEAR(box.v, c.value, 1e-5f);
        EXPECT_EQ(log, c.log);
        EXPECT_FALSE(t.IsActive());
        float frozen = box.v;
        // Ten frames are more than the 0.6 s that were left, so a tween that had survived the kill
        // would show up in the value or add to the log.
        tw.Step(10);
        EXPECT_EQ(box.v, frozen);
        EXPECT_EQ(log, c.log);
    }
}

TEST(TweenKill, KillWithCompleteBeforeTheStartReadsTheStartAndJumpsToTheEnd) {
    TestWorld tw(0.1);
    Box box{2.0f};
    bool completed = false;
    // SetRelative turns 3 into an offset from the start value. The long delay keeps that start
    // value unread until the kill asks for it.
    Tween t = box.To(3.0f, 1.0f).SetDelay(5.0f).SetRelative().OnComplete([&] { completed = true; });
    tw.Step(2);
    t.Kill(true);
    EXPECT_EQ(box.v, 5.0f);  // 2 + 3: relative to the value read at that moment
    EXPECT_TRUE(completed);
}

TEST(TweenKill, CompleteWithAutoKillOffKeepsTheTweenForRestart) {
    TestWorld tw(0.1);
    Box box;
    int completes = 0;
    Tween t = box.To(1.0f, 1.0f).SetEase(Ease::Linear).SetAutoKill(false).OnComplete([&] { ++completes; });
    tw.Step(3);
    t.Complete();
    EXPECT_EQ(box.v, 1.0f);
    // Without auto-kill a completed tween keeps its slot: the handle stays active, but
    // IsComplete() is true and it no longer plays.
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());
    EXPECT_FALSE(t.IsPlaying());
    tw.Step(3);
    EXPECT_TRUE(t.IsActive());
    t.Restart();
    EXPECT_EQ(box.v, 0.0f);  // back to the start value it read the first time
    tw.Step(5);
    EXPECT_NEAR(box.v, 0.5f, 1e-5f);
    tw.Step(5);
    // One completion comes from Complete() and one from the restarted run. The idle frames in
    // between must not add another.
    EXPECT_EQ(completes, 2);
    EXPECT_TRUE(t.IsActive());
    t.Kill();
    EXPECT_FALSE(t.IsActive());
}

TEST(TweenKill, PauseStopsTheClockAndPlayResumes) {
    TestWorld tw(0.1);
    Box box;
    Tween t = box.To(1.0f, 1.0f).SetEase(Ease::Linear);
    tw.Step(3);
    t.Pause();
    EXPECT_TRUE(t.IsPaused());
    tw.Step(5);
    EXPECT_NEAR(box.v, 0.3f, 1e-5f);
    t.Play();
    tw.Step(2);
    EXPECT_NEAR(box.v, 0.5f, 1e-5f);
    // Rewind() goes back to the start value and leaves the tween paused, so the next three frames
    // change nothing.
    t.Rewind();
    EXPECT_EQ(box.v, 0.0f);
    tw.Step(3);
    EXPECT_EQ(box.v, 0.0f);
    // The second argument makes the tween play on from the new position, which ends the pause left
    // by Rewind(): one more frame gives 0.75 + 0.1 = 0.85.
    t.Goto(0.75f, true);
    EXPECT_NEAR(box.v, 0.75f, 1e-5f);
    tw.Step();
    EXPECT_NEAR(box.v, 0.85f, 1e-5f);
}

TEST(TweenKill, KillByTarget) {
    TestWorld tw(0.1);
    auto* a = GameObject::Create("A")->transform();
    auto* b = GameObject::Create("B")->transform();
    Tween ax = DOMoveX(a, 5.0f, 1.0f);
    Tween ay = DOLocalMoveY(a, 5.0f, 1.0f);
    Tween bx = DOMoveX(b, 5.0f, 1.0f);
    tw.Step();
    EXPECT_TRUE(Tweens::IsTweening(a));
    EXPECT_EQ(Tweens::TotalActiveTweens(), 3);
    // The return value is the number of tweens killed. Both tweens on a count, though one moves in
    // world space and the other in local space.
    EXPECT_EQ(DOKill(a), 2);
    EXPECT_FALSE(ax.IsActive());
    EXPECT_FALSE(ay.IsActive());
    EXPECT_TRUE(bx.IsActive());
    EXPECT_FALSE(Tweens::IsTweening(a));
    EXPECT_TRUE(Tweens::IsTweening(b));
    // Killing with completion jumps to the end value, so x is exactly 5 after a single frame of a
    // 1 s tween.
    EXPECT_EQ(Tweens::Kill(b, true), 1);
    EXPECT_EQ(b->position().x, 5.0f);
    EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
}

// ---------------------------------------------------------------------------------------------- handles

TEST(TweenHandle, AStaleHandleIsInactiveAndHarmless) {
    TestWorld tw(0.1);
    Box a, b;
    Tween old = a.To(1.0f, 0.1f);
    tw.Step(2);  // finished and released
    EXPECT_FALSE(old.IsActive());
    Tween fresh = b.To(1.0f, 1.0f).SetEase(Ease::Linear);  // may reuse the old slot
    // Nothing done through the old handle reaches the new tween.
    old.Kill();
    old.Complete();
    // The setters can still be chained on a dead handle. FAIL() would trip if the callback ended
    // up on the tween that may now use the slot.
    old.SetEase(Ease::InBack).SetLoops(3).SetDelay(1.0f).Pause().OnComplete([] { FAIL(); });
    bool finishedAtOnce = false;
    // Nobody would call back later for a tween that is gone, so WhenFinished answers at once, with
    // false for not completed.
    old.WhenFinished([&](bool done) { finishedAtOnce = !done; });
    EXPECT_TRUE(finishedAtOnce);
    EXPECT_EQ(old.Duration(), 0.0f);
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_FALSE(fresh == old);
    // A value of 0.5 after five frames shows that neither the ease, the delay nor the pause set
    // through the old handle reached the new tween.
    tw.Step(5);
    EXPECT_NEAR(b.v, 0.5f, 1e-5f);
    // A handle to nothing.
    Tween none;
    EXPECT_FALSE(none);
    none.Kill(true);
}

TEST(TweenHandle, HandlesOutliveTheirWorld) {
    // The handle and the box are declared outside the inner block, so both outlive the world that
    // runs the tween.
    Tween kept;
    Box box;
    bool killCalled = false;
    {
        TestWorld tw(0.1);
        kept = box.To(1.0f, 1.0f).OnKill([&] { killCalled = true; });
        tw.Step();
        EXPECT_TRUE(kept.IsActive());
    }
    EXPECT_FALSE(kept.IsActive());
    EXPECT_FALSE(killCalled);  // a world that goes away drops its tweens without callbacks
    // At this point the first world is gone and the second not yet made, so the handle has to cope
    // with having no world to ask.
    kept.Kill(true);
    TestWorld other(0.1);
    Box b2;
    Tween t2 = b2.To(1.0f, 1.0f);
    EXPECT_FALSE(kept.IsActive());  // a different world: the old id means nothing here
    EXPECT_TRUE(t2.IsActive());
}

// ---------------------------------------------------------------------------------------------- links, targets

TEST(TweenLink, DestroyingTheLinkedObjectKillsTheTween) {
    struct Case {
        bool immediate;
        bool linkComponent;
    };
    for (const auto& c : std::vector<Case>{{false, false}, {true, false}, {true, true}}) {
        SCOPED_TRACE(std::string(c.immediate ? "immediate" : "deferred") + (c.linkComponent ? " component" : ""));
        TestWorld tw(0.1);
        auto* go = GameObject::Create("Linked");
        Box box;
        bool completed = false;
        int kills = 0;
        Tween t = box.To(1.0f, 1.0f).OnComplete([&] { completed = true; }).OnKill([&] { ++kills; });
        if (c.linkComponent)
            t.SetLink(go->transform());
        else
            t.SetLink(go);
        // Two tweens on one object share one destroy listener; both die.
        Box other;
        Tween t2 = other.To(1.0f, 1.0f).SetLink(go);
        tw.Step(3);
        int writes = box.writes;
        if (c.immediate) {
            DestroyImmediate(go);
            // DestroyImmediate kills the linked tweens within the call itself, so no step is
            // needed before the check.
            EXPECT_FALSE(t.IsActive());
            EXPECT_FALSE(t2.IsActive());
        } else {
            Destroy(go);
            EXPECT_TRUE(t.IsActive());  // destroyed at the end of the frame
            tw.Step();
            ++writes;  // that frame still ran the tween
            EXPECT_FALSE(t.IsActive());
        }
        EXPECT_EQ(kills, 1);
        // Twenty frames go far past the tween's second. The write count must stand still, and
        // OnKill must not be reported a second time.
        tw.Step(20);
        EXPECT_EQ(box.writes, writes);
        EXPECT_FALSE(completed);
        EXPECT_EQ(kills, 1);
    }
}

TEST(TweenLink, ATweenWhoseTargetDiedIsRemovedWithoutTouchingIt) {
    TestWorld tw(0.1);
    auto* go = GameObject::Create("Moved");
    bool completed = false;
    Tween t = DOMove(go->transform(), {5, 0, 0}, 1.0f).OnComplete([&] { completed = true; });
    tw.Step(2);
    DestroyImmediate(go);  // no link: the target's own liveness guards it (ASan would catch a write)
    tw.Step(20);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(completed);
    // Completing or killing it now is harmless too.
    t.Kill(true);
}

namespace {
// Starts a tween linked to its own object while that object is being destroyed.
struct LinkWhileDying : Behaviour {
    Box* box = nullptr;
    Tween* out = nullptr;
    // The object's destruction is already under way, so a link that merely waited for it could
    // miss it; SetLink has to kill the tween itself. Both pointers are used unchecked and must be
    // set before the object is destroyed.
    void OnDestroy() override { *out = box->To(1.0f, 1.0f).SetLink(gameObject()); }
};
}  // namespace

TEST(TweenLink, LinkingToAnObjectBeingDestroyedKillsAtOnce) {
    TestWorld tw(0.1);
    Box box;
    Tween t;
    auto* go = GameObject::Create("Dying");
    auto* l = go->AddComponent<LinkWhileDying>();
    l->box = &box;
    l->out = &t;
    DestroyImmediate(go);
    EXPECT_NE(t.id(), 0u);  // it was made...
    EXPECT_FALSE(t.IsActive());  // ...and died at once
    tw.Step(3);
    EXPECT_EQ(box.writes, 0);
}

// ---------------------------------------------------------------------------------------------- callbacks

TEST(TweenCallbacks, CallbacksMayKillCompleteOrCreateTweens) {
    TestWorld tw(0.1);
    Box a, b, c;
    int updates = 0;
    // The handle is declared first so that the lambda can capture it by reference. The callback
    // runs during Step, when the assignment below has long been made.
    Tween ta;
    ta = a.To(1.0f, 1.0f).SetEase(Ease::Linear).OnUpdate([&] {
        if (++updates == 3) ta.Kill();
    });
    Tween tb;
    bool bCompleted = false;
    tb = b.To(1.0f, 1.0f).OnUpdate([&] { tb.Complete(); }).OnComplete([&] { bCompleted = true; });
    tw.Step(5);
    EXPECT_EQ(updates, 3);
    // The kill comes in the third update, after that frame's value was written, so a stops at 0.3.
    // b completes itself in its first update and stands at 1.
    EXPECT_NEAR(a.v, 0.3f, 1e-5f);
    EXPECT_EQ(b.v, 1.0f);
    EXPECT_TRUE(bCompleted);
    // A callback that replaces itself while it runs.
    int first = 0, second = 0;
    Tween tc;
    tc = c.To(1.0f, 1.0f).OnUpdate([&] {
        ++first;
        tc.OnUpdate([&] { ++second; });
    });
    tw.Step(3);
    // The first of the three frames still runs the old callback, which installs the new one; the
    // remaining two frames run the new one.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
}

TEST(TweenCallbacks, AThrowingCallbackIsLoggedAndTheFrameGoesOn) {
    TestWorld tw(0.1);
    ScopedLogCapture log;
    Box a, b;
    a.To(1.0f, 0.1f).OnComplete([] { throw std::runtime_error("boom in OnComplete"); });
    b.To(1.0f, 1.0f).SetEase(Ease::Linear);
    tw.Step();
    EXPECT_TRUE(log->Contains("boom in OnComplete"));
    EXPECT_EQ(a.v, 1.0f);
    // b was created after a, so an exception that escaped a's callback could have kept b from
    // moving. Its 0.1 shows that the phase went on, and the count of 1 that a was still released.
    EXPECT_NEAR(b.v, 0.1f, 1e-5f);
    EXPECT_EQ(Tweens::TotalActiveTweens(), 1);
}

TEST(TweenCallbacks, AThrowingSetterKillsOnlyItsTween) {
    TestWorld tw(0.1);
    ScopedLogCapture log;
    Box b;
    // The setter throws on its first write. That tween is dropped and the error logged, while b
    // goes on to 0.2 over the two frames.
    Tween bad = Tweens::To([] { return 0.0f; }, [](float) { throw std::runtime_error("setter broke"); }, 1.0f, 1.0f);
    b.To(1.0f, 1.0f).SetEase(Ease::Linear);
    tw.Step(2);
    EXPECT_TRUE(log->Contains("setter broke"));
    EXPECT_FALSE(bad.IsActive());
    EXPECT_NEAR(b.v, 0.2f, 1e-5f);
}

// ---------------------------------------------------------------------------------------------- value options

TEST(TweenValues, FromRelativeAndSnapping) {
    TestWorld tw(0.1);
    Box from{10.0f}, fromRel{10.0f}, rel{2.0f}, snap{0.0f};
    // From() makes 3 the starting point and the current 10 the end. From(true) takes its argument
    // as an offset, so that tween starts at 10 + 5 = 15 and returns to 10.
    from.To(3.0f, 1.0f).From().SetDelay(0.5f);
    fromRel.To(5.0f, 1.0f).From(true);
    EXPECT_EQ(from.v, 3.0f);  // applied at once, even with a delay
    EXPECT_EQ(fromRel.v, 15.0f);
    rel.To(3.0f, 1.0f).SetRelative().SetDelay(0.2f);
    // The value written during the delay counts as the start, so the relative tween ends on 4 + 3
    // = 7 and not on 5.
    rel.v = 4.0f;  // read when the delay ends
    std::vector<float> snapped;
    snap.To(7.0f, 1.0f).SetEase(Ease::Linear).SetSnapping().OnUpdate([&] { snapped.push_back(snap.v); });
    tw.Step(3);
    EXPECT_EQ(from.v, 3.0f);  // still waiting
    EXPECT_NEAR(fromRel.v, 15.0f - 5.0f * 0.51f, 1e-4f);  // OutQuad at 0.3 = 0.51
    tw.Step(20);
    EXPECT_EQ(from.v, 10.0f);
    EXPECT_EQ(fromRel.v, 10.0f);
    EXPECT_EQ(rel.v, 7.0f);
    EXPECT_EQ(snap.v, 7.0f);
    // Of the 23 frames stepped, ten belong to this 1 s tween, and OnUpdate stops when it ends.
    ASSERT_EQ(snapped.size(), 10u);
    for (float v : snapped) EXPECT_EQ(v, std::round(v));
    EXPECT_EQ(snapped[4], 4.0f);  // 3.5 rounds to 4
}

TEST(TweenValues, AllValueTypes) {
    TestWorld tw(0.1);
    Vector2 v2{0, 0};
    Vector3 v3{1, 1, 1};
    Vector4 v4{0, 0, 0, 0};
    Color col = Color::black();
    Tweens::To([&] { return v2; }, [&](Vector2 v) { v2 = v; }, Vector2{2, 4}, 1.0f).SetEase(Ease::Linear);
    Tweens::To([&] { return v3; }, [&](Vector3 v) { v3 = v; }, Vector3{3, -1, 1}, 1.0f).SetEase(Ease::Linear);
    Tweens::To([&] { return v4; }, [&](const Vector4& v) { v4 = v; }, Vector4{1, 2, 3, 4}, 1.0f).SetEase(Ease::Linear);
    Tweens::To([&] { return col; }, [&](Color c) { col = c; }, Color{1, 0.5f, 0, 0}, 1.0f).SetEase(Ease::Linear);
    float seen = -1;
    // Float() is given both ends and a setter but no getter, so its start does not depend on any
    // stored value.
    Tweens::Float(10.0f, 20.0f, 1.0f, [&](float v) { seen = v; }).SetEase(Ease::Linear);
    tw.Step(5);
    EXPECT_NEAR(v2.x, 1.0f, 1e-5f);
    EXPECT_NEAR(v2.y, 2.0f, 1e-5f);
    tween_test::ExpectVecNear(v3, {2, 0, 1});
    EXPECT_NEAR(v4.w, 2.0f, 1e-5f);
    EXPECT_NEAR(col.g, 0.25f, 1e-5f);
    // Black starts with alpha 1 and the target has alpha 0, so alpha is tweened along with the
    // other channels and is 0.5 half-way.
    EXPECT_NEAR(col.a, 0.5f, 1e-5f);
    EXPECT_NEAR(seen, 15.0f, 1e-4f);
    tw.Step(5);
    EXPECT_EQ(v2, (Vector2{2, 4}));
    EXPECT_EQ(v3, (Vector3{3, -1, 1}));
    EXPECT_EQ(v4, (Vector4{1, 2, 3, 4}));
    EXPECT_EQ(col, (Color{1, 0.5f, 0, 0}));
    EXPECT_EQ(seen, 20.0f);
}

TEST(TweenValues, CustomEaseCurve) {
    TestWorld tw(0.25);
    Box box;
    // The function gets the progress from 0 to 1 and returns the share of the way covered, so a
    // curve of one's own has to return 1 at 1 to fit the end value.
    box.To(8.0f, 1.0f).SetEase([](float t) { return t * t * t; });
    tw.Step(2);
    EXPECT_NEAR(box.v, 1.0f, 1e-5f);  // 0.5^3 * 8
    tw.Step(2);
    EXPECT_EQ(box.v, 8.0f);
}

TEST(TweenValues, DelayedCallRunsOnRealTimeByDefault) {
    TestWorld tw(0.1);
    Time::SetTimeScale(0.0f);
    int realCalls = 0, gameCalls = 0;
    Tweens::DelayedCall(0.5f, [&] { ++realCalls; });
    // The last argument, false, puts this call on scaled time, which stands still at scale 0. Left
    // out, it means real time.
    Tween game = Tweens::DelayedCall(0.5f, [&] { ++gameCalls; }, false);
    tw.Step(4);
    EXPECT_EQ(realCalls, 0);
    tw.Step();
    EXPECT_EQ(realCalls, 1);
    tw.Step(10);
    EXPECT_EQ(realCalls, 1);
    EXPECT_EQ(gameCalls, 0);
    Time::SetTimeScale(1.0f);
    // The game call gained nothing while the scale was 0, so it needs the full five frames of 0.1
    // s from here.
    tw.Step(5);
    EXPECT_EQ(gameCalls, 1);
    EXPECT_FALSE(game.IsActive());
}
