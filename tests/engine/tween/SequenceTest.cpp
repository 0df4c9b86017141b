/*
 * Plays sequences of tweens and callbacks in a test world that advances 0.1 s per frame, and
 * checks values and callback frames against a timeline worked out by hand. Builder calls place
 * items on the timeline, Step moves the playhead, and the Box objects show what was written and
 * how often. With linear items a value is start + (end - start) * elapsed / duration, which gives
 * the expected numbers. Items must be added before the sequence starts, and once nested a tween is
 * controlled by its sequence.
 */
#include <gtest/gtest.h>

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

namespace {
// A linear tween of a box, the usual sequence item in these tests.
Tween Lin(Box& b, float end, float duration) { return b.To(end, duration).SetEase(Ease::Linear); }
}  // namespace

TEST(Sequence, AppendIntervalCallbackJoinAndInsertTimes) {
    TestWorld tw(0.1);
    Box x{0}, y{7}, z{1}, w{0};
    int cb1 = -1, cb2 = -1, done = -1;
    Tween a = Lin(x, 10, 1.0f);
    Sequence s = Tweens::Sequence();
    s.Append(a)                                                 // [0, 1]
        .AppendInterval(0.5f)                                   // [1, 1.5]
        .AppendCallback([&] { cb1 = Time::frameCount(); })      // 1.5
        .Append(Lin(y, 4, 1.0f))                                // [1.5, 2.5]
        .Join(Lin(z, 2, 0.5f))                                  // [1.5, 2]
        .Insert(0.2f, Lin(w, 1, 0.3f))                          // [0.2, 0.5]
        .InsertCallback(2.2f, [&] { cb2 = Time::frameCount(); })
        .OnComplete([&] { done = Time::frameCount(); });
    // Only the appended items stretch the timeline here: 1 + 0.5 + 1 = 2.5. The joined and
    // inserted ones end at 2, 0.5 and 2.2, all inside it.
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
    EXPECT_TRUE(a.IsNested());

    tw.Step(3);  // 0.3 s
    EXPECT_NEAR(x.v, 3.0f, 1e-4f);
    // w began at 0.2 s, so 0.1 s of its 0.3 s has passed.
    EXPECT_NEAR(w.v, 1.0f / 3.0f, 1e-4f);
    EXPECT_EQ(y.writes + z.writes, 0);  // not reached: untouched, start values not read yet
    tw.Step(2);  // 0.5 s
    EXPECT_EQ(w.v, 1.0f);
    tw.Step(7);  // 1.2 s, inside the interval
    EXPECT_EQ(x.v, 10.0f);
    EXPECT_EQ(y.writes, 0);
    EXPECT_EQ(cb1, -1);
    // Changed from 7 to 6 while y's tween is still waiting, so a start value read too early would
    // show up later.
    y.v = 6;  // B reads its start value when the playhead reaches it
    tw.Step(3);
    // The callback sits at 1.5 s, which is frame 15.
    EXPECT_EQ(cb1, 15);
    tw.Step(3);  // 1.8 s
    // 0.3 s into the tween, 6 + (4 - 6) * 0.3 = 5.4; starting from the old 7 would give 6.1. z is
    // at 1 + 0.3 / 0.5 = 1.6.
    EXPECT_NEAR(y.v, 5.4f, 1e-4f);
    EXPECT_NEAR(z.v, 1.6f, 1e-4f);
    tw.Step(3);  // 2.1 s
    EXPECT_EQ(z.v, 2.0f);
    EXPECT_NEAR(y.v, 4.8f, 1e-4f);
    EXPECT_EQ(cb2, -1);
    tw.Step(3);  // 2.4 s
    // The callback frame is 22, the frame that reached 2.2 s, although the check comes at frame
    // 24.
    EXPECT_EQ(cb2, 22);
    EXPECT_EQ(done, -1);
    EXPECT_TRUE(s.IsActive());
    tw.Step();
    EXPECT_EQ(y.v, 4.0f);
    EXPECT_EQ(done, 25);
    EXPECT_FALSE(s.IsActive());
    // The nested tween ends together with its sequence, not when its own second is over.
    EXPECT_FALSE(a.IsActive());
    EXPECT_EQ(cb1, 15);  // callbacks ran once each
}

TEST(Sequence, JoinRunsWithTheLastAddedItem) {
    TestWorld tw(0.1);
    Box a, b, c, d;
    // Join after an interval starts with the interval; after an insert, with the insert.
    Sequence s = Tweens::Sequence()
                     .Append(Lin(a, 1, 1.0f))
                     .AppendInterval(0.5f)
                     .Join(Lin(b, 1, 0.2f))
                     .Insert(0.3f, Lin(c, 1, 0.1f))
                     .Join(Lin(d, 1, 0.4f));
    // a fills [0, 1] and the interval [1, 1.5]. b joins at 1 and ends at 1.2, c runs over [0.3,
    // 0.4] and d over [0.3, 0.7], so none of them makes the sequence longer.
    EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
    tw.Step(4);  // 0.4 s
    EXPECT_EQ(b.writes, 0);
    EXPECT_EQ(c.v, 1.0f);
    // d has run 0.1 s of its 0.4 s.
    EXPECT_NEAR(d.v, 0.25f, 1e-4f);
    tw.Step(7);  // 1.1 s
    EXPECT_NEAR(b.v, 0.5f, 1e-4f);
    EXPECT_EQ(d.v, 1.0f);
}

TEST(Sequence, CallbacksAtTimeZeroAndEmptySequences) {
    TestWorld tw(0.1);
    Box x;
    int onlyCallback = 0, atZero = 0, emptyDone = 0, onlyDone = 0;
    // The returned handles are dropped in these three statements; the sequences play all the same.
    Tweens::Sequence().AppendCallback([&] { ++onlyCallback; }).OnComplete([&] { ++onlyDone; });
    Tweens::Sequence().InsertCallback(0.0f, [&] { ++atZero; }).Append(Lin(x, 1, 1.0f));
    Tweens::Sequence().OnComplete([&] { ++emptyDone; });
    // A sequence of zero length has its callback and its completion run in the first step.
    tw.Step();
    EXPECT_EQ(onlyCallback, 1);
    EXPECT_EQ(onlyDone, 1);
    EXPECT_EQ(atZero, 1);
    EXPECT_EQ(emptyDone, 1);
    // More steps than the 1 s tween needs, so a callback that ran twice would be counted.
    tw.Step(20);
    EXPECT_EQ(atZero, 1);
    EXPECT_EQ(onlyCallback, 1);
    EXPECT_EQ(x.v, 1.0f);
}

TEST(Sequence, LoopsRestartAndYoyo) {
    // Frames are counted from the start of the world, not from the previous entry. The pairs in at
    // must be in rising order, because the loop below steps by the difference between them.
    struct Case {
        const char* name;
        LoopType type;
        int loops;
        std::vector<int> startFrames, endFrames;
        std::vector<std::pair<int, float>> at;
        int doneFrame;
        float end;
    };
    // One loop: x 0 -> 10 over 1 s, a callback at 0 and one at 1. The summed 0.1 s frames pass 1 s on
    // frame 10, so loop boundaries fall on frames 10, 20, ...
    const std::vector<Case> cases = {
        {"restart", LoopType::Restart, 3, {1, 10, 20}, {10, 20, 30}, {{5, 5.0f}, {12, 2.0f}, {25, 5.0f}}, 30, 10.0f},
        {"yoyo", LoopType::Yoyo, 2, {1, 20}, {10}, {{5, 5.0f}, {12, 8.0f}, {15, 5.0f}}, 20, 0.0f},
    };
    // At frame 12 the second loop is 0.2 s old: restart gives 2, while yoyo runs back from 10 and
    // gives 8. Under yoyo the callback at 1 s runs once, at the turn on frame 10, and the one at 0
    // runs again when the playhead returns there on frame 20. Under restart the last loop ends on
    // frame 30 without another start callback.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case starts the frame count afresh, which the absolute frame
        // numbers rely on.
        TestWorld tw(0.1);
        Box x;
        std::vector<int> starts, ends;
        int done = -1, steps = 0;
        Sequence s = Tweens::Sequence()
                         .InsertCallback(0.0f, [&] { starts.push_back(Time::frameCount()); })
                         .Append(Lin(x, 10, 1.0f))
                         .AppendCallback([&] { ends.push_back(Time::frameCount()); })
                         .SetLoops(c.loops, c.type)
                         .OnStepComplete([&] { ++steps; })
                         .OnComplete([&] { done = Time::frameCount(); });
        int frame = 0;
        for (auto [f, v] : c.at) {
            tw.Step(f - frame);
            frame = f;
            EXPECT_NEAR(x.v, v, 1e-3f) << "frame " << f;
        }
        tw.Step(c.doneFrame - frame);
        EXPECT_EQ(x.v, c.end);
        EXPECT_EQ(done, c.doneFrame);
        EXPECT_EQ(starts, c.startFrames);
        EXPECT_EQ(ends, c.endFrames);
        // The step callback also runs for the last loop, along with OnComplete.
        EXPECT_EQ(steps, c.loops);
        EXPECT_FALSE(s.IsActive());
    }
}

TEST(Sequence, InfiniteLoops) {
    TestWorld tw(0.1);
    Box x;
    int ends = 0;
    Sequence s = Tweens::Sequence().Append(Lin(x, 10, 1.0f)).AppendCallback([&] { ++ends; }).SetLoops(-1);
    // 105 frames are 10.5 s: ten full loops and half of the eleventh, so x is near 5.
    tw.Step(105);
    EXPECT_TRUE(s.IsActive());
    EXPECT_EQ(ends, 10);
    EXPECT_EQ(s.CompletedLoops(), 10);
    EXPECT_NEAR(x.v, 5.0f, 1e-2f);
}

TEST(Sequence, KillWithAndWithoutComplete) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete ? "complete" : "plain");
        TestWorld tw(0.1);
        ScopedLogCapture log;
        Box x, y{1};
        bool cb = false, done = false, seqKilled = false, childKilled = false;
        Tween a = Lin(x, 10, 1.0f).OnKill([&] { childKilled = true; });
        Sequence s = Tweens::Sequence()
                         .Append(a)
                         .AppendCallback([&] { cb = true; })
                         .Append(Lin(y, 4, 1.0f))
                         .OnComplete([&] { done = true; })
                         .OnKill([&] { seqKilled = true; });
        // Half a second in, x is at 5 and neither the callback nor y's tween has been reached.
        tw.Step(5);
        a.Kill();  // nested: only the sequence can kill it
        EXPECT_TRUE(a.IsActive());
        EXPECT_TRUE(log->Contains("killed with its sequence"));
        // With true the rest of the timeline is played out at once: the callback and OnComplete
        // run, and y reaches 4 although its tween had not begun. With false the values stay as
        // they are. OnKill runs for the sequence and its child either way.
        s.Kill(complete);
        EXPECT_FALSE(s.IsActive());
        EXPECT_FALSE(a.IsActive());
        EXPECT_TRUE(seqKilled);
        EXPECT_TRUE(childKilled);
        EXPECT_EQ(cb, complete);
        EXPECT_EQ(done, complete);
        if (complete) {
            EXPECT_EQ(x.v, 10.0f);
            EXPECT_EQ(y.v, 4.0f);
        } else {
            EXPECT_NEAR(x.v, 5.0f, 1e-4f);
            EXPECT_EQ(y.writes, 0);
        }
        float xs = x.v;
        // 3 s would be enough for the whole 2 s sequence, so any tween still alive would have
        // moved x.
        tw.Step(30);
        EXPECT_EQ(x.v, xs);
    }
}

TEST(Sequence, DelayAndUnscaledUpdate) {
    TestWorld tw(0.1);
    Time::SetTimeScale(0.0f);
    Box x, frozen;
    // With the time scale at 0, only the sequence set to unscaled updates moves, and its delay
    // counts in unscaled time too.
    Tweens::Sequence().Append(Lin(x, 1, 1.0f)).SetDelay(0.5f).SetUpdate(true);
    Sequence scaled = Tweens::Sequence().Append(Lin(frozen, 1, 1.0f));
    tw.Step(4);
    EXPECT_EQ(x.writes, 0);  // still waiting for the delay
    tw.Step(6);
    // After 10 frames 1 s has passed: 0.5 s of delay and half of the tween.
    EXPECT_NEAR(x.v, 0.5f, 1e-4f);
    tw.Step(5);
    EXPECT_EQ(x.v, 1.0f);
    EXPECT_EQ(frozen.writes, 0);
    EXPECT_TRUE(scaled.IsActive());
}

TEST(Sequence, NestedSequenceInAYoyoParent) {
    TestWorld tw(0.1);
    Box x, y;
    // The inner sequence moves x out and back; the second tween reads its start (10) when it begins.
    Sequence inner = Tweens::Sequence().Append(Lin(x, 10, 1.0f)).Append(Lin(x, 0, 1.0f));
    Sequence outer = Tweens::Sequence().Append(inner).Append(Lin(y, 5, 1.0f)).SetLoops(2, LoopType::Yoyo);
    EXPECT_TRUE(inner.IsNested());
    // Passing false leaves the loops out: 2 s of inner plus 1 s of y, although the sequence plays
    // twice.
    EXPECT_FLOAT_EQ(outer.Duration(false), 3.0f);
    struct At {
        int frame;
        float x, y;
    };
    // The turn is at frame 30, so a later frame f shows the timeline at 6 - f / 10 seconds. Frame
    // 48 is 1.2 s, where the inner sequence is 0.2 s into its way from 10 to 0, so x is 8.
    const std::vector<At> at = {
        {5, 5, 0}, {15, 5, 0}, {20, 0, 0}, {25, 0, 2.5f},  // forward
        {35, 0, 2.5f}, {45, 5, 0}, {48, 8, 0},              // backward: y rewinds, then x plays back
    };
    int frame = 0;
    for (const auto& a : at) {
        tw.Step(a.frame - frame);
        frame = a.frame;
        EXPECT_NEAR(x.v, a.x, 1e-3f) << "frame " << a.frame;
        EXPECT_NEAR(y.v, a.y, 1e-3f) << "frame " << a.frame;
    }
    tw.Step(59 - frame);
    EXPECT_TRUE(outer.IsActive());
    tw.Step();  // two loops of 3 s end on frame 60
    EXPECT_EQ(x.v, 0.0f);
    EXPECT_EQ(y.v, 0.0f);
    EXPECT_FALSE(outer.IsActive());
}

TEST(Sequence, EaseShapesTheTimeline) {
    TestWorld tw(0.1);
    Box x;
    // The child stays linear, so the curve seen in x comes from the sequence's ease alone.
    Tweens::Sequence().Append(Lin(x, 10, 2.0f)).SetEase(Ease::InQuad);
    tw.Step(10);  // half way in time: a quarter of the timeline
    // InQuad of 0.5 is 0.25, which puts the playhead at 0.5 s of 2 s and x at 2.5.
    EXPECT_NEAR(x.v, 2.5f, 1e-3f);
    tw.Step(10);
    EXPECT_EQ(x.v, 10.0f);
}

TEST(Sequence, RefusesTweensThatCannotBeNested) {
    TestWorld tw(0.1);
    ScopedLogCapture log;
    Box a, b, c;
    Tween running = Lin(a, 1, 1.0f);
    // This step starts the tween, which is what makes it unfit for nesting below.
    tw.Step();
    Sequence s1 = Tweens::Sequence();
    s1.Append(running);  // already started
    EXPECT_FALSE(running.IsNested());
    Tween shared = Lin(b, 1, 1.0f);
    Sequence s2 = Tweens::Sequence().Append(shared);
    s1.Append(shared);  // already in s2
    s1.Append(s1);      // itself
    // Each of the three refused calls leaves the timeline empty and logs one warning.
    EXPECT_FLOAT_EQ(s1.Duration(), 0.0f);
    EXPECT_EQ(log->Messages(LogType::Warning).size(), 3u);
    tw.Step();
    s2.Append(Lin(c, 1, 1.0f));  // s2 has started
    EXPECT_FLOAT_EQ(s2.Duration(), 1.0f);
    // The count includes the three earlier warnings. The refused append also leaves s2 at its
    // length of 1 s.
    EXPECT_EQ(log->Messages(LogType::Warning).size(), 4u);
    // The refusals do no harm to what was already playing: a finishes on its own and b inside s2.
    tw.Step(20);
    EXPECT_EQ(a.v, 1.0f);
    EXPECT_EQ(b.v, 1.0f);
}

TEST(Sequence, LinkKillsTheSequenceAndADeadChildIsSkipped) {
    TestWorld tw(0.1);
    // A linked sequence dies with its object.
    auto* owner = GameObject::Create("Owner");
    Box x;
    bool done = false;
    Sequence linked = Tweens::Sequence().Append(Lin(x, 1, 1.0f)).SetLink(owner).OnComplete([&] { done = true; });
    // A sequence whose child animates an object that goes away keeps going without it.
    auto* moved = GameObject::Create("Moved");
    Box y;
    bool otherDone = false;
    Sequence other = Tweens::Sequence()
                         .Append(DOMoveX(moved->transform(), 5, 1.0f))
                         .Join(Lin(y, 1, 2.0f))
                         .OnComplete([&] { otherDone = true; });
    tw.Step(3);
    DestroyImmediate(owner);
    DestroyImmediate(moved);
    // No step lies between the destruction and this check, so the link takes effect at once.
    EXPECT_FALSE(linked.IsActive());
    int writes = x.writes;
    // 23 frames in all, enough for the 2 s that the joined tween gives the sequence. The dead
    // child neither stops it nor keeps it from completing.
    tw.Step(20);
    EXPECT_EQ(x.writes, writes);
    EXPECT_FALSE(done);
    EXPECT_EQ(y.v, 1.0f);
    EXPECT_TRUE(otherDone);
    EXPECT_FALSE(other.IsActive());
}

TEST(Sequence, RestartPlaysCallbacksAgain) {
    TestWorld tw(0.1);
    Box x;
    int starts = 0, ends = 0;
    Sequence s = Tweens::Sequence()
                     .InsertCallback(0.0f, [&] { ++starts; })
                     .Append(Lin(x, 1, 0.5f))
                     .AppendCallback([&] { ++ends; })
                     .SetAutoKill(false);
    // The sequence is over after 0.5 s; the extra frames show that its callbacks do not repeat.
    // Without SetAutoKill(false) it would not stay around for the Restart below.
    tw.Step(10);
    EXPECT_TRUE(s.IsComplete());
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ends, 1);
    s.Restart();
    // Restart rewinds x right away, before the next step.
    EXPECT_EQ(x.v, 0.0f);
    tw.Step(2);
    EXPECT_NEAR(x.v, 0.4f, 1e-4f);
    // 0.7 s after the restart the second run is over, so both callbacks have run once more.
    tw.Step(5);
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(x.v, 1.0f);
}
