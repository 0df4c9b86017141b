// Virtual cameras following a target with damping and a dead zone, and the confiner's box, on the manual
// clock (1/60 s frames).
#include <cmath>

#include "engine/physics/Collider2D.h"
#include "tests/engine/camera2d/Camera2DTestSupport.h"

using namespace engine;
using camera2d_test::Camera2DTest;

namespace {

class Follow : public Camera2DTest {};

TEST_F(Follow, ANewTargetIsCentredAtOnceThenDampingClosesTheGapExponentially) {
    MakeBrain(0.0f);
    VirtualCamera2D* v = MakeVcam("v", 10, {-50, 7});
    v->SetDamping({0.5f, 0.25f});
    Transform* target = MakeTarget({3, 1});
    v->SetFollow(target);
    v->SetFollowOffset({0, 2});
    tw.Step();
    EXPECT_EQ(Pos(v), Vector2(3, 3));  // snapped onto target + offset, damping or not
    EXPECT_EQ(Pos(camera), Vector2(3, 3));

    target->SetPosition({13, -3, 0});  // 10 to the right, 4 down
    tw.Step(60);
    // After 1 s the gap left is exp(-1 / damping) of it, however the second was cut into frames.
    // Tolerance: 60 float products of the per-frame factor (~1e-6 relative each).
    EXPECT_NEAR(Pos(v).x, 13.0f - 10.0f * std::exp(-1.0f / 0.5f), 1e-4f);
    EXPECT_NEAR(Pos(v).y, -1.0f + 4.0f * std::exp(-1.0f / 0.25f), 1e-4f);
    EXPECT_EQ(Pos(camera), Pos(v));

    v->SetDamping({0, 0});
    tw.Step();
    EXPECT_EQ(Pos(v), Vector2(13, -1));

    // Another target, far off, with damping back on: centred on it in one frame.
    v->SetDamping({2, 2});
    v->SetFollow(MakeTarget({-40, 0}));
    tw.Step();
    EXPECT_EQ(Pos(v), Vector2(-40, 2));
    // Setting the same target again changes nothing: the damping goes on.
    v->SetFollow(v->follow());
    v->follow()->SetPosition({-30, -2, 0});
    tw.Step();
    EXPECT_LT(Pos(v).x, -39.0f);
}

TEST_F(Follow, TheDeadZoneHoldsTheCameraUntilTheAimLeavesIt) {
    MakeBrain(0.0f);
    // Lens 5 at aspect 2: a 20 x 10 view; a dead zone of half of it reaches 5 and 2.5 from the centre.
    VirtualCamera2D* v = MakeVcam("v", 10);
    v->SetDamping({0, 0});
    v->SetDeadZone({0.5f, 0.5f});
    Transform* target = MakeTarget({0, 0});
    v->SetFollow(target);
    tw.Step();
    struct Case {
        Vector2 targetAt, expected;
    };
    // Applied in turn: each starts from where the one before left the camera.
    const Case course[] = {
        {{3, 0}, {0, 0}},      // inside: no move
        {{5, 2.5f}, {0, 0}},   // on the edge: still inside
        {{8, 0}, {3, 0}},      // 3 past the right edge: the edge comes to it
        {{4, 0}, {3, 0}},      // back inside the moved zone
        {{-4, -6}, {1, -3.5f}},  // past the left edge by 2 and the bottom edge by 3.5
    };
    for (const Case& c : course) {
        target->SetPosition({c.targetAt.x, c.targetAt.y, 0});
        tw.Step();
        EXPECT_NEAR(Pos(v).x, c.expected.x, 1e-5f) << c.targetAt;
        EXPECT_NEAR(Pos(v).y, c.expected.y, 1e-5f) << c.targetAt;
    }
}

TEST_F(Follow, DampingWorksOnTheGapBeyondTheDeadZone) {
    MakeBrain(0.0f);
    VirtualCamera2D* v = MakeVcam("v", 10);
    v->SetDamping({1.0f, 1.0f});
    v->SetDeadZone({0.5f, 0.0f});  // 5 units either side horizontally
    Transform* target = MakeTarget({0, 0});
    v->SetFollow(target);
    tw.Step();
    target->SetPosition({25, 0, 0});
    tw.Step(120);
    // The camera heads for x 20 (the aim on the zone's edge); 2 s at a 1 s time constant leaves e^-2 of 20.
    EXPECT_NEAR(Pos(v).x, 20.0f - 20.0f * std::exp(-2.0f), 1e-3f);  // 120 float products
}

TEST_F(Follow, AFollowerWithNoBrainStaysWhereItIs) {
    VirtualCamera2D* v = MakeVcam("v", 10, {1, 1});
    v->SetDamping({0, 0});
    v->SetFollow(MakeTarget({9, 9}));
    tw.Step(3);
    EXPECT_EQ(Pos(v), Vector2(1, 1));
}

class Confiner : public Camera2DTest {
protected:
    // A box centred on (100, 50), 20 x 10 unless told.
    BoxCollider2D* MakeBox(Vector2 size = {20, 10}) {
        auto* go = GameObject::Create("Bounds");
        go->transform()->SetPosition({100, 50, 0});
        auto* box = go->AddComponent<BoxCollider2D>();
        box->SetSize(size);
        box->SetIsTrigger(true);
        return box;
    }
};

TEST_F(Confiner, KeepsTheWholeViewInsideTheBox) {
    struct Case {
        const char* what;
        float lens;
        Vector2 aim, expected;
        Vector2 box{20, 10};
    };
    // Lens 2 at aspect 2: a view of 8 x 4 inside a box from (90, 45) to (110, 55).
    const Case cases[] = {
        {"inside", 2, {101, 51}, {101, 51}},
        {"past the right", 2, {200, 50}, {106, 50}},
        {"past the bottom left", 2, {0, 0}, {94, 47}},
        {"past the top", 2, {100, 80}, {100, 53}},
        {"on the edge", 2, {106, 53}, {106, 53}},
        {"wider than the box: centred across", 6, {0, 0}, {100, 50}},  // 24 x 12 against 20 x 10
        // A 9.6 x 4.8 view in a 20 x 4 box: taller than it, so centred up and down, confined across.
        {"taller only: centred up and down, confined across", 2.4f, {0, 0}, {94.8f, 50}, {20, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetWorld();
        MakeBrain(0.0f);
        BoxCollider2D* box = MakeBox(c.box);
        VirtualCamera2D* v = MakeVcam("v", 10, {0, 0}, c.lens);
        v->SetDamping({0, 0});
        v->gameObject()->AddComponent<CameraConfiner2D>()->SetBoundingShape(box);
        v->SetFollow(MakeTarget(c.aim));
        tw.Step();
        EXPECT_NEAR(Pos(v).x, c.expected.x, 1e-4f);
        EXPECT_NEAR(Pos(v).y, c.expected.y, 1e-4f);
        EXPECT_NEAR(Pos(camera).x, c.expected.x, 1e-4f);
        EXPECT_NEAR(Pos(camera).y, c.expected.y, 1e-4f);
    }
}

TEST_F(Confiner, SwitchingTheBoxOffReleasesTheViewWhichThenDampsToItsTarget) {
    MakeBrain(0.0f);
    BoxCollider2D* box = MakeBox();
    VirtualCamera2D* v = MakeVcam("v", 10, {0, 0}, 2.0f);
    v->SetDamping({0.5f, 0.5f});
    auto* confiner = v->gameObject()->AddComponent<CameraConfiner2D>();
    confiner->SetBoundingShape(box);
    Transform* target = MakeTarget({130, 50});
    v->SetFollow(target);
    tw.Step(30);
    EXPECT_TRUE(confiner->isConfining());
    EXPECT_NEAR(Pos(v).x, 106.0f, 1e-4f);

    box->SetEnabled(false);
    EXPECT_FALSE(confiner->isConfining());
    tw.Step();
    // One frame of damping from the held place, not a jump to the target.
    const float oneFrame = 106.0f + 24.0f * (1.0f - std::exp(-(1.0f / 60.0f) / 0.5f));
    EXPECT_NEAR(Pos(v).x, oneFrame, 1e-3f);
    tw.Step(600);
    EXPECT_NEAR(Pos(v).x, 130.0f, 1e-3f);

    // Back on: the view goes back inside at once; the confiner switched off lets it out again.
    box->SetEnabled(true);
    tw.Step();
    EXPECT_NEAR(Pos(v).x, 106.0f, 1e-4f);
    confiner->SetEnabled(false);
    tw.Step(600);
    EXPECT_NEAR(Pos(v).x, 130.0f, 1e-3f);
}

TEST_F(Confiner, ABoxThatIsDestroyedConfinesNoMore) {
    MakeBrain(0.0f);
    BoxCollider2D* box = MakeBox();
    VirtualCamera2D* v = MakeVcam("v", 10, {0, 0}, 2.0f);
    v->SetDamping({0, 0});
    auto* confiner = v->gameObject()->AddComponent<CameraConfiner2D>();
    confiner->SetBoundingShape(box);
    v->SetFollow(MakeTarget({0, 0}));
    tw.Step();
    EXPECT_NEAR(Pos(v).x, 94.0f, 1e-4f);
    DestroyImmediate(box->gameObject());
    EXPECT_EQ(confiner->boundingShape(), nullptr);
    tw.Step();
    EXPECT_EQ(Pos(v), Vector2(0, 0));
}

}  // namespace
