// Tasks: synchronous start, resumption on the loop, results, faults and their logging, lifetime.
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "engine/async/AsyncLoop.h"
#include "tests/engine/async/AsyncTestSupport.h"

using namespace engine;
using namespace async_test;

namespace {

// Runs small coroutines in a test world, frame by frame, and checks when each part of a task runs,
// what its handles report and which faults reach the log. The helpers append notes stamped with
// the current frame, or write to counters and flags owned by the test through raw pointers, so
// those locals must outlive the coroutine. A test starts a helper, which runs in the call up to
// its first real wait, then steps the world to let the loop resume it. Several tests drop handles
// or destroy the world on purpose, because that is when unobserved faults and cancellation show.
Task<> NoteAcrossAYield() {
    Note("task:start");
    co_await Yield();
    Note("task:resumed");
}

Task<int> Immediate(int v) { co_return v + 1; }

// A wait of 0 frames does not suspend, so TimesTenAfter(1, 0) has its result 10 before the call
// returns, while TimesTenAfter(2, 3) gives 20 three frames later.
Task<int> TimesTenAfter(int v, int frames) {
    co_await DelayFrame(frames);
    co_return v * 10;
}

Task<int> SumOfTwo() {
    int a = co_await TimesTenAfter(1, 0);
    Note("outer:a=" + std::to_string(a));
    int b = co_await TimesTenAfter(2, 3);
    Note("outer:b=" + std::to_string(b));
    co_return a + b;
}

Task<std::unique_ptr<int>> Boxed(int v) {
    co_await NextFrame();
    co_return std::make_unique<int>(v);
}

Task<int> Unboxed() {
    std::unique_ptr<int> p = co_await Boxed(7);  // an awaited temporary gives its result by move
    co_return *p + 1;
}

Task<std::string> Named() {
    co_await NextFrame();
    co_return std::string("car");
}

// The handle is taken by value, so the coroutine holds its own reference to the task for as long
// as it is suspended.
Task<std::string> ReadTwice(Task<std::string> t) {
    std::string first = co_await t;  // an awaited handle keeps its result readable
    co_return first + "+" + t.Result();
}

// With 0 frames nothing suspends and the throw happens during the call; the exception is still
// stored in the returned task instead of reaching the caller. The message pointer is read after
// the wait, so callers pass string literals.
Task<> FailAfter(int frames, const char* message) {
    if (frames > 0) co_await DelayFrame(frames);
    throw std::runtime_error(message);
}

Task<int> FailWithResultAfter(int frames) {
    co_await DelayFrame(frames);
    throw std::runtime_error("boom");
    co_return 0;
}

// Catching the exception here ends this task successfully and also counts as observing the inner
// fault, so it is not logged.
Task<> CatchFrom(Task<> inner, std::string* caught) {
    try {
        co_await inner;
    } catch (const std::runtime_error& e) {
        *caught = e.what();
    }
}

Task<> CountFrames(int* counter, int frames, int* alive) {
    // The guard is a local of the coroutine, so *alive tells whether the body is still running or
    // suspended, whoever holds a handle.
    Alive guard(alive);
    for (int i = 0; i < frames; ++i) {
        co_await NextFrame();
        ++*counter;
    }
}

Task<> WaitLong(int* alive, bool* sawCancel) {
    Alive guard(alive);
    try {
        co_await Delay(100.0);
    } catch (const OperationCanceledException&) {
        *sawCancel = true;
        // Rethrowing is what makes the task end as canceled; swallowing the exception would let it
        // run on to the note and complete successfully.
        throw;
    }
    Note("wait-long:finished");
}

Task<> AwaitTask(Task<> t) { co_await t; }

Task<> AwaitTwice(Task<> t) {
    // The second awaiter of a pending task is refused.
    auto first = AwaitTask(t);
    co_await t;
}

}  // namespace

TEST_F(AsyncTest, SynchronousPartRunsBeforeTheCallerGoesOnAndTheRestOnTheUpdateTick) {
    // One step before anything is noted makes the current frame 1, and adding the logger only
    // afterwards keeps that frame's phases out of the journal.
    tw.Step();
    GameObject::Create("logger")->AddComponent<PhaseLogger>();
    Note("caller:before");
    Task<> t = NoteAcrossAYield();
    Note("caller:after");
    EXPECT_EQ(Journal(), Lines({"caller:before@1", "task:start@1", "caller:after@1"}));
    EXPECT_EQ(t.Status(), TaskStatus::Pending);

    Journal().clear();
    tw.Step();
    // Resumed by the loop: after the behaviours' Update, before their LateUpdate.
    EXPECT_EQ(Journal(), Lines({"update@2", "task:resumed@2", "late@2"}));
    EXPECT_TRUE(t.IsCompletedSuccessfully());

    // A task that never suspends has finished when the call returns.
    Task<int> now = Immediate(41);
    EXPECT_TRUE(now.IsCompletedSuccessfully());
    EXPECT_EQ(now.Result(), 42);
}

TEST_F(AsyncTest, AwaitingAnotherTaskGivesItsResult) {
    Task<int> sum = SumOfTwo();
    // The first inner task finished without waiting, so the outer one went straight on.
    EXPECT_EQ(Journal(), Lines({"outer:a=10@0"}));
    // The second inner task was started in frame 0 with a wait of 3 frames, so after two steps the
    // sum is still open and the third brings b = 20 and 10 + 20 = 30.
    tw.Step(2);
    EXPECT_FALSE(sum.IsCompleted());
    tw.Step();
    EXPECT_EQ(Journal(), Lines({"outer:a=10@0", "outer:b=20@3"}));
    ASSERT_TRUE(sum.IsCompletedSuccessfully());
    EXPECT_EQ(sum.Result(), 30);

    Task<int> unboxed = Unboxed();
    Task<std::string> twice = ReadTwice(Named());
    tw.Step();
    EXPECT_EQ(unboxed.Result(), 8);
    EXPECT_EQ(twice.Result(), "car+car");

    // Copies are handles to one task.
    Task<int> copy = sum;
    EXPECT_EQ(copy.Result(), 30);
}

TEST_F(AsyncTest, ResultAndStatusOfPendingFaultedAndCanceledTasks) {
    ScopedLogCapture cap;
    Task<int> failing = FailWithResultAfter(1);
    // Result never blocks: on a pending task it throws logic_error, and the same call after the
    // fault rethrows the stored runtime_error.
    EXPECT_THROW((void)failing.Result(), std::logic_error);  // still pending
    tw.Step();
    EXPECT_TRUE(failing.IsFaulted());
    EXPECT_TRUE(failing.IsCompleted());
    EXPECT_FALSE(failing.IsCompletedSuccessfully());
    EXPECT_THROW((void)failing.Result(), std::runtime_error);

    CancellationTokenSource cts;
    cts.Cancel();
    // The token is passed as a parameter because parameters are copied into the coroutine frame,
    // while a capture would live in the temporary lambda and be gone by the time the coroutine
    // resumed. As the source is canceled beforehand, the wait ends the task without a frame
    // passing.
    Task<> canceled = [](CancellationToken token) -> Task<> { co_await NextFrame(token); }(cts.Token());
    EXPECT_TRUE(canceled.IsCanceled());
    EXPECT_TRUE(canceled.IsCompleted());
    EXPECT_THROW(canceled.Result(), OperationCanceledException);
    EXPECT_NE(canceled.Exception(), nullptr);

    // An empty task counts as done.
    Task<> empty;
    EXPECT_TRUE(empty.IsCompletedSuccessfully());
    // An empty Task<int> also counts as done but has no value to hand out, so reading it is a
    // logic error.
    EXPECT_THROW((void)Task<int>().Result(), std::logic_error);

    // Dropping the last handle is when an unobserved fault would be logged, so both handles must
    // go before the log is checked.
    failing = {};
    canceled = {};
    // Both outcomes were observed through Result, so nothing was logged.
    EXPECT_TRUE(cap->entries.empty());
}

TEST_F(AsyncTest, AFaultIsLoggedExactlyOnceUnlessSomeoneObservesIt) {
    struct Case {
        const char* name;
        // Runs the scenario in a world whose frames it steps; returns the logs expected before the final drop.
        void (*run)(testing_support::TestWorld& tw, const CaptureSink& sink);
        int logged;  // "boom" exceptions logged in the end
    };
    const Case cases[] = {
        {"awaited by another task",
         [](testing_support::TestWorld& tw, const CaptureSink&) {
             // The string is declared before the task that writes to it and is still in scope when
             // the fault arrives in frame 2.
             std::string caught;
             Task<> outer = CatchFrom(FailAfter(2, "boom"), &caught);
             tw.Step(3);
             EXPECT_EQ(caught, "boom");
             EXPECT_TRUE(outer.IsCompletedSuccessfully());
         },
         0},
        {"forgotten, fails later",
         [](testing_support::TestWorld& tw, const CaptureSink& sink) {
             // Forget leaves no one to observe the fault, so it is logged in the frame where it
             // happens: nothing after step 1, one entry after step 2.
             FailAfter(2, "boom").Forget();
             tw.Step();
             EXPECT_EQ(CountLogged(sink, LogType::Exception, "boom"), 0);
             tw.Step();
             EXPECT_EQ(CountLogged(sink, LogType::Exception, "boom"), 1);
             tw.Step(3);
         },
         1},
        {"forgotten after failing at once",
         [](testing_support::TestWorld&, const CaptureSink& sink) {
             // The task has already failed here, but while a handle is held someone could still
             // look at the fault, so logging waits for Forget. The second Forget must not log it
             // again.
             Task<> t = FailAfter(0, "boom");
             EXPECT_EQ(CountLogged(sink, LogType::Exception, "boom"), 0);
             t.Forget();
             EXPECT_EQ(CountLogged(sink, LogType::Exception, "boom"), 1);
             t.Forget();
         },
         1},
        {"forgotten while held, fails later",
         [](testing_support::TestWorld& tw, const CaptureSink& sink) {
             // Holding a handle does not delay the log once the task is forgotten: the entry is
             // there right after the failing frame, with t still in scope.
             Task<> t = FailAfter(1, "boom");
             t.Forget();
             tw.Step();
             EXPECT_EQ(CountLogged(sink, LogType::Exception, "boom"), 1);
         },
         1},
        {"dropped while pending, fails later",
         [](testing_support::TestWorld& tw, const CaptureSink& sink) {
             { Task<> t = FailAfter(2, "boom"); }
             tw.Step();
             EXPECT_EQ(CountLogged(sink, LogType::Exception, "boom"), 0);
             tw.Step(3);
         },
         1},
        {"held past the fault, then dropped",
         [](testing_support::TestWorld& tw, const CaptureSink& sink) {
             // A held handle postpones the log beyond the fault. Clearing t leaves the copy, and
             // the single entry appears only when the copy goes out of scope at the end of this
             // function.
             Task<> t = FailAfter(1, "boom");
             tw.Step(3);
             EXPECT_TRUE(t.IsFaulted());
             EXPECT_EQ(CountLogged(sink, LogType::Exception, "boom"), 0);
             Task<> copy = t;
             t = {};
             EXPECT_EQ(CountLogged(sink, LogType::Exception, "boom"), 0);  // a handle is left
         },
         1},
        {"read through Exception()",
         [](testing_support::TestWorld& tw, const CaptureSink&) {
             Task<> t = FailAfter(1, "boom");
             tw.Step();
             EXPECT_NE(t.Exception(), nullptr);
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new world, so tasks left over from one scenario cannot add to the log
        // of the next.
        testing_support::TestWorld world;
        ScopedLogCapture cap;
        c.run(world, *cap);
        world.Step(2);
        // The world is destroyed before counting, so that entries written during teardown are
        // included as well.
        world.world.reset();
        EXPECT_EQ(CountLogged(*cap, LogType::Exception, "boom"), c.logged);
        // The total must match too: an entry with another text or type would pass the count above
        // but not this check.
        EXPECT_EQ(cap->entries.size(), static_cast<size_t>(c.logged));
    }
}

TEST_F(AsyncTest, OnlyOneCoroutineMayAwaitAPendingTask) {
    ScopedLogCapture cap;
    Task<> inner = [](int frames) -> Task<> { co_await DelayFrame(frames); }(2);
    // The second co_await throws inside AwaitTwice, which turns into a fault of that task at once,
    // without a step.
    Task<> both = AwaitTwice(inner);
    EXPECT_TRUE(both.IsFaulted());
    EXPECT_THROW(both.Result(), std::logic_error);
    // The refused awaiter leaves the inner task untouched, and it finishes on its own schedule
    // after 2 frames.
    tw.Step(2);
    EXPECT_TRUE(inner.IsCompletedSuccessfully());
}

TEST_F(AsyncTest, ATaskRunsOnWhenEveryHandleIsDroppedAndIsFreedWhenItEnds) {
    int counter = 0, alive = 0;
    { Task<> t = CountFrames(&counter, 3, &alive); }
    EXPECT_EQ(alive, 1);
    tw.Step(2);
    EXPECT_EQ(counter, 2);
    tw.Step();
    EXPECT_EQ(counter, 3);
    EXPECT_EQ(alive, 0);  // the frame and its locals are gone

    // A held handle keeps the finished frame (and its result) until it goes.
    Task<> held = CountFrames(&counter, 1, &alive);
    tw.Step();
    EXPECT_TRUE(held.IsCompletedSuccessfully());
    // Locals are destroyed when the coroutine body ends, so the guard is gone although the handle
    // still holds the task.
    EXPECT_EQ(alive, 0);
}

// This test owns its world through a pointer instead of using the fixture, because it has to
// destroy the world while the handles and counters are still there to be checked.
TEST(AsyncWorldTeardown, DestroyingTheWorldCancelsEveryPendingTaskQuietly) {
    auto tw = std::make_unique<testing_support::TestWorld>();
    ScopedLogCapture cap;
    int alive = 0;
    bool sawCancel = false;
    Task<> waiting = WaitLong(&alive, &sawCancel);
    Task<> awaiting = AwaitTask(waiting);
    int counter = 0;
    CountFrames(&counter, 1000, &alive).Forget();
    tw->Step(3);
    // Two guards exist, one in WaitLong and one in CountFrames; AwaitTask has none.
    EXPECT_EQ(alive, 2);
    auto& loop = detail::AsyncLoop::Of(*tw->world);
    EXPECT_EQ(loop.waitingTaskCount(), 2u);  // the awaiting task waits on the other one, not on the loop

    // Teardown resumes the delay with a cancellation exception: WaitLong records it and rethrows,
    // its guard is released, and the task awaiting it is canceled in turn. The handles stay
    // readable after the world is gone.
    tw.reset();
    EXPECT_TRUE(sawCancel);
    EXPECT_EQ(alive, 0);
    EXPECT_TRUE(waiting.IsCanceled());
    EXPECT_TRUE(awaiting.IsCanceled());
    // One increment for each of the three frames; cancellation does not let the loop body run once
    // more.
    EXPECT_EQ(counter, 3);
    EXPECT_TRUE(cap->entries.empty());
}

TEST_F(AsyncTest, WhenAllWaitsForEveryTaskAndReportsTheFirstFault) {
    // The pair completes with its slower member: still pending after 4 frames, done after 5.
    auto pair = WhenAll(TimesTenAfter(1, 2), TimesTenAfter(2, 5));
    tw.Step(4);
    EXPECT_FALSE(pair.IsCompleted());
    tw.Step();
    ASSERT_TRUE(pair.IsCompletedSuccessfully());
    EXPECT_EQ(pair.Result(), std::make_tuple(10, 20));

    std::vector<Task<int>> list;
    // The waits are 3, 2 and 1 frames, so the tasks finish in reverse; the results must still
    // follow the order of the list.
    for (int i = 1; i <= 3; ++i) list.push_back(TimesTenAfter(i, 4 - i));
    auto all = WhenAll(std::move(list));
    tw.Step(3);
    EXPECT_EQ(all.Result(), (std::vector<int>{10, 20, 30}));

    ScopedLogCapture cap;
    auto slow = TimesTenAfter(0, 4);
    // The faults come after 1 and 2 frames and the plain task ends after 4. WhenAll neither stops
    // at the first fault nor replaces it with the later one.
    Task<> mixed = WhenAll(FailAfter(1, "first"), [](int f) -> Task<> { co_await DelayFrame(f); }(4),
                           FailAfter(2, "second"));
    tw.Step(3);
    EXPECT_FALSE(mixed.IsCompleted());  // still waiting for the slow one
    tw.Step();
    ASSERT_TRUE(mixed.IsFaulted());
    try {
        mixed.Result();
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "first");
    }
    mixed = {};
    // The fault WhenAll reported was observed through it; the second one was nobody's and is logged.
    EXPECT_EQ(CountLogged(*cap, LogType::Exception, "first"), 0);
    EXPECT_EQ(CountLogged(*cap, LogType::Exception, "second"), 1);

    // With nothing to wait for, the combined task is complete as soon as the call returns.
    auto done = WhenAll(std::vector<Task<>>{});
    EXPECT_TRUE(done.IsCompletedSuccessfully());
    EXPECT_TRUE(slow.IsCompletedSuccessfully());
}
