/*
 * Checks 2D colliders in two ways: by asking them directly whether they hold a point, and by
 * sending mouse taps through the input system. A tap is given in screen pixels, the main camera
 * turns it into a world point, and the raycaster passes the click to the frontmost collider there.
 * The clicked objects write their names to a shared list, which has to be cleared before the taps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2DRaycaster.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {
std::vector<std::string> g_clicks;
struct Clickable : Behaviour, IPointerClickHandler {
    void OnPointerClick(PointerEventData&) override { g_clicks.push_back(gameObject()->name()); }
};

// An orthographic camera over a 1280x720 screen: 7.2 units up from the centre, so 50 pixels per unit.
Camera* MakeCamera() {
    // The 50 comes from 720 / (2 * 7.2), so the pixel offsets of the taps divide by 50 to give
    // world units.
    Screen::SetSize(1280, 720);
    auto* go = GameObject::Create("Camera");
    go->transform()->SetPosition({0, 0, -10});
    auto* cam = go->AddComponent<Camera>();
    cam->SetOrthographic(true);
    cam->SetOrthographicSize(7.2f);
    // The raycaster is not handed a camera; the tag marks this one as the main camera.
    go->SetTag("MainCamera");
    return cam;
}
}  // namespace

TEST(Collider2D, PointsInsideBoxesAndCirclesThroughTransforms) {
    testing_support::TestWorld tw;
    auto* box = GameObject::Create("Box");
    box->transform()->SetPosition({10, 0, 0});
    box->transform()->SetLocalEulerAngles({0, 0, 90});
    auto* b = box->AddComponent<BoxCollider2D>();
    b->SetSize({4, 1});  // turned upright: 1 wide, 4 tall
    auto* circle = GameObject::Create("Circle")->AddComponent<CircleCollider2D>();
    circle->SetRadius(2);
    circle->SetOffset({1, 0});
    struct Case {
        Collider2D* c;
        Vector2 p;
        bool inside;
    };
    // The turned box covers x 9.5 to 10.5 and y -2 to 2. The circle is centred on (1, 0) with
    // radius 2, so -1.1 lies just outside, and (1, -2), exactly on the rim, counts as inside.
    for (const Case& k : {Case{b, {10, 1.9f}, true}, Case{b, {11, 0}, false}, Case{b, {10.4f, -1.9f}, true},
                          Case{circle, {2.9f, 0}, true}, Case{circle, {-1.1f, 0}, false}, Case{circle, {1, -2}, true}})
        EXPECT_EQ(k.c->OverlapPoint(k.p), k.inside) << k.p;
    EXPECT_NEAR(b->bounds().size().y, 4.0f, 1e-4f);
    box->SetActive(false);
    // The point is the centre of the box, so only its inactive state can keep it out of the
    // result.
    EXPECT_TRUE(Collider2D::OverlapPointAll({10, 0}).empty());
}

TEST(Physics2DRaycaster, PointerReachesTheFrontmostColliderThroughTheMainCamera) {
    g_clicks.clear();
    testing_support::TestWorld tw;
    MakeCamera();
    GameObject::Create("Raycaster")->AddComponent<Physics2DRaycaster>();
    auto* back = GameObject::Create("back");
    back->AddComponent<BoxCollider2D>()->SetSize({4, 4});
    back->AddComponent<SpriteRenderer>()->SetSortingOrder(0);
    back->AddComponent<Clickable>();
    auto* front = GameObject::Create("front");
    front->transform()->SetPosition({1, 0, 0});
    front->AddComponent<CircleCollider2D>()->SetRadius(1);
    front->AddComponent<SpriteRenderer>()->SetSortingOrder(5);
    front->AddComponent<Clickable>();
    auto tap = [&](Vector2 screen) {
        // Press and release are fed in separate frames, and together they make one click.
        Input::FeedMouse(PointerAction::Down, screen);
        tw.Step();
        Input::FeedMouse(PointerAction::Up, screen);
        tw.Step();
    };
    tap({640 + 50, 360});       // world (1, 0): both hold it, the front one is drawn on top
    tap({640 - 75, 360 + 75});  // world (-1.5, 1.5): only the back one
    tap({640 + 400, 360});      // world (8, 0): nothing
    EXPECT_EQ(g_clicks, (std::vector<std::string>{"front", "back"}));
}
