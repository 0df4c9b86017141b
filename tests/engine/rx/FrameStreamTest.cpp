/*
 * Checks the frame-driven streams (timers, NextFrame and EveryUpdate) by stepping a test world a
 * known number of frames and comparing what arrived, and when. Subscriptions wait in the world's
 * FrameScheduler, whose pending count must return to zero once they have completed or been
 * disposed. The returned Disposable has to be kept, since dropping it cancels the subscription.
 * The tests cover time scale, cancelling within a pass, the order relative to Update, and handles
 * that outlive their world.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/rx/FrameScheduler.h"
#include "engine/rx/Observable.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace engine::rx;
using testing_support::TestWorld;

namespace {
struct Fired {
    int next = 0;
    int completed = 0;
    int frame = -1;  // the frame of the last value
};
// The callbacks hold f by reference, so the Fired must outlive the subscription. The tests declare
// it before the Disposable, which is then destroyed first.
Disposable Watch(const Observable<Unit>& o, Fired& f) {
    return o.Subscribe([&f] {
        ++f.next;
        f.frame = Time::frameCount();
    },
                       [&f] { ++f.completed; });
}

// Records the phase order of one frame: a behaviour's Update, then the frame streams.
std::vector<std::string> g_order;
struct UpdateLogger : Behaviour {
    void Update() override { g_order.push_back("Update"); }
};
}  // namespace

TEST(FrameStreamTest, TimerFiresOnceAfterItsDurationInGameTime) {
    TestWorld tw;  // 1/60 s frames
    Fired f;
    Disposable d = Watch(Observable<Unit>::Timer(0.5), f);
    tw.Step(29);
    EXPECT_EQ(f.next, 0);
    tw.Step(1);  // 30 frames = 0.5 s
    EXPECT_EQ(f.next, 1);
    EXPECT_EQ(f.completed, 1);
    EXPECT_EQ(f.frame, 30);
    tw.Step(60);
    EXPECT_EQ(f.next, 1);
    EXPECT_EQ(tw.world->Service<FrameScheduler>().pendingCount(), 0u);
}

TEST(FrameStreamTest, ScaledTimerStandsStillAtTimeScaleZeroButUnscaledDoesNot) {
    TestWorld tw;
    Fired scaled, unscaled;
    Disposable a = Watch(Observable<Unit>::Timer(1.0), scaled);
    Disposable b = Watch(Observable<Unit>::TimerUnscaled(1.0), unscaled);
    Time::SetTimeScale(0);
    tw.Step(600);  // ten real seconds
    EXPECT_EQ(scaled.next, 0);
    EXPECT_EQ(unscaled.next, 1);
    EXPECT_EQ(unscaled.frame, 60);
    Time::SetTimeScale(1);
    tw.Step(59);
    EXPECT_EQ(scaled.next, 0);
    tw.Step(1);
    EXPECT_EQ(scaled.next, 1);
    // 600 frames at scale zero add nothing to game time, and the 60 frames after them make up the
    // full second: 660.
    EXPECT_EQ(scaled.frame, 660);
    // At half speed one game second takes two real seconds.
    Fired half;
    Disposable c = Watch(Observable<Unit>::Timer(1.0), half);
    Time::SetTimeScale(0.5f);
    // 119 frames at half speed are 119 / 120 of a game second, just short of the timer.
    tw.Step(119);
    EXPECT_EQ(half.next, 0);
    tw.Step(1);
    EXPECT_EQ(half.next, 1);
}

TEST(FrameStreamTest, CancelledTimersNeverFire) {
    TestWorld tw;
    Fired disposedEarly, dropped, cancelledInPass;
    Disposable early = Watch(Observable<Unit>::Timer(0.2), disposedEarly);
    { Disposable gone = Watch(Observable<Unit>::TimerUnscaled(0.2), dropped); }
    // Two timers due in the same pass: the first cancels the second.
    Disposable victim;
    // Subscribed first, so it fires first when both timers fall due. The scheduler must cope with
    // an entry being cancelled while it is walking through those due. The lambda refers to victim,
    // which is assigned only afterwards, before any frame runs.
    Disposable killer = Observable<Unit>::Timer(0.1).Subscribe([&] { victim.Dispose(); });
    victim = Watch(Observable<Unit>::Timer(0.1), cancelledInPass);
    tw.Step(3);
    early.Dispose();
    tw.Step(60);
    EXPECT_EQ(disposedEarly.next + disposedEarly.completed, 0);
    EXPECT_EQ(dropped.next + dropped.completed, 0);
    EXPECT_EQ(cancelledInPass.next + cancelledInPass.completed, 0);
    EXPECT_TRUE(victim.IsDisposed());
    EXPECT_EQ(tw.world->Service<FrameScheduler>().pendingCount(), 0u);
}

TEST(FrameStreamTest, NextFrameFiresExactlyOneFrameLater) {
    TestWorld tw;
    tw.Step(5);
    Fired outside;
    Disposable a = Watch(Observable<Unit>::NextFrame(), outside);
    tw.Step();
    EXPECT_EQ(outside.frame, 6);
    EXPECT_EQ(outside.completed, 1);

    // Subscribed from inside a frame stream callback of frame 7: fires in frame 8, not in 7's pass.
    Fired inside;
    Disposable b;
    // The inner handle is stored in b, outside the callback; a local one would be dropped on
    // return and cancel the subscription.
    Disposable trigger = Observable<Unit>::NextFrame().Subscribe([&] { b = Watch(Observable<Unit>::NextFrame(), inside); });
    tw.Step();
    EXPECT_EQ(inside.next, 0);
    tw.Step();
    EXPECT_EQ(inside.frame, 8);
    tw.Step(3);
    EXPECT_EQ(inside.next, 1);
}

TEST(FrameStreamTest, EveryUpdateFiresEachFrameUntilDisposedAndRunsAfterBehaviourUpdate) {
    TestWorld tw;
    // The log is global, so entries from an earlier test in the same process would spoil the
    // comparison.
    g_order.clear();
    GameObject::Create("Logger")->AddComponent<UpdateLogger>();
    int count = 0;
    Disposable d = Observable<Unit>::EveryUpdate().Subscribe([&] {
        ++count;
        g_order.push_back("EveryUpdate");
    });
    tw.Step(3);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(g_order, (std::vector<std::string>{"Update", "EveryUpdate", "Update", "EveryUpdate", "Update",
                                                 "EveryUpdate"}));
    auto firstFive = Observable<Unit>::EveryUpdate().Take(5);
    int taken = 0, done = 0;
    Disposable t = firstFive.Subscribe([&] { ++taken; }, [&] { ++done; });
    tw.Step(10);
    EXPECT_EQ(taken, 5);
    EXPECT_EQ(done, 1);
    d.Dispose();
    tw.Step(2);
    // 3 frames before Take and 10 during it; the two steps after Dispose add nothing. Take(5)
    // ended its own subscription after the fifth value, so nothing is left pending.
    EXPECT_EQ(count, 13);
    EXPECT_EQ(tw.world->Service<FrameScheduler>().pendingCount(), 0u);
}

TEST(FrameStreamTest, SubscriptionsMayOutliveTheirWorld) {
    // Run under the sanitizers this catches a dangling scheduler; the values show nothing fired late.
    Fired f;
    Disposable d;
    {
        TestWorld tw;
        d = Watch(Observable<Unit>::Timer(5), f);
        tw.Step();
        EXPECT_EQ(tw.world->Service<FrameScheduler>().pendingCount(), 1u);
    }
    // The world and its scheduler are gone while the five-second timer was still waiting, so
    // Dispose must not reach into the scheduler. Neither the world's end nor this call may deliver
    // a value or a completion.
    d.Dispose();
    EXPECT_EQ(f.next + f.completed, 0);
}
