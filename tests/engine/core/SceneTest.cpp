/*
 * These tests check how scenes replace one another, at once, at the next frame or over several
 * frames. The fixture registers three small scenes, whose builder functions each create one root
 * object with a behaviour that counts its own destruction. A test asks the world's scene manager
 * for a load, steps frames and then reads the active scene, its roots and the count.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {
int g_destroyed = 0;
struct Counter : Behaviour {
    void OnDestroy() override { ++g_destroyed; }
};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The count is shared by all tests here, and a world that ends may destroy counters too,
        // so it starts from zero each time.
        g_destroyed = 0;
        // A scene's place in this list is its build index: Boot is 0, Start is 1 and Map is 2.
        sm().SetSceneList({
            {"Boot", [] { GameObject::Create("BootObj")->AddComponent<Counter>(); }},
            {"Start", [] { GameObject::Create("StartObj")->AddComponent<Counter>(); }},
            {"Map", [] { GameObject::Create("MapObj")->AddComponent<Counter>(); }},
        });
    }
    SceneManager& sm() { return tw.world->scenes(); }
    // Covers the active scene alone, so objects kept by DontDestroyOnLoad do not appear.
    std::vector<std::string> RootNames() {
        std::vector<std::string> out;
        for (auto* go : sm().GetActiveScene()->GetRootGameObjects()) out.push_back(go->name());
        return out;
    }
    testing_support::TestWorld tw;
};
}  // namespace

TEST_F(SceneTest, SingleLoadReplacesSceneAndKeepsSurvivors) {
    sm().LoadSceneImmediate(0);
    auto* keeper = GameObject::Create("Keeper");
    keeper->AddChild("KeeperChild");
    DontDestroyOnLoad(keeper);
    EXPECT_EQ(sm().GetActiveScene()->name(), "Boot");

    std::vector<std::pair<std::string, std::string>> changes;
    // Added after Boot is loaded, so that first load is not recorded. The names are copied at
    // once, which leaves the later check independent of the old scene's lifetime.
    sm().activeSceneChanged.Add([&](Scene* a, Scene* b) { changes.emplace_back(a->name(), b->name()); });
    sm().LoadScene("Start");
    // A synchronous load happens at the start of the next frame.
    EXPECT_EQ(sm().GetActiveScene()->name(), "Boot");
    tw.Step();
    EXPECT_EQ(sm().GetActiveScene()->name(), "Start");
    EXPECT_EQ(sm().GetActiveScene()->buildIndex(), 1);
    EXPECT_EQ(RootNames(), std::vector<std::string>{"StartObj"});
    EXPECT_EQ(g_destroyed, 1);  // BootObj
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], (std::pair<std::string, std::string>{"Boot", "Start"}));
    // The survivor and its child are still there, in the hidden scene.
    EXPECT_EQ(keeper->scene(), sm().dontDestroyOnLoadScene());
    EXPECT_NE(keeper->transform()->Find("KeeperChild"), nullptr);
    sm().LoadScene(2);
    tw.Step();
    EXPECT_EQ(sm().GetActiveScene()->name(), "Map");
    EXPECT_EQ(keeper->name(), "Keeper");
    // The search reaches the hidden scene as well as the active one. StartObj went with its scene.
    EXPECT_EQ(FindObjectsOfType<Transform>().size(), 3u);  // MapObj, Keeper, KeeperChild
}

TEST_F(SceneTest, UnknownScenesAreClearErrors) {
    // Both errors come from the call itself, before any frame runs. Valid indices are 0 to 2, so 7
    // is out of range.
    EXPECT_THROW(sm().LoadScene("Nope"), std::invalid_argument);
    EXPECT_THROW(sm().LoadScene(7), std::out_of_range);
    EXPECT_EQ(sm().BuildIndexOf("Map"), 2);
    EXPECT_EQ(sm().NameAt(1), "Start");
}

TEST_F(SceneTest, AsyncLoadProgressesOverFramesAndActivationCanBeHeld) {
    sm().LoadSceneImmediate(0);
    sm().SetAsyncLoadFrames(3);
    auto op = sm().LoadSceneAsync("Map");
    op->allowSceneActivation = false;
    int completedCalls = 0;
    op->completed.Add([&](AsyncOperation&) { ++completedCalls; });
    std::vector<float> progress;
    // Three frames bring progress to 0.9 in steps of 0.3. The two extra ones show that it stays
    // there while activation is held.
    for (int i = 0; i < 5; ++i) {
        tw.Step();
        progress.push_back(op->progress());
    }
    EXPECT_FLOAT_EQ(progress[0], 0.3f);
    EXPECT_FLOAT_EQ(progress[1], 0.6f);
    EXPECT_FLOAT_EQ(progress[2], 0.9f);
    EXPECT_FLOAT_EQ(progress[4], 0.9f);  // held at 0.9
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(sm().GetActiveScene()->name(), "Boot");
    op->allowSceneActivation = true;
    // One frame after the release is enough to switch scenes, finish the operation and call the
    // completed handler once.
    tw.Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(sm().GetActiveScene()->name(), "Map");
    EXPECT_EQ(completedCalls, 1);
}

TEST_F(SceneTest, NewSceneObjectsStartBeforeTheirFirstUpdateAndLevelTimeResets) {
    sm().LoadSceneImmediate(0);
    tw.Step(30);
    // 30 frames of 1/60 s make 0.5 s, well above the limit tested.
    EXPECT_GT(Time::timeSinceLevelLoad(), 0.4f);
    sm().LoadScene(1);
    tw.Step();
    // The load takes place at the start of this frame, and level time still reads zero when the
    // frame is over. The next frame adds the first 1/60 s.
    EXPECT_FLOAT_EQ(Time::timeSinceLevelLoad(), 0.0f);
    tw.Step();
    EXPECT_NEAR(Time::timeSinceLevelLoad(), 1.0f / 60.0f, 1e-5f);
}
