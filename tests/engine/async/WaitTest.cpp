// When waits resume: delays in game, unscaled and real time, frame waits, loop timings, conditions.
#include <stdexcept>
#include <string>

#include "tests/engine/async/AsyncTestSupport.h"

using namespace engine;
using namespace async_test;

namespace {

// Measures in which frame each kind of wait lets its coroutine go on. A helper coroutine stores
// the frame count in an int owned by the test once its wait is over, and the test steps the world
// and compares that number with the expected one; -1 stands for not resumed yet. The table-driven
// tests build a new world for each case and start the coroutine at a known frame, so results are
// differences from that start. Others check the order against the phases of a frame, fixed steps,
// and how often a condition is called.
template <class T>
constexpr bool kDelayAccepts = requires(T v) { Delay(v); };
// A bare integer is ambiguous (seconds or milliseconds?), so it does not compile: callers pass a double in
// seconds or a std::chrono duration.
static_assert(!kDelayAccepts<int>);
// The requires expression turns a call that does not compile into false, which is what allows a
// refusal to be asserted.
static_assert(!kDelayAccepts<long>);
static_assert(kDelayAccepts<double>);
static_assert(kDelayAccepts<float>);
static_assert(kDelayAccepts<std::chrono::milliseconds>);

// The frame is written only when the delay runs its course. If the world ends first, the wait
// throws and *doneAt is left alone.
Task<> RecordDelay(double seconds, DelayType type, int* doneAt) {
    co_await Delay(seconds, type);
    *doneAt = Time::frameCount();
}

// Runs one frame whose clock step is `seconds` long.
void LongFrame(testing_support::TestWorld& tw, double seconds) {
    // The clock has to move before the frame runs, because the frame measures its time step from
    // it.
    tw.clock->Advance(seconds);
    tw.world->Frame();
}

}  // namespace

// With 1/60 s frames, a delay started in (or right after) frame k resumes in the Update tick of the first frame
// whose measured time, minus the time when the delay was awaited, reaches the delay.
TEST(AsyncDelay, ResumesAtTheFirstFrameWhoseTimeHasReachedTheDelay) {
    struct Case {
        const char* name;
        DelayType type;
        float timeScale;
        double seconds;
        int frames;  // after the start frame; -1: not within 600 frames
    };
    const Case cases[] = {
        {"game time, 2 s", DelayType::DeltaTime, 1.0f, 2.0, 120},
        {"game time at half speed", DelayType::DeltaTime, 0.5f, 2.0, 240},
        {"game time at double speed", DelayType::DeltaTime, 2.0f, 2.0, 60},
        {"game time stands still at scale 0", DelayType::DeltaTime, 0.0f, 2.0, -1},
        {"unscaled time at scale 0", DelayType::UnscaledDeltaTime, 0.0f, 2.0, 120},
        {"real time at scale 0", DelayType::Realtime, 0.0f, 2.0, 120},
        {"real time at double speed", DelayType::Realtime, 2.0f, 2.0, 120},
        {"real time, half a second", DelayType::Realtime, 1.0f, 0.5, 30},
        {"exactly one frame", DelayType::Realtime, 1.0f, 1.0 / 60.0, 1},
        {"less than a frame", DelayType::UnscaledDeltaTime, 1.0f, 0.001, 1},
        {"zero still waits for the next tick", DelayType::DeltaTime, 1.0f, 0.0, 1},
        {"negative counts as zero", DelayType::Realtime, 1.0f, -3.0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TestWorld tw;
        // Starting at frame 5 instead of 0 shows that a delay counts from the moment it is
        // awaited; the 5 is subtracted again in the check below.
        tw.Step(5);
        // The scale is set before the delay starts, so it applies to the whole wait. At 0.5 each
        // frame adds 1/120 s of game time, and 2 s take 240 frames.
        Time::SetTimeScale(c.timeScale);
        int doneAt = -1;
        Task<> t = RecordDelay(c.seconds, c.type, &doneAt);
        // The loop ends at the first frame that reports completion. The limit of 600 frames is ten
        // seconds, far beyond the longest finite case of 240 frames.
        for (int i = 0; i < 600 && doneAt < 0; ++i) tw.Step();
        EXPECT_EQ(doneAt < 0 ? -1 : doneAt - 5, c.frames);
        // Where no resumption is expected, the task must also still be pending, not failed or
        // canceled.
        EXPECT_EQ(t.IsCompleted(), c.frames >= 0);
    }
}

TEST_F(AsyncTest, GameTimeDelayPausesWhileTimeScaleIsZero) {
    int game = -1, unscaled = -1;
    Task<> a = RecordDelay(2.0, DelayType::DeltaTime, &game);
    Task<> b = RecordDelay(2.0, DelayType::UnscaledDeltaTime, &unscaled);
    // 60 frames give both delays their first second. Unscaled time goes on through the pause and
    // ends at frame 120, while game time gets its second one only after 100 paused frames: 60 +
    // 100 + 60 = 220.
    tw.Step(60);
    Time::SetTimeScale(0.0f);
    tw.Step(100);
    EXPECT_EQ(game, -1);
    EXPECT_EQ(unscaled, 120);
    Time::SetTimeScale(1.0f);
    tw.Step(60);
    EXPECT_EQ(game, 220);
}

TEST_F(AsyncTest, ALongFrameCountsFullyInRealTimeButAtMostTheMaximumInGameTime) {
    int game = -1, real = -1;
    Task<> a = RecordDelay(0.5, DelayType::DeltaTime, &game);
    Task<> b = RecordDelay(0.5, DelayType::Realtime, &real);
    LongFrame(tw, 1.0);  // game time grows by maximumDeltaTime (1/3 s) only
    EXPECT_EQ(real, 1);
    EXPECT_EQ(game, -1);
    // After nine more frames game time is 1/3 + 9/60, about 0.483 s, just short of the delay.
    tw.Step(9);
    EXPECT_EQ(game, -1);
    tw.Step();  // 1/3 s + 10 frames of 1/60 s reach half a second
    EXPECT_EQ(game, 11);
}

namespace {

// The place in a frame from which the tested wait is awaited. It matters because a tick still to
// come in the same frame can end the wait with a difference of 0.
enum class StartPoint { BetweenFrames, InBehaviourUpdate, InUpdateTick, InLateUpdate, InEndOfFrameTick };

struct FrameCase {
    const char* name;
    StartPoint start;
    // A plain function pointer, so the table's lambdas cannot capture. It is called inside the
    // coroutine, which creates the wait at the start point and not when the table is built.
    detail::Wait (*wait)();
    int frames;  // resumed this many frames after the start frame; 0 with `sync`: did not wait at all
    bool sync = false;
};

Task<> WaitFrom(StartPoint start, detail::Wait (*wait)(), int* startedAt, int* resumedAt) {
    // For the two tick start points a preliminary wait carries the coroutine into the wanted tick;
    // the start frame is recorded only after it. For the others the caller already starts the
    // coroutine at the right place.
    if (start == StartPoint::InUpdateTick) co_await Yield();
    if (start == StartPoint::InEndOfFrameTick) co_await WaitForEndOfFrame();
    *startedAt = Time::frameCount();
    co_await wait();
    *resumedAt = Time::frameCount();
}

// Runs a callback from inside Update or LateUpdate in one chosen frame, so that a coroutine can be
// started in the middle of a phase.
class Starter : public Behaviour {
public:
    std::function<void()> onUpdate, onLateUpdate;
    // The default suits a test that steps twice before it sets the callbacks: the next frame is
    // the third.
    int frame = 3;
    void Update() override {
        if (Time::frameCount() == frame && onUpdate) onUpdate();
    }
    void LateUpdate() override {
        if (Time::frameCount() == frame && onLateUpdate) onLateUpdate();
    }
};

}  // namespace

TEST(AsyncFrames, FrameWaitsResumeAtTheirNextTickOrFrame) {
    // Yield takes the next tick of its timing, even in the current frame, while NextFrame and
    // DelayFrame count frames. From a behaviour's Update, Yield therefore gives 0 and NextFrame
    // gives 1.
    const FrameCase cases[] = {
        {"yield between frames", StartPoint::BetweenFrames, [] { return Yield(); }, 1},
        {"yield in a behaviour's Update: same frame's tick", StartPoint::InBehaviourUpdate, [] { return Yield(); }, 0},
        {"yield in the Update tick", StartPoint::InUpdateTick, [] { return Yield(); }, 1},
        {"yield in LateUpdate", StartPoint::InLateUpdate, [] { return Yield(); }, 1},
        {"next frame between frames", StartPoint::BetweenFrames, [] { return NextFrame(); }, 1},
        {"next frame in a behaviour's Update", StartPoint::InBehaviourUpdate, [] { return NextFrame(); }, 1},
        {"next frame in the Update tick", StartPoint::InUpdateTick, [] { return NextFrame(); }, 1},
        {"three frames in a behaviour's Update", StartPoint::InBehaviourUpdate, [] { return DelayFrame(3); }, 3},
        {"three frames between frames", StartPoint::BetweenFrames, [] { return DelayFrame(3); }, 3},
        {"zero frames do not wait", StartPoint::InBehaviourUpdate, [] { return DelayFrame(0); }, 0, true},
        {"late-update yield in a behaviour's Update", StartPoint::InBehaviourUpdate,
         [] { return Yield(PlayerLoopTiming::LateUpdate); }, 0},
        {"late-update yield in LateUpdate: same frame's tick", StartPoint::InLateUpdate,
         [] { return Yield(PlayerLoopTiming::LateUpdate); }, 0},
        {"late-update yield in the Update tick", StartPoint::InUpdateTick,
         [] { return Yield(PlayerLoopTiming::LateUpdate); }, 0},
        {"end of frame from LateUpdate", StartPoint::InLateUpdate, [] { return WaitForEndOfFrame(); }, 0},
        {"end of frame between frames", StartPoint::BetweenFrames, [] { return WaitForEndOfFrame(); }, 1},
        {"end of frame at the end of a frame", StartPoint::InEndOfFrameTick, [] { return WaitForEndOfFrame(); }, 1},
        {"next frame's end", StartPoint::InBehaviourUpdate,
         [] { return NextFrame(PlayerLoopTiming::EndOfFrame); }, 1},
        {"update yield at the end of a frame", StartPoint::InEndOfFrameTick, [] { return Yield(); }, 1},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TestWorld tw;
        auto* starter = GameObject::Create("starter")->AddComponent<Starter>();
        int startedAt = -1, resumedAt = -1;
        Task<> t;
        auto start = [&] { t = WaitFrom(c.start, c.wait, &startedAt, &resumedAt); };
        tw.Step(2);
        if (c.start == StartPoint::InBehaviourUpdate) starter->onUpdate = start;
        if (c.start == StartPoint::InLateUpdate) starter->onLateUpdate = start;
        // These three start from the test body after frame 2. For the tick variants the
        // preliminary wait then moves the actual start into frame 3.
        if (c.start == StartPoint::BetweenFrames || c.start == StartPoint::InUpdateTick ||
            c.start == StartPoint::InEndOfFrameTick)
            start();
        if (c.sync) {
            // One step is enough to reach the start frame. Both numbers begin at -1 and would be
            // equal if the coroutine had never run, hence the second check.
            tw.Step();
            EXPECT_EQ(resumedAt, startedAt);
            EXPECT_NE(startedAt, -1);
            continue;
        }
        // Eight steps leave room for the start in frame 3 and the longest wait of 3 frames; a wait
        // that never ended would show up as a negative difference.
        tw.Step(8);
        ASSERT_NE(startedAt, -1);
        EXPECT_EQ(resumedAt - startedAt, c.frames);
    }
}

TEST_F(AsyncTest, LateUpdateAndEndOfFrameResumptionsComeAfterTheirPhases) {
    NoteRenders();
    GameObject::Create("logger")->AddComponent<PhaseLogger>();
    auto* starter = GameObject::Create("starter")->AddComponent<Starter>();
    // Starting in frame 2 leaves frame 1 as a plain sequence of phases to compare with.
    starter->frame = 2;
    Task<> t;
    starter->onUpdate = [&] {
        t = [](int) -> Task<> {
            co_await WaitForEndOfFrame();
            Note("eof:first");
            // This is awaited in the end-of-frame tick itself, so it cannot be met by the same
            // tick again and ends in frame 3.
            co_await WaitForEndOfFrame();
            Note("eof:second");
            // By the end of frame 3 its LateUpdate tick has passed, so the resumption falls in
            // frame 4, after the behaviours' LateUpdate and before rendering.
            co_await Yield(PlayerLoopTiming::LateUpdate);
            Note("late-tick");
        }(0);
    };
    tw.Step(4);
    EXPECT_EQ(Journal(), Lines({"update@1", "late@1", "render@1",                //
                                "update@2", "late@2", "render@2", "eof:first@2",  //
                                "update@3", "late@3", "render@3", "eof:second@3", //
                                "update@4", "late@4", "late-tick@4", "render@4"}));
}

TEST_F(AsyncTest, FixedUpdateWaitsResumeOncePerFixedStep) {
    int steps = 0;
    // The hook counts each fixed step, and the coroutines read the counter after their waits to
    // learn which step resumed them.
    tw.world->AddHook(Phase::FixedUpdate, [&] { ++steps; });
    std::vector<int> seen;
    int delayDoneAtStep = -1;
    Task<> perStep = [](int* stepCount, std::vector<int>* out) -> Task<> {
        for (int i = 0; i < 10; ++i) {
            co_await WaitForFixedUpdate();
            out->push_back(*stepCount);
        }
    }(&steps, &seen);
    Task<> delay = [](int* stepCount, int* doneAt) -> Task<> {
        co_await Delay(0.1, DelayType::DeltaTime, PlayerLoopTiming::FixedUpdate);  // fixed-step time: 5 steps
        *doneAt = *stepCount;
    }(&steps, &delayDoneAtStep);
    // Twenty frames are about 0.33 s. With 0.1 s being 5 steps, a step is 0.02 s, so roughly 16
    // steps run, more than the ten the first coroutine needs.
    tw.Step(20);
    // A repeated number would mean two resumptions in one step, a gap would mean a missed step.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(delayDoneAtStep, 5);
    EXPECT_GT(steps, 10);
}

TEST_F(AsyncTest, WaitUntilChecksAtOnceThenEveryTick) {
    bool flag = false;
    int calls = 0;
    // The predicate refers to the test's variables, so the copy handed to the coroutine still
    // reads the current flag and adds to the same count.
    auto pred = [&] {
        ++calls;
        return flag;
    };
    Task<> t = [](decltype(pred) p) -> Task<> {
        co_await WaitUntil(p);
        Note("until");
    }(pred);
    EXPECT_EQ(calls, 1);
    // One check when the wait began plus one in each of the two frames makes 3.
    tw.Step(2);
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(t.IsCompleted());
    flag = true;
    tw.Step();
    EXPECT_EQ(Journal(), Lines({"until@3"}));
    // The fourth check found the flag set and ended the wait, so a further frame must not call the
    // predicate again.
    tw.Step();
    EXPECT_EQ(calls, 4);

    // Already true: no wait at all. WaitWhile waits for the condition to turn false.
    Task<> at = [](int) -> Task<> { co_await WaitUntil([] { return true; }); }(0);
    EXPECT_TRUE(at.IsCompletedSuccessfully());
    // The flag is still true from above, so this wait really suspends until it is cleared.
    Task<> whileFlag = [](bool* f) -> Task<> { co_await WaitWhile([f] { return *f; }); }(&flag);
    tw.Step(2);
    EXPECT_FALSE(whileFlag.IsCompleted());
    flag = false;
    tw.Step();
    EXPECT_TRUE(whileFlag.IsCompletedSuccessfully());

    // An exception escaping the condition fails the waiting task with it.
    ScopedLogCapture cap;
    int checks = 0;
    Task<> failing = [](int* n) -> Task<> {
        co_await WaitUntil([n]() -> bool {
            // The first check happens as the wait begins and the next two in the following frames,
            // so the third one throws during the second step.
            if (++*n == 3) throw std::runtime_error("condition broke");
            return false;
        });
    }(&checks);
    tw.Step(2);
    ASSERT_TRUE(failing.IsFaulted());
    EXPECT_THROW(failing.Result(), std::runtime_error);
    EXPECT_EQ(checks, 3);
}

// A condition wait cannot be sliced into a plain wait (its predicate lives in the derived part).
static_assert(!std::is_constructible_v<detail::Wait, decltype(WaitUntil([] { return true; }))>);
static_assert(!std::is_convertible_v<decltype(WaitUntil([] { return true; })), detail::Wait>);
// The counterpart of the two refusals: a plain wait is still accepted, so they do not hold merely
// because nothing can be turned into a Wait.
static_assert(std::is_constructible_v<detail::Wait, decltype(NextFrame())>);
