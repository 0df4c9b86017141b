// Camera conversions between screen, viewport and world, and which camera is the main one.
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// Converts screen points to world points and back at a fixed 320x240 screen, then checks which
// camera counts as the main one. A table pairs each screen point with its world point and a loop
// runs it both ways, so an error in one direction shows even if the other is right. The z of a
// screen point is the depth along the camera's forward axis, not a world z. The main-camera test
// removes candidates one after another, so its steps depend on their order.
void ExpectNear(Vector3 a, Vector3 b, const std::string& what, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}

// The default tag is the one Camera::main() looks for first; pass another to test the fallback.
// Callers have a TestWorld alive before they call this.
Camera* MakeCamera(Vector3 position, const char* tag = "MainCamera") {
    auto* go = GameObject::Create("Camera");
    go->SetTag(tag);
    go->transform()->SetPosition(position);
    return go->AddComponent<Camera>();
}

struct ConversionCase {
    const char* what;
    Vector3 screen;
    Vector3 world;
};

class CameraConversions : public ::testing::Test {
protected:
    // The world is a member, so it already exists when the size is set. The size fixes the screen
    // centre at (160, 120) and the aspect at 4/3, which the expected values below rely on.
    void SetUp() override { Screen::SetSize(320, 240); }
    testing_support::TestWorld tw;
};

TEST_F(CameraConversions, OrthographicScreenToWorldAndBack) {
    Camera* cam = MakeCamera({1, 2, -10});
    cam->SetOrthographicSize(2.4f);  // 4.8 units tall, 6.4 wide at 320x240
    // One pixel is 4.8 / 240 = 0.02 units. The bottom-left corner is 160 pixels left and 120 below
    // the centre, so 3.2 and 2.4 units: (1 - 3.2, 2 - 2.4) = (-2.2, -0.4). Depth adds to the
    // camera's z of -10 and does not change x or y.
    const ConversionCase cases[] = {
        {"centre at the sprites' plane", {160, 120, 10}, {1, 2, 0}},
        {"bottom-left corner", {0, 0, 10}, {-2.2f, -0.4f, 0}},
        {"top-right corner, nearer", {320, 240, 5}, {4.2f, 4.4f, -5}},
        {"behind the camera: an orthographic camera just goes back", {80, 60, -2}, {-0.6f, 0.8f, -12}},
    };
    for (const auto& c : cases) {
        ExpectNear(cam->ScreenToWorldPoint(c.screen), c.world, c.what);
        ExpectNear(cam->WorldToScreenPoint(c.world), c.screen, std::string(c.what) + " (back)");
    }
    // Turned a quarter turn to the left, the screen's right points up the world.
    cam->transform()->SetEulerAngles({0, 0, 90});
    ExpectNear(cam->ScreenToWorldPoint({320, 120, 10}), {1, 2 + 3.2f, 0}, "turned camera");
    Ray r = cam->ScreenPointToRay({160, 120, 0});
    ExpectNear(r.direction, {0, 0, 1}, "an orthographic ray looks forward");
    ExpectNear(r.origin, {1, 2, -10 + cam->nearClipPlane()}, "from the near plane");
}

TEST_F(CameraConversions, PerspectiveIncludingPointsBehindTheCamera) {
    Camera* cam = MakeCamera({0, 0, -10});
    cam->SetOrthographic(false);
    cam->SetFieldOfView(60);
    // t is half the view's height at depth 1, and t * a half its width. At depth 10 the right edge
    // is about 7.7 units from the axis.
    const float t = std::tan(30.0f * Mathf::Deg2Rad), a = 320.0f / 240.0f;
    const ConversionCase cases[] = {
        {"centre", {160, 120, 10}, {0, 0, 0}},
        {"right edge", {320, 120, 10}, {10 * t * a, 0, 0}},
        {"top-right corner", {320, 240, 10}, {10 * t * a, 10 * t, 0}},
        {"halfway there", {320, 240, 5}, {5 * t * a, 5 * t, -5}},
        // A negative depth is behind the camera, on the line through the camera: mirrored through it.
        {"behind the camera", {320, 240, -10}, {-10 * t * a, -10 * t, -20}},
        {"behind, left half", {80, 120, -4}, {0.5f * 4 * t * a, 0, -14}},
    };
    for (const auto& c : cases) {
        ExpectNear(cam->ScreenToWorldPoint(c.screen), c.world, c.what);
        // The way back is measured in pixels, which magnify rounding in the world point: at depth
        // 4 one unit spans 120 / (4 * 0.577), about 52 pixels. Hence the wider tolerance.
        ExpectNear(cam->WorldToScreenPoint(c.world), c.screen, std::string(c.what) + " (back)", 2e-2f);
    }
    Ray r = cam->ScreenPointToRay({320, 240, 0});
    ExpectNear(r.direction, Vector3{t * a, t, 1}.normalized(), "a perspective ray goes through the point");
    // Viewport x and y run from 0 to 1 across the view, while z is still a depth: -10 + 3 = -7.
    ExpectNear(cam->ViewportToWorldPoint({0.5f, 0.5f, 3}), {0, 0, -7}, "viewport centre");
}

TEST_F(CameraConversions, ViewportRectAndTargetTexture) {
    Camera* cam = MakeCamera({0, 0, -10});
    cam->SetOrthographicSize(2.4f);
    cam->SetRect({0.5f, 0, 0.5f, 1});  // the right half of the screen
    EXPECT_EQ(cam->pixelRect(), (Rect{160, 0, 160, 240}));
    EXPECT_FLOAT_EQ(cam->aspect(), 160.0f / 240.0f);
    ExpectNear(cam->ScreenToWorldPoint({240, 120, 10}), {0, 0, 0}, "the centre of the right half");
    // The width follows the narrower view: 2.4 * 160 / 240 = 1.6 units on each side of the centre.
    ExpectNear(cam->ScreenToWorldPoint({160, 0, 10}), {-1.6f, -2.4f, 0}, "its bottom-left corner");
    auto rt = std::make_shared<RenderTexture>(100.5f, 50.0f);
    cam->SetTargetTexture(rt);
    // The full rect is needed for the sizes below, since the half rect would also halve the
    // texture's width. The fractional 100.5 comes out as 101 whole pixels.
    cam->SetRect({0, 0, 1, 1});
    EXPECT_EQ(cam->pixelWidth(), 101);
    EXPECT_EQ(cam->pixelHeight(), 50);
    // A set aspect overrides the one derived from the pixel size until ResetAspect brings back 101
    // / 50.
    cam->SetAspect(2.0f);
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
    cam->ResetAspect();
    EXPECT_FLOAT_EQ(cam->aspect(), 101.0f / 50.0f);
}

TEST(CameraMain, TaggedFirstThenAnyEnabledCamera) {
    testing_support::TestWorld tw;
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* plain = MakeCamera({0, 0, -10}, "Untagged");
    EXPECT_EQ(Camera::main(), plain) << "no tagged camera: the first enabled one";
    Camera* tagged = MakeCamera({0, 0, -10});
    Camera* tagged2 = MakeCamera({0, 0, -10});
    EXPECT_EQ(Camera::main(), tagged);
    tagged->SetEnabled(false);
    EXPECT_EQ(Camera::main(), tagged2);
    // Disabling the component and deactivating its object both take a camera out of the running,
    // so one of the three is left in the count.
    tagged2->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), plain);
    EXPECT_EQ(Camera::allCamerasCount(), 1);
    // The object has to go at once because the next line checks within the same frame. The plain
    // pointer must not be used after this.
    DestroyImmediate(plain->gameObject());
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
