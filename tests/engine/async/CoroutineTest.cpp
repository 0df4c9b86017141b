// Component coroutines: start, waits, nesting, stopping, ending with their behaviour, faults.
#include <stdexcept>
#include <string>

#include "engine/async/AsyncLoop.h"
#include "tests/engine/async/AsyncTestSupport.h"

using namespace engine;
using namespace async_test;

namespace {

// A behaviour whose routines are driven from the tests: by setting fields that Start(), Update()
// or OnDestroy() act on, or by passing its routines to StartCoroutine() directly. Starting from
// inside those callbacks lets a test check the timing relative to the frame phases.
class Lamp : public Behaviour, public CoroutineHost {
public:
    // Set before the first frame to start a routine from Start().
    float wakeAfter = -1.0f;
    // Picks the clock for the Start() routine: real time if true, game time otherwise. Ignored
    // while `wakeAfter` is negative.
    bool realtime = false;
    // Set to start the three-step routine from the next Update.
    bool startStepsInUpdate = false;
    // Must be set before Blink() is started, since its guard writes through it, and has to stay
    // valid until the routine's frame is destroyed.
    int* alive = nullptr;
    int blinks = 0;
    // Where to put the handle of a start tried during destruction; null means OnDestroy() starts
    // nothing.
    Coroutine* startedInOnDestroy = nullptr;

    void Start() override {
        // Zero is a real request, a wait of one frame; only a negative value means no routine.
        if (wakeAfter >= 0) StartCoroutine(realtime ? WakeRealtime(wakeAfter) : WaitThenWake(wakeAfter));
    }
    void OnDestroy() override {
        if (startedInOnDestroy) *startedInOnDestroy = StartCoroutine(ThreeSteps());
    }
    void Update() override {
        if (startStepsInUpdate) {
            startStepsInUpdate = false;
            StartCoroutine(ThreeSteps());
        }
    }

    IEnumerator WaitThenWake(float seconds) {
        co_await WaitForSeconds(seconds);
        Note("woke");
    }
    IEnumerator WakeRealtime(float seconds) {
        co_await WaitForSecondsRealtime(seconds);
        Note("woke");
    }
    // Each `co_await nullptr` gives up one frame, so when started in frame n the steps land in n,
    // n+1 and n+2.
    IEnumerator ThreeSteps() {
        Note("step0");
        co_await nullptr;
        Note("step1");
        co_await nullptr;
        Note("step2");
    }
    // Never returns by itself: the guard's count drops only when the routine is stopped and its
    // frame destroyed.
    IEnumerator Blink() {
        Alive guard(alive);
        for (;;) {
            co_await nullptr;
            ++blinks;
        }
    }
};

IEnumerator Inner(int frames) {
    Note("inner:start");
    // With 0 frames the loop never suspends and the routine ends in the same frame it was started.
    for (int i = 0; i < frames; ++i) co_await nullptr;
    Note("inner:end");
}

IEnumerator Failing() {
    co_await nullptr;
    throw std::runtime_error("inner failed");
}

IEnumerator Outer() {
    Note("outer:start");
    co_await Inner(2);
    Note("outer:after-inner");
    co_await Inner(0);
    Note("outer:after-instant");
    try {
        co_await Failing();
    } catch (const std::runtime_error& e) {
        Note(std::string("outer:caught ") + e.what());
    }
}

// Counts its resumptions and marks itself alive until destroyed. Both pointers must outlive it: in
// a fixture test the world is torn down after the test's locals, so the test has to end this
// routine before it returns.
IEnumerator Count(int* counter, int* alive) {
    Alive guard(alive);
    for (;;) {
        co_await nullptr;
        ++*counter;
    }
}

// With 0 frames it throws before its first wait, that is, inside StartCoroutine().
IEnumerator ThrowAfter(int frames, const char* message) {
    for (int i = 0; i < frames; ++i) co_await nullptr;
    throw std::runtime_error(message);
}

Task<int> TimesTenAfter(int v, int frames) {
    co_await DelayFrame(frames);
    co_return v * 10;
}

Task<> FailAfterFrames(int frames) {
    co_await DelayFrame(frames);
    throw std::runtime_error("task failed");
}

}  // namespace

TEST_F(AsyncTest, ARoutineRunsAtOnceToItsFirstWaitThenResumesEachFrameAfterUpdate) {
    GameObject* go = GameObject::Create("lamp");
    go->AddComponent<PhaseLogger>();
    Lamp* lamp = go->AddComponent<Lamp>();
    // Frame 1 gets Start() and the logger's first notes out of the way.
    tw.Step();
    Journal().clear();
    lamp->startStepsInUpdate = true;
    tw.Step(3);
    // Started in Update of frame 2: its first wait is not resumed by that frame's tick.
    EXPECT_EQ(Journal(), Lines({"update@2", "step0@2", "late@2",  //
                                "update@3", "step1@3", "late@3",  //
                                "update@4", "step2@4", "late@4"}));
}

TEST(AsyncRoutine, SecondWaitsCountGameTimeAndRealtimeWaitsTheClock) {
    struct Case {
        const char* name;
        float seconds;
        bool realtime;
        float timeScale;
        int wokeAt;  // -1: not within 300 frames
    };
    // The routine starts in frame 1 and frames last 1/60 s, so 2 s is 120 frames and wakes in
    // frame 121; at double speed 60 frames are enough, giving 61. A zero wait still costs one
    // frame, giving 2.
    const Case cases[] = {
        {"two seconds of game time", 2.0f, false, 1.0f, 121},
        {"game time stands still at scale 0", 2.0f, false, 0.0f, -1},
        {"game time at double speed", 2.0f, false, 2.0f, 61},
        {"two real seconds at scale 0", 2.0f, true, 0.0f, 121},
        {"zero seconds wait one frame", 0.0f, false, 1.0f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Journal().clear();
        testing_support::TestWorld tw;
        Time::SetTimeScale(c.timeScale);
        Lamp* lamp = GameObject::Create("lamp")->AddComponent<Lamp>();
        lamp->wakeAfter = c.seconds;  // started from Start() in frame 1
        lamp->realtime = c.realtime;
        // Stops at the first note; at scale 0 the game-time wait runs through all 300 frames and
        // the journal stays empty.
        for (int i = 0; i < 300 && Journal().empty(); ++i) tw.Step();
        EXPECT_EQ(Journal(), c.wokeAt < 0 ? Lines({}) : std::vector<std::string>{"woke@" + std::to_string(c.wokeAt)});
    }
}

TEST_F(AsyncTest, EndOfFrameWaitResumesAfterRenderingInTheSameFrame) {
    NoteRenders();
    Lamp* lamp = GameObject::Create("lamp")->AddComponent<Lamp>();
    tw.Step();
    Journal().clear();
    lamp->StartCoroutine([]() -> IEnumerator {
        co_await WaitForEndOfFrame();
        Note("eof");
        // Awaited while frame 2's end-of-frame waits are being resumed, so it belongs to frame 3
        // and not to the same pass.
        co_await WaitForEndOfFrame();
        Note("eof");
    }());
    tw.Step(2);
    EXPECT_EQ(Journal(), Lines({"render@2", "eof@2", "render@3", "eof@3"}));
}

TEST_F(AsyncTest, ANestedRoutineRunsToItsEndBeforeTheOuterGoesOn) {
    ScopedLogCapture cap;
    Lamp* lamp = GameObject::Create("lamp")->AddComponent<Lamp>();
    lamp->StartCoroutine(Outer());
    // Inner(2) is resumed in frames 1 and 2 and ends in 2; Inner(0) starts and ends there too
    // without costing a frame; Failing() waits once more, so its exception is caught in frame 3.
    tw.Step(4);
    EXPECT_EQ(Journal(), Lines({"outer:start@0", "inner:start@0", "inner:end@2", "outer:after-inner@2",
                                "inner:start@2", "inner:end@2", "outer:after-instant@2",
                                "outer:caught inner failed@3"}));
    EXPECT_TRUE(cap->entries.empty());
}

TEST_F(AsyncTest, StopCoroutineAndStopAllCoroutinesEndRoutinesAtOnce) {
    int alive = 0;
    Lamp* lamp = GameObject::Create("lamp")->AddComponent<Lamp>();
    Lamp* other = GameObject::Create("other")->AddComponent<Lamp>();
    lamp->alive = other->alive = &alive;
    int a = 0, b = 0, c = 0;
    Coroutine ra = lamp->StartCoroutine(Count(&a, &alive));
    lamp->StartCoroutine(Count(&b, &alive));
    other->StartCoroutine(Count(&c, &alive));
    ASSERT_TRUE(ra);
    tw.Step(2);
    EXPECT_EQ(alive, 3);

    lamp->StopCoroutine(ra);
    EXPECT_EQ(alive, 2);  // its frame (and locals) are gone at once
    // Stopping a routine that is already gone, or an empty handle, does nothing.
    lamp->StopCoroutine(ra);
    lamp->StopCoroutine(Coroutine());
    tw.Step();
    EXPECT_EQ(std::make_tuple(a, b, c), std::make_tuple(2, 3, 3));

    lamp->StopAllCoroutines();
    EXPECT_EQ(alive, 1);
    tw.Step();
    // `a` stayed at 2 from the first stop, `b` at 3 from the second; `c` belongs to `other`, which
    // StopAllCoroutines() on `lamp` leaves alone.
    EXPECT_EQ(std::make_tuple(a, b, c), std::make_tuple(2, 3, 4));

    // The free functions do the same for any behaviour.
    StopAllCoroutines(other);
    EXPECT_EQ(alive, 0);
    auto* plain = GameObject::Create("plain")->AddComponent<PhaseLogger>();
    int d = 0;
    // PhaseLogger is no CoroutineHost, so it takes the free function to start a routine on it.
    Coroutine rd = StartCoroutine(plain, Count(&d, &alive));
    tw.Step(2);
    EXPECT_EQ(d, 2);
    StopCoroutine(rd);
    EXPECT_EQ(alive, 0);
}

TEST(AsyncRoutine, RoutinesEndWithTheirBehaviourAndWhenItsObjectIsDeactivated) {
    struct Case {
        const char* name;
        void (*act)(GameObject* parent, GameObject* go, Lamp* lamp);
        int moreBlinks;    // blinks after the action, before the routine is gone
        bool goneAtOnce;   // the routine's frame is destroyed inside the action
        bool keepsRunning; // the control case
    };
    const Case cases[] = {
        {"DestroyImmediate(behaviour)", [](GameObject*, GameObject*, Lamp* l) { DestroyImmediate(l); }, 0, true, false},
        {"DestroyImmediate(object)", [](GameObject*, GameObject* go, Lamp*) { DestroyImmediate(go); }, 0, true, false},
        {"parent destroyed", [](GameObject* p, GameObject*, Lamp*) { DestroyImmediate(p); }, 0, true, false},
        // Destroy waits for the end of the frame: the routine still runs in that frame's Update.
        {"Destroy(behaviour)", [](GameObject*, GameObject*, Lamp* l) { Destroy(l); }, 1, false, false},
        {"Destroy(object)", [](GameObject*, GameObject* go, Lamp*) { Destroy(go); }, 1, false, false},
        // Deactivation stops the routines at once, even when the object is switched on again at once.
        {"object deactivated", [](GameObject*, GameObject* go, Lamp*) { go->SetActive(false); }, 0, true, false},
        {"parent deactivated", [](GameObject* p, GameObject*, Lamp*) { p->SetActive(false); }, 0, true, false},
        {"deactivated and reactivated", [](GameObject*, GameObject* go, Lamp*) {
             go->SetActive(false);
             go->SetActive(true);
         }, 0, true, false},
        {"behaviour disabled", [](GameObject*, GameObject*, Lamp* l) { l->SetEnabled(false); }, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int alive = 0;  // outlives the world, whose end stops the routine of the control case
        testing_support::TestWorld tw;
        GameObject* parent = GameObject::Create("parent");
        GameObject* go = parent->AddChild("lamp");
        Lamp* lamp = go->AddComponent<Lamp>();
        lamp->alive = &alive;
        // Tells after the action whether the lamp still exists; the raw pointer must not be used
        // once it has been destroyed.
        Ref<Lamp> ref(lamp);
        lamp->StartCoroutine(lamp->Blink());
        tw.Step(3);
        ASSERT_EQ(lamp->blinks, 3);

        c.act(parent, go, lamp);
        EXPECT_EQ(alive, c.goneAtOnce ? 0 : 1);
        tw.Step();
        // Disabling is not deactivating: the routine goes on blinking, from 3 to 4, and ends with
        // the world at the end of this pass.
        if (c.keepsRunning) {
            EXPECT_EQ(alive, 1);
            EXPECT_EQ(lamp->blinks, 4);
            continue;
        }
        EXPECT_EQ(alive, 0);
        // Reactivating does not bring a stopped routine back.
        if (ref) {
            EXPECT_EQ(lamp->blinks, 3 + c.moreBlinks);
            // Both are switched on because a case may have switched off either one.
            parent->SetActive(true);
            go->SetActive(true);
            tw.Step(2);
            EXPECT_EQ(lamp->blinks, 3);
        }
    }
}

TEST_F(AsyncTest, StartingOnAnInactiveOrDyingBehaviourLogsAndRunsNothing) {
    ScopedLogCapture cap;
    GameObject* go = GameObject::Create("sleeping");
    Lamp* lamp = go->AddComponent<Lamp>();
    go->SetActive(false);
    // The routine object is made before the start is refused, yet "step0" is not noted: a
    // routine's body doesn't run until it is started.
    Coroutine r = lamp->StartCoroutine(lamp->ThreeSteps());
    EXPECT_FALSE(r);
    EXPECT_TRUE(Journal().empty());
    EXPECT_EQ(CountLogged(*cap, LogType::Error, "'sleeping' is inactive"), 1);

    go->SetActive(true);
    Coroutine fromOnDestroy = Coroutine();
    // The start tried while the object is being destroyed must hand back an empty handle and log
    // one error.
    lamp->startedInOnDestroy = &fromOnDestroy;
    DestroyImmediate(go);
    EXPECT_FALSE(fromOnDestroy);
    EXPECT_EQ(CountLogged(*cap, LogType::Error, "destroyed"), 1);
    EXPECT_FALSE(StartCoroutine(nullptr, Inner(1)));
    EXPECT_TRUE(Journal().empty());
}

TEST_F(AsyncTest, AnExceptionEscapingARoutineIsLoggedAndEndsOnlyThatRoutine) {
    ScopedLogCapture cap;
    Lamp* lamp = GameObject::Create("lamp")->AddComponent<Lamp>();
    int counter = 0, alive = 0;
    lamp->StartCoroutine(ThrowAfter(2, "routine broke"));
    lamp->StartCoroutine(ThrowAfter(0, "broke at once"));
    lamp->StartCoroutine(Count(&counter, &alive));
    CancellationTokenSource cts;
    // The token is a parameter so that it lives in the coroutine frame; a capture would die with
    // the temporary lambda.
    lamp->StartCoroutine([](CancellationToken token) -> IEnumerator {
        co_await Delay(100.0, token);
        Note("never");
    }(cts.Token()));
    EXPECT_EQ(CountLogged(*cap, LogType::Exception, "broke at once"), 1);
    tw.Step(3);
    cts.Cancel();
    tw.Step(2);
    EXPECT_EQ(CountLogged(*cap, LogType::Exception, "routine broke"), 1);
    EXPECT_EQ(cap->entries.size(), 2u);  // cancellation ended the other one quietly
    // 3 + 2 frames: neither the failures nor the cancel made the counting routine miss a resume.
    EXPECT_EQ(counter, 5);
    EXPECT_EQ(alive, 1);
    EXPECT_TRUE(Journal().empty());
    auto& loop = detail::AsyncLoop::Of(*tw.world);
    EXPECT_EQ(loop.runningRoutineCount(), 1u);
    DestroyImmediate(lamp->gameObject());  // the counting routine goes with it
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(loop.runningRoutineCount(), 0u);
}

TEST_F(AsyncTest, ARoutineThatStopsItselfOrDestroysItsOwnerRunsOnToItsNextWait) {
    int alive = 0;
    Lamp* lamp = GameObject::Create("lamp")->AddComponent<Lamp>();
    lamp->StartCoroutine([](Lamp* owner, int* live) -> IEnumerator {
        Alive guard(live);
        // Suspends first, so that the stop comes from inside a resumed routine.
        co_await nullptr;
        // The running frame is not destroyed under its own code: it goes on to the next `co_await`
        // and is dropped there, which also releases the guard.
        owner->StopAllCoroutines();
        Note("after-stop");
        co_await nullptr;
        Note("never");
    }(lamp, &alive));
    GameObject* doomed = GameObject::Create("doomed");
    Lamp* victim = doomed->AddComponent<Lamp>();
    victim->StartCoroutine([](GameObject* self, int* live) -> IEnumerator {
        Alive guard(live);
        co_await nullptr;
        // `self` and its component are gone after this call, so nothing below may touch them.
        DestroyImmediate(self);
        Note("after-destroy");
        co_await nullptr;
        Note("never");
    }(doomed, &alive));
    EXPECT_EQ(alive, 2);
    tw.Step(3);
    EXPECT_EQ(Journal(), Lines({"after-stop@1", "after-destroy@1"}));
    EXPECT_EQ(alive, 0);
}

TEST_F(AsyncTest, ARoutineCanAwaitATask) {
    Lamp* lamp = GameObject::Create("lamp")->AddComponent<Lamp>();
    lamp->StartCoroutine([]() -> IEnumerator {
        // 4 * 10 after 2 frames gives "got 40@2"; the finished task adds no frame, and
        // FailAfterFrames(1), started in frame 2, throws in frame 3.
        int v = co_await TimesTenAfter(4, 2);
        Note("got " + std::to_string(v));
        int now = co_await FromResult(5);  // already finished: no wait
        Note("got " + std::to_string(now));
        try {
            co_await FailAfterFrames(1);
        } catch (const std::runtime_error& e) {
            Note(e.what());
        }
    }());
    tw.Step(4);
    EXPECT_EQ(Journal(), Lines({"got 40@2", "got 5@2", "task failed@3"}));
}

TEST(AsyncWorldTeardown, DestroyingTheWorldStopsEveryRoutine) {
    // Held by pointer so the world can be torn down before the counts are checked.
    auto tw = std::make_unique<testing_support::TestWorld>();
    int alive = 0, counter = 0;
    GameObject* kept = GameObject::Create("kept");
    DontDestroyOnLoad(kept);
    StartCoroutine(kept->AddComponent<Lamp>(), Count(&counter, &alive));
    StartCoroutine(GameObject::Create("lamp")->AddComponent<Lamp>(), Count(&counter, &alive));
    tw->Step(2);
    EXPECT_EQ(alive, 2);
    tw.reset();
    EXPECT_EQ(alive, 0);
    // Two routines times two frames; the teardown itself must not resume them once more.
    EXPECT_EQ(counter, 4);
}
