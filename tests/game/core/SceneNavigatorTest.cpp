#include <gtest/gtest.h>

#include "Source/SceneNavigator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using Source::SceneNavigator;

namespace {
class SceneNavigatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        sm().SetSceneList({{"Boot", [] {}}, {"Start", [] {}}, {"MainMenu", [] {}}, {"Map", [] {}}, {"Garage", [] {}}});
        sm().LoadSceneImmediate(1);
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
    SceneNavigator nav;
    int starts = 0, ends = 0;
    float startTime = -1, endTime = -1;
    std::vector<float> progress;
};
}  // namespace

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
    EXPECT_LT(progress.front(), 0.9f + 1e-6f);
}

TEST_F(SceneNavigatorTest, TwoSwitchesInOneFrameMakeOneStartAndOneEnd) {
    nav.SwitchScene("Map");
    nav.SwitchScene("Garage");
    tw.StepSeconds(4.0);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(Active(), "Map");
}

TEST_F(SceneNavigatorTest, SwitchFromTheEndHookIsDropped) {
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
    tw.StepSeconds(3.0);
    EXPECT_EQ(Active(), "Start");  // held back
    EXPECT_EQ(ends, 0);
    nav.StartPreloadedScene();
    EXPECT_EQ(starts, 1);
    tw.StepSeconds(0.5);
    EXPECT_EQ(Active(), "Garage");
    EXPECT_EQ(ends, 0);
    tw.StepSeconds(0.6);
    EXPECT_EQ(ends, 1);  // 1 s after the held scene became active
    EXPECT_THROW(nav.StartPreloadedScene(), std::logic_error);
}

TEST_F(SceneNavigatorTest, ReloadAndUnknownSceneEndTheSwitch) {
    nav.ReloadScene();
    tw.StepSeconds(3.0);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(Active(), "Start");
    engine::ScopedLogCapture cap;
    nav.SwitchScene("Nowhere");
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
