/*
 * Checks which lifecycle calls a DiContainer makes on bound objects, and in what order. Bound
 * types append a line per call to the global g_log, and the tests compare that log with the
 * expected sequence. A test binds, calls Start, then steps the fixture's TestWorld, whose frames
 * produce the Tick, FixedTick and LateTick calls. The log, the logTicks flags and g_ticks are
 * global, so they are reset before use. Later tests cover a throwing hook, a zero time scale,
 * shutdown, and a container destroyed from within its own tick.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/di/DiContainer.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace engine::di;
using testing_support::TestWorld;

namespace {

std::vector<std::string> g_log;

// Logs every hook as "<name>.<hook>"; ticks only when asked to.
template <int N>
struct Hooked : IInitializable, ITickable, IFixedTickable, ILateTickable, IDisposable {
    // Each N has its own copy of this static. It starts off so that constructor and Initialize
    // order can be checked without tick lines in between.
    static inline bool logTicks = false;
    static std::string Name() { return "h" + std::to_string(N); }
    Hooked() { g_log.push_back(Name() + ".ctor"); }
    void Initialize() override { g_log.push_back(Name() + ".Initialize"); }
    void Tick() override {
        if (logTicks) g_log.push_back(Name() + ".Tick");
    }
    void FixedTick() override {
        if (logTicks) g_log.push_back(Name() + ".FixedTick");
    }
    void LateTick() override {
        if (logTicks) g_log.push_back(Name() + ".LateTick");
    }
    void Dispose() override { g_log.push_back(Name() + ".Dispose"); }
};

// Gives the g_log entries that end in the suffix, in log order. The leading dot matters: ".Tick"
// matches "h2.Tick" but neither "h2.LateTick" nor "h2.FixedTick".
std::vector<std::string> Only(const std::string& suffix) {
    std::vector<std::string> out;
    for (auto& s : g_log)
        if (s.size() > suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0) out.push_back(s);
    return out;
}

class HooksTest : public ::testing::Test {
protected:
    // The log and flags outlive a test, so a flag left on by one would add tick lines to the log
    // of the next.
    void SetUp() override {
        g_log.clear();
        Hooked<1>::logTicks = Hooked<2>::logTicks = Hooked<3>::logTicks = Hooked<4>::logTicks = false;
    }
    // As a fixture member it outlives the locals of a test body, so a container declared there
    // goes while the world still exists.
    TestWorld tw;
};

}  // namespace

TEST_F(HooksTest, HooksRunByExecutionOrderThenBindingOrderAndDisposeInReverse) {
    {
        // The inner block ends the container's life before the last check of the test.
        DiContainer c;
        // Bound 1, 2, 3, 4; orders 0, -5, 0, 10: expected 2, 1, 3, 4.
        c.BindInterfacesTo<Hooked<1>>().AsSingle();
        c.BindInterfacesTo<Hooked<2>>().AsSingle();
        c.BindInterfacesTo<Hooked<3>>().AsSingle();
        c.BindInterfacesTo<Hooked<4>>().AsSingle();
        // Types 1 and 3 get no call here and tie at 0, which leaves binding order to decide
        // between them.
        c.BindExecutionOrder<Hooked<2>>(-5);
        c.BindExecutionOrder<Hooked<4>>(10);
        c.Start();
        // Construction keeps plain binding order; the execution orders show from Initialize on.
        EXPECT_EQ(Only(".ctor"), (std::vector<std::string>{"h1.ctor", "h2.ctor", "h3.ctor", "h4.ctor"}));
        EXPECT_EQ(Only(".Initialize"),
                  (std::vector<std::string>{"h2.Initialize", "h1.Initialize", "h3.Initialize", "h4.Initialize"}));
        // The container's record of its start is the order the calls above ran in.
        EXPECT_EQ(c.initialized(), (std::vector<std::type_index>{typeid(Hooked<2>), typeid(Hooked<1>),
                                                                 typeid(Hooked<3>), typeid(Hooked<4>)}));
        g_log.clear();
        Hooked<1>::logTicks = Hooked<2>::logTicks = Hooked<3>::logTicks = Hooked<4>::logTicks = true;
        tw.Step(2);  // the second frame holds one 0.02 s physics step
        EXPECT_EQ(g_log, (std::vector<std::string>{
                             "h2.Tick", "h1.Tick", "h3.Tick", "h4.Tick",                  // frame 1
                             "h2.LateTick", "h1.LateTick", "h3.LateTick", "h4.LateTick",  //
                             "h2.FixedTick", "h1.FixedTick", "h3.FixedTick", "h4.FixedTick",  // frame 2
                             "h2.Tick", "h1.Tick", "h3.Tick", "h4.Tick",                  //
                             "h2.LateTick", "h1.LateTick", "h3.LateTick", "h4.LateTick"}));
        // What follows in the log comes from the container's destruction: the run order 2, 1, 3, 4
        // turned round.
        g_log.clear();
    }
    EXPECT_EQ(g_log, (std::vector<std::string>{"h4.Dispose", "h3.Dispose", "h1.Dispose", "h2.Dispose"}));
}

TEST_F(HooksTest, NonLazyAndHookObjectsAreMadeAtStartOthersOnFirstUse) {
    // Neither local type implements a hook interface, so the binding alone decides when it is
    // constructed.
    struct Lazy {
        Lazy() { g_log.push_back("lazy.ctor"); }
    };
    struct Eager {
        Eager() { g_log.push_back("eager.ctor"); }
    };
    DiContainer c;
    c.Bind<Lazy>().AsSingle();
    c.BindInterfacesTo<Hooked<1>>().AsSingle();
    // Bound after Hooked<1>, so its place ahead of "h1.ctor" cannot come from binding order.
    c.Bind<Eager>().AsSingle().NonLazy();
    EXPECT_TRUE(g_log.empty());  // nothing is made while binding
    c.Start();
    // Non-lazy objects first, then the hook objects, then Initialize.
    EXPECT_EQ(g_log, (std::vector<std::string>{"eager.ctor", "h1.ctor", "h1.Initialize"}));
    c.Resolve<Lazy>();
    EXPECT_EQ(g_log.back(), "lazy.ctor");
    // AsSingle keeps the first instance, so this call adds no second constructor line.
    c.Resolve<Lazy>();
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "lazy.ctor"), 1);
}

TEST_F(HooksTest, HooksRunForObjectsBoundToTheirInterfacesOnly) {
    DiContainer c;
    c.Bind<Hooked<1>>().AsSingle();                   // bound to itself only: not a hook
    c.Bind<ITickable>().To<Hooked<2>>().AsSingle();   // a tickable only
    c.BindInterfacesTo<Hooked<3>>().AsSingle();       // everything
    c.Start();
    Hooked<1>::logTicks = Hooked<2>::logTicks = Hooked<3>::logTicks = true;
    tw.Step();
    EXPECT_EQ(Only(".Initialize"), std::vector<std::string>{"h3.Initialize"});
    EXPECT_EQ(Only(".Tick"), (std::vector<std::string>{"h2.Tick", "h3.Tick"}));
    EXPECT_EQ(Only(".LateTick"), std::vector<std::string>{"h3.LateTick"});
}

namespace {
// Throws once at start and again on each tick, so one start and three frames give four exceptions.
struct Thrower : ITickable, IInitializable {
    void Initialize() override { throw std::runtime_error("init failed"); }
    void Tick() override { throw std::runtime_error("tick failed"); }
};
struct Counter : ITickable {
    void Tick() override { ++ticks; }
    int ticks = 0;
};
}  // namespace

TEST_F(HooksTest, AFailingHookIsLoggedAndTheOthersGoOn) {
    ScopedLogCapture capture;
    DiContainer c;
    c.BindInterfacesTo<Thrower>().AsSingle();
    // The self binding is what lets the test resolve Counter. It is bound behind Thrower, so its
    // ticks have to get past a throw in the same frame.
    c.BindInterfacesAndSelfTo<Counter>().AsSingle();
    c.Start();
    tw.Step(3);
    EXPECT_EQ(c.Resolve<Counter>()->ticks, 3);
    auto errors = capture->Messages(LogType::Exception);
    // One Initialize plus three Ticks: a failed Initialize does not take the object out of
    // ticking. The assert also guards the indexing below.
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_EQ(errors[0], "init failed");
    EXPECT_EQ(errors[3], "tick failed");
}

namespace {
int g_ticks = 0;
struct GlobalCounter : ITickable {
    void Tick() override { ++g_ticks; }
};
}  // namespace

TEST_F(HooksTest, TicksRunAtAnyTimeScaleAndStopAtShutdown) {
    g_ticks = 0;
    DiContainer c;
    c.BindInterfacesTo<GlobalCounter>().AsSingle();
    c.Start();
    Time::SetTimeScale(0);  // Tick runs every frame whatever the time scale
    tw.Step(4);
    EXPECT_EQ(g_ticks, 4);
    // With the scale back at 1, the count standing still over the next three frames is due to
    // Shutdown.
    Time::SetTimeScale(1);
    c.Shutdown();
    tw.Step(3);
    EXPECT_EQ(g_ticks, 4);
    EXPECT_TRUE(c.isShutDown());
}

namespace {
struct SelfDestructing : ITickable {
    // Points at the test's unique_ptr, not at the container, so Tick can destroy the container and
    // leave the pointer null.
    std::unique_ptr<DiContainer>* owner = nullptr;
    // This object may be gone once reset returns, so no member may be touched after it.
    void Tick() override { owner->reset(); }
};
}  // namespace

TEST_F(HooksTest, AContainerMayBeDestroyedFromItsOwnTick) {
    auto c = std::make_unique<DiContainer>();
    c->BindInterfacesAndSelfTo<SelfDestructing>().AsSingle();
    c->BindInterfacesAndSelfTo<Counter>().AsSingle();
    // Resolving before Start creates the single early; the same instance is ticked later.
    c->Resolve<SelfDestructing>()->owner = &c;
    c->Start();
    tw.Step();
    EXPECT_EQ(c, nullptr);
    tw.Step(2);  // and the frame loop goes on without it
    EXPECT_EQ(tw.world->time().frameCount, 3);
}
