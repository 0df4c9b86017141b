/*
 * Drives SceneNavigator through a test world with a small scene list and checks when scenes change
 * and when its hooks run. A switch runs the start hook at once, pauses for a second, loads the
 * scene, pauses for another second and then runs the end hook. Nothing after the start hook
 * happens until the test steps the world, so each test picks its step lengths to stop inside a
 * chosen stage. The fixture's hooks count starts and ends and record their times, while the scene
 * builders log which scenes were built. Later tests interrupt a switch by disposal, destruction or
 * an exception and check what is left behind.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "Source/SceneNavigator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using Source::SceneNavigator;

namespace {
// Starts each test with "Start" active and a navigator whose hooks write to the fields below.
class SceneNavigatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<SceneEntry> list;
        // Order matters, because SetUp loads by index and index 1 has to be "Start". The lambda
        // copies the name pointer, which stays valid after the loop since it points to a string
        // literal.
        for (const char* name : {"Boot", "Start", "MainMenu", "Map", "Garage"})
            list.push_back({name, [this, name] {
                                built.push_back(name);
                                lastThing = GameObject::Create(std::string(name) + "Thing");
                            }});
        // Logs its name before throwing, so it stands for a scene that fails while being built and
        // not for one missing from the list.
        list.push_back({"Broken", [this] {
                            built.push_back("Broken");
                            throw std::runtime_error("the Broken scene's builder failed");
                        }});
        sm().SetSceneList(std::move(list));
        // Goes straight to the scene manager, not through the navigator, so starts and ends stay 0
        // while built already holds one "Start".
        sm().LoadSceneImmediate(1);
        // Adds to the hook the navigator already has instead of replacing it.
        nav.SetOnSceneLoadingStart(nav.OnSceneLoadingStart() + Action<>([this] {
                                       ++starts;
                                       startTime = Time::realtimeSinceStartup();
                                   }));
        nav.SetOnSceneLoadingEnd(nav.OnSceneLoadingEnd() + Action<>([this] {
                                     ++ends;
                                     endTime = Time::realtimeSinceStartup();
                                 }));
        nav.SetSceneLoadingProgress(Action<float>([this](float p) { progress.push_back(p); }));
    }
    SceneManager& sm() { return tw.world->scenes(); }
    std::string Active() { return sm().GetActiveScene()->name(); }

    testing_support::TestWorld tw;
    // Declared after tw, so it is destroyed first, while the world it was switching scenes in
    // still exists.
    SceneNavigator nav;
    int starts = 0, ends = 0;
    float startTime = -1, endTime = -1;
    std::vector<float> progress;
    std::vector<std::string> built;  // scene names in the order their builders ran
    Ref<GameObject> lastThing;       // the object the last scene built
};
}  // namespace

// Frame arithmetic at 60 frames a second: two pauses of 1 s plus four loading frames give about
// 2.067 s, and the tolerance of 2.5 frames accepts roughly 2.025 to 2.108 s.
TEST_F(SceneNavigatorTest, SwitchRunsHooksAroundLoadWithRealTimePauses) {
    Time::SetTimeScale(0.0f);  // the pauses count real time
    nav.SwitchScene("Map");
    EXPECT_EQ(starts, 1);  // returns after the start hook
    EXPECT_TRUE(nav.isSceneLoading());
    EXPECT_EQ(Active(), "Start");
    tw.StepUntil([&] { return ends == 1; }, 1000);
    EXPECT_EQ(Active(), "Map");
    EXPECT_FALSE(nav.isSceneLoading());
    // Load time (3 frames to 0.9 and one more to activate) + 2 s.
    EXPECT_NEAR(endTime - startTime, 2.0f + 4.0f / 60.0f, 2.5f / 60.0f);
    ASSERT_FALSE(progress.empty());
    // The first report must come from the loading phase, not be a single jump to 1.
    EXPECT_LT(progress.front(), 0.9f + 1e-6f);
}

TEST_F(SceneNavigatorTest, TwoSwitchesInOneFrameMakeOneStartAndOneEnd) {
    nav.SwitchScene("Map");
    nav.SwitchScene("Garage");
    // The first switch ends at about 2.07 s. Had the second been queued, its start hook would have
    // run by then and starts would be 2.
    tw.StepSeconds(4.0);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(Active(), "Map");
}

TEST_F(SceneNavigatorTest, SwitchFromTheEndHookIsDropped) {
    // The end hook asks for another switch while the first is still finishing. If that request
    // were accepted, starts would reach 2 well within the 6 s.
    nav.SetOnSceneLoadingEnd(nav.OnSceneLoadingEnd() + Action<>([this] { nav.SwitchScene("Garage"); }));
    nav.SwitchScene("Map");
    tw.StepSeconds(6.0);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(Active(), "Map");
}

TEST_F(SceneNavigatorTest, PreloadHoldsTheSceneUntilStarted) {
    EXPECT_THROW(nav.StartPreloadedScene(), std::logic_error);  // nothing loaded yet
    nav.PreloadScene("Garage");
    EXPECT_EQ(starts, 0);
    tw.StepSeconds(0.5);
    // EXPECT_THROW checks only the type, so the inner catch compares the message and then rethrows
    // for the outer check.
    EXPECT_THROW(
        {
            try {
                nav.StartPreloadedScene();  // during the first pause there is no load to start
            } catch (const std::logic_error& e) {
                EXPECT_STREQ(e.what(), "[SceneNavigator] Scene already loaded!");
                throw;
            }
        },
        std::logic_error);
    // 3.5 s have now passed since the preload began, well beyond the pause and the load, so only
    // the hold keeps "Start" active.
    tw.StepSeconds(3.0);
    EXPECT_EQ(Active(), "Start");  // held back
    EXPECT_EQ(ends, 0);
    nav.StartPreloadedScene();
    // The start hook belongs to starting the held scene; preloading alone left the count at 0.
    EXPECT_EQ(starts, 1);
    tw.StepSeconds(0.5);
    EXPECT_EQ(Active(), "Garage");
    EXPECT_EQ(ends, 0);
    tw.StepSeconds(0.6);
    EXPECT_EQ(ends, 1);  // 1 s after the held scene became active
    EXPECT_THROW(nav.StartPreloadedScene(), std::logic_error);
}

TEST_F(SceneNavigatorTest, ReloadAndUnknownSceneEndTheSwitch) {
    // A second reference to the old object, because the builder overwrites lastThing during the
    // reload. It must turn false once that object is destroyed.
    Ref<GameObject> before = lastThing;
    ASSERT_TRUE(before);
    Scene* oldScene = sm().GetActiveScene();
    // Copied now, since the reload replaces the scene that oldScene points to.
    int oldHandle = oldScene->handle();
    nav.ReloadScene();
    tw.StepSeconds(3.0);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(Active(), "Start");
    // Rebuilt, not kept: the builder ran again, into a new scene, and the old scene's object is gone.
    EXPECT_EQ(built, (std::vector<std::string>{"Start", "Start"}));
    EXPECT_NE(sm().GetActiveScene()->handle(), oldHandle);
    EXPECT_FALSE(before);
    ASSERT_TRUE(lastThing);
    EXPECT_EQ(lastThing->name(), "StartThing");
    engine::ScopedLogCapture cap;
    nav.SwitchScene("Nowhere");
    // Shorter than the 2 s of pauses in a successful switch, so the end hook running by now shows
    // that a failed load skips the second pause.
    tw.StepSeconds(1.5);
    EXPECT_EQ(ends, 2);  // the loading window would close
    EXPECT_FALSE(nav.isSceneLoading());
    EXPECT_TRUE(cap->Contains("Nowhere"));
}

TEST_F(SceneNavigatorTest, DisposeCancelsARunningSwitchQuietly) {
    engine::ScopedLogCapture cap;
    nav.SwitchScene("Map");
    nav.Dispose();
    tw.StepSeconds(3.0);
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(Active(), "Start");
    EXPECT_TRUE(cap->entries.empty());
}

TEST_F(SceneNavigatorTest, DisposeAtAnyStageFreesTheNavigatorWithoutTheEndHook) {
    struct Case {
        const char* stage;
        double disposeAfter;  // seconds after the switch began
    };
    // First pause (1 s), loading (frames 61-64), second pause (until about 2.07 s).
    for (const Case& c : {Case{"first pause", 0.5}, Case{"loading", 1.0 + 2.0 / 60.0}, Case{"second pause", 1.5}}) {
        // Each round makes three switches, so the counters must restart for the checks on 1 and 2
        // to hold.
        starts = ends = 0;
        engine::ScopedLogCapture cap;
        nav.SwitchScene("Map");
        tw.StepSeconds(c.disposeAfter);
        ASSERT_TRUE(nav.isSceneLoading()) << c.stage;
        nav.Dispose();
        EXPECT_FALSE(nav.isSceneLoading()) << c.stage;
        // Longer than a whole switch, so a cancelled one that was still alive would have run its
        // end hook by now.
        tw.StepSeconds(3.0);
        EXPECT_EQ(ends, 0) << c.stage << ": a disposed switch runs no end hook";
        // The navigator takes the next switch.
        nav.SwitchScene("Garage");
        EXPECT_EQ(starts, 2) << c.stage;
        tw.StepUntil([&] { return ends == 1; }, 400);
        EXPECT_EQ(Active(), "Garage") << c.stage;
        EXPECT_FALSE(nav.isSceneLoading()) << c.stage;
        // The streamed text is evaluated only on failure, when entries is not empty, so front() is
        // never called on an empty list.
        EXPECT_TRUE(cap->entries.empty()) << c.stage << ": " << cap->entries.front().message;
        // Leaves "Garage", so that the next round's check for it cannot pass on the scene left
        // over from this one.
        nav.SwitchScene("Start");
        tw.StepUntil([&] { return !nav.isSceneLoading(); }, 400);
    }
}

TEST_F(SceneNavigatorTest, ANavigatorDestroyedMidSwitchIsNeverTouchedAgain) {
    // Destroyed in every stage; the sanitizer build catches a switch that resumes into the freed navigator.
    for (double after : {0.5, 1.0 + 2.0 / 60.0, 1.5}) {
        auto doomed = std::make_unique<SceneNavigator>();
        int doomedEnds = 0;
        doomed->SetOnSceneLoadingEnd(Action<>([&doomedEnds] { ++doomedEnds; }));
        // A load from an earlier round may have made "Map" active, so the target is always a scene
        // other than the current one.
        doomed->SwitchScene(Active() == "Map" ? "Garage" : "Map");
        tw.StepSeconds(after);
        doomed.reset();
        // Gives a switch that is still scheduled time to resume, which would raise doomedEnds or
        // touch freed memory.
        tw.StepSeconds(3.0);
        EXPECT_EQ(doomedEnds, 0) << after;
    }
}

TEST_F(SceneNavigatorTest, OnlyTheRunningSwitchHoldsACancellationSource) {
    EXPECT_EQ(nav.cancellationSourceCount(), 0u);
    for (const char* scene : {"Map", "Garage", "Map", "MainMenu"}) {
        nav.SwitchScene(scene);
        // The count is 1 as soon as SwitchScene returns and 0 once loading ends, so repeated
        // switches do not pile up sources.
        EXPECT_EQ(nav.cancellationSourceCount(), 1u) << scene;
        tw.StepUntil([&] { return !nav.isSceneLoading(); }, 400);
        EXPECT_EQ(nav.cancellationSourceCount(), 0u) << scene;
    }
    nav.SwitchScene("Nowhere");
    tw.StepSeconds(1.5);
    EXPECT_EQ(nav.cancellationSourceCount(), 0u) << "a failed switch lets go of its source too";
}

TEST_F(SceneNavigatorTest, FailuresInsideTheSwitchEndItLikeAnUnknownName) {
    struct Case {
        const char* what;
        std::function<void()> begin;
        const char* logged;
    };
    const Case cases[] = {
        {"a scene builder that throws", [this] { nav.SwitchScene("Broken"); }, "the Broken scene's builder failed"},
        {"a start hook that throws",
         [this] {
             auto saved = nav.OnSceneLoadingStart();
             nav.SetOnSceneLoadingStart(saved + Action<>([] { throw std::runtime_error("start hook failed"); }));
             nav.SwitchScene("Map");
             // The start hook runs inside SwitchScene, so the throwing one has already done its
             // work and can be removed before the next switch. Reaching this line also shows that
             // the exception did not escape to the caller.
             nav.SetOnSceneLoadingStart(saved);
         },
         "start hook failed"},
    };
    for (const Case& c : cases) {
        // The failed switch must bring the count to 1, and the "Garage" switch after it to 2.
        ends = 0;
        engine::ScopedLogCapture cap;
        c.begin();
        tw.StepSeconds(3.0);
        EXPECT_EQ(ends, 1) << c.what;
        EXPECT_FALSE(nav.isSceneLoading()) << c.what;
        EXPECT_TRUE(cap->Contains(c.logged)) << c.what;
        nav.SwitchScene("Garage");
        tw.StepUntil([&] { return ends == 2; }, 400);
        EXPECT_EQ(Active(), "Garage") << c.what << ": the next switch runs";
    }
}
