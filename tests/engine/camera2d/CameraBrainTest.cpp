// The brain shows the live virtual camera (highest priority, ties to the latest switched on) and blends on a
// change along its ease over its duration.
#include <cmath>
#include <vector>

#include "engine/core/Time.h"
#include "engine/tween/Ease.h"
#include "tests/engine/camera2d/Camera2DTestSupport.h"

using namespace engine;
using camera2d_test::Camera2DTest;

namespace {

class CameraBrain : public Camera2DTest {};

struct PriorityCase {
    const char* what;
    std::vector<int> priorities;  // cameras made (and switched on) in this order
    std::vector<bool> enabled;    // which stay enabled
    int expected;                 // index of the live one, -1 for none
};

TEST_F(CameraBrain, ShowsTheEnabledCameraOfHighestPriority) {
    const PriorityCase cases[] = {
        {"one camera", {10}, {true}, 0},
        {"higher wins whatever the order", {10, 11}, {true, true}, 1},
        {"higher wins when made first", {11, 10}, {true, true}, 0},
        {"a tie goes to the one switched on last", {10, 10, 10}, {true, true, true}, 2},
        {"a disabled camera never shows", {10, 20}, {true, false}, 0},
        {"negative priorities still count", {-5, -3}, {true, true}, 1},
        {"nothing enabled", {10, 11}, {false, false}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetWorld();
        CameraBrain2D* brain = MakeBrain(0.0f);
        std::vector<VirtualCamera2D*> cams;
        for (size_t i = 0; i < c.priorities.size(); ++i)
            cams.push_back(MakeVcam("cam" + std::to_string(i), c.priorities[i], {float(i) * 10.0f, 0}));
        for (size_t i = 0; i < cams.size(); ++i) cams[i]->SetEnabled(c.enabled[i]);
        tw.Step();
        VirtualCamera2D* expected = c.expected < 0 ? nullptr : cams[size_t(c.expected)];
        EXPECT_EQ(brain->activeVirtualCamera(), expected);
        for (auto* v : cams) EXPECT_EQ(v->isLive(), v == expected) << v->name();
        if (expected) {
            EXPECT_FLOAT_EQ(camera->transform()->position().x, Pos(expected).x);
        }
    }
}

TEST_F(CameraBrain, SwapsCamerasWhenPrioritiesChangeAndFiresOncePerChange) {
    CameraBrain2D* brain = MakeBrain(0.0f);
    VirtualCamera2D* close = MakeVcam("close", 11, {0, 0}, 3.0f);
    VirtualCamera2D* main = MakeVcam("main", 10, {5, 1}, 6.0f);
    std::vector<std::pair<VirtualCamera2D*, VirtualCamera2D*>> changes;
    brain->cameraActivated.Add([&](VirtualCamera2D* in, VirtualCamera2D* out) { changes.push_back({in, out}); });
    tw.Step(2);
    ASSERT_EQ(brain->activeVirtualCamera(), close);
    EXPECT_FLOAT_EQ(camera->orthographicSize(), 3.0f);
    close->SetPriority(10);
    main->SetPriority(11);
    tw.Step(3);
    EXPECT_EQ(brain->activeVirtualCamera(), main);
    // A zero blend cuts: the real camera is where the main view is, at its lens, and keeps its z.
    EXPECT_FLOAT_EQ(camera->transform()->position().x, 5.0f);
    EXPECT_FLOAT_EQ(camera->transform()->position().y, 1.0f);
    EXPECT_FLOAT_EQ(camera->transform()->position().z, -10.0f);
    EXPECT_FLOAT_EQ(camera->orthographicSize(), 6.0f);
    main->gameObject()->SetActive(false);  // an inactive object's camera is not live either
    tw.Step();
    EXPECT_EQ(brain->activeVirtualCamera(), close);
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0], std::make_pair(close, static_cast<VirtualCamera2D*>(nullptr)));
    EXPECT_EQ(changes[1], std::make_pair(main, close));
    EXPECT_EQ(changes[2], std::make_pair(close, main));
}

// The blend's course, step by step: two still cameras 10 units and 3 lens units apart, a 1 s blend along
// the in-out cubic (4t³ for t < 0.5, 1 - (-2t + 2)³ / 2 after).
TEST_F(CameraBrain, BlendFollowsTheEaseInOutOverItsDuration) {
    CameraBrain2D* brain = MakeBrain(1.0f);
    ASSERT_EQ(brain->blendEase(), Ease::InOutCubic);
    VirtualCamera2D* a = MakeVcam("a", 11, {0, 0}, 5.0f);
    VirtualCamera2D* b = MakeVcam("b", 10, {10, -2}, 2.0f);
    brain->ManualUpdate(0.0f);
    ASSERT_EQ(brain->activeVirtualCamera(), a);
    EXPECT_FALSE(brain->isBlending());
    b->SetPriority(12);
    struct Point {
        float dt, t, eased;
    };
    // dt is applied in the update that notices the change too, so the blend is 0.25 s in after the first.
    const Point course[] = {{0.25f, 0.25f, 0.0625f}, {0.25f, 0.5f, 0.5f}, {0.25f, 0.75f, 0.9375f}};
    for (const Point& p : course) {
        brain->ManualUpdate(p.dt);
        SCOPED_TRACE(p.t);
        EXPECT_TRUE(brain->isBlending());
        EXPECT_EQ(brain->activeVirtualCamera(), b);
        EXPECT_NEAR(brain->blendProgress(), p.t, 1e-6f);
        // Exact sums of quarters: only the cubic's rounding is left.
        EXPECT_NEAR(brain->shownState().position.x, 10.0f * p.eased, 1e-5f);
        EXPECT_NEAR(brain->shownState().position.y, -2.0f * p.eased, 1e-5f);
        EXPECT_NEAR(camera->orthographicSize(), 5.0f - 3.0f * p.eased, 1e-5f);
    }
    brain->ManualUpdate(0.25f);
    EXPECT_FALSE(brain->isBlending());
    EXPECT_FLOAT_EQ(brain->shownState().position.x, 10.0f);
    EXPECT_FLOAT_EQ(camera->orthographicSize(), 2.0f);
}

TEST_F(CameraBrain, BlendRunsOnGameTimeAndStandsStillAtTimeScaleZero) {
    CameraBrain2D* brain = MakeBrain(0.5f);
    MakeVcam("a", 11, {0, 0});
    VirtualCamera2D* b = MakeVcam("b", 10, {8, 0});
    tw.Step(2);
    b->SetPriority(12);
    tw.Step(6);  // 0.1 s of a 0.5 s blend
    ASSERT_TRUE(brain->isBlending());
    const float progress = brain->blendProgress();
    // Six frames of 1/60 s, summed in floats.
    EXPECT_NEAR(progress, 0.2f, 1e-4f);
    const float x = camera->transform()->position().x;
    EXPECT_GT(x, 0.0f);
    EXPECT_LT(x, 8.0f);
    Time::SetTimeScale(0);
    tw.Step(30);
    EXPECT_FLOAT_EQ(brain->blendProgress(), progress);
    EXPECT_FLOAT_EQ(camera->transform()->position().x, x);
    Time::SetTimeScale(1);
    tw.Step(30);  // past the rest of the blend
    EXPECT_FALSE(brain->isBlending());
    EXPECT_FLOAT_EQ(camera->transform()->position().x, 8.0f);
}

TEST_F(CameraBrain, OutgoingCameraKeepsMovingAndAnInterruptedBlendStartsFromTheScreen) {
    CameraBrain2D* brain = MakeBrain(1.0f);
    VirtualCamera2D* a = MakeVcam("a", 11, {0, 0});
    VirtualCamera2D* b = MakeVcam("b", 10, {10, 0});
    VirtualCamera2D* c = MakeVcam("c", 9, {0, 20});
    brain->ManualUpdate(0);
    b->SetPriority(12);
    brain->ManualUpdate(0.25f);
    a->transform()->SetPosition({-4, 0, 0});  // the outgoing view moves: the blend starts from where it is now
    brain->ManualUpdate(0.25f);
    EXPECT_NEAR(brain->shownState().position.x, -4.0f + 14.0f * 0.5f, 1e-5f);
    // Half way, c takes over: the new blend starts from the picture on screen (x 3, y 0), not from b.
    c->SetPriority(13);
    brain->ManualUpdate(0.5f);
    EXPECT_EQ(brain->activeVirtualCamera(), c);
    EXPECT_NEAR(brain->blendProgress(), 0.5f, 1e-6f);
    EXPECT_NEAR(brain->shownState().position.x, 3.0f * 0.5f, 1e-5f);
    EXPECT_NEAR(brain->shownState().position.y, 20.0f * 0.5f, 1e-5f);
}

}  // namespace
