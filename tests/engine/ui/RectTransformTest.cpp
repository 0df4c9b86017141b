/*
 * Checks where anchored rectangles end up by building small canvases, changing one thing and
 * comparing local, anchored and world values with numbers worked out by hand. The parameterised
 * suite pairs a table of placements with two screen sizes, while the fixture tests start on a
 * 1280x720 screen, where one canvas unit is half a pixel. World positions are therefore canvas
 * units times the scale factor, measured from the bottom-left corner of the screen. The last tests
 * cover a plain transform turning into a rect transform in place, with its handles, children and
 * running tween still attached.
 */
#include "tests/engine/ui/UiTestSupport.h"

#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"

using namespace engine;
using ui_test::ExpectNear;
using ui_test::RectSpec;

namespace {

struct PlacementCase {
    const char* name;
    RectSpec spec;
    Rect expected;  // canvas units, from the canvas's bottom-left corner (reference screen 2560x1440)
};

// Each spec lists anchor min, anchor max, pivot, anchored position and size delta. For the top
// bar, the anchors span the full 2560 width at the top edge, so the width is 2560 - 100 = 2460 and
// the height is 80. The pivot is the middle of the top side, 10 units below y 1440, so the bar
// runs from y 1350 to 1430 and starts at x 1280 - 1230 = 50.
const PlacementCase kPlacements[] = {
    {"stretch", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, {0, 0, 2560, 1440}},
    {"stretch with margins", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-200, -100}}, {100, 50, 2360, 1340}},
    {"top-left corner", {{0, 1}, {0, 1}, {0, 1}, {40, -40}, {200, 100}}, {40, 1300, 200, 100}},
    {"bottom-right corner", {{1, 0}, {1, 0}, {1, 0}, {-40, 40}, {300, 120}}, {2220, 40, 300, 120}},
    {"centre, pivot bottom-left", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 20}, {100, 50}}, {1290, 740, 100, 50}},
    {"top bar", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {-100, 80}}, {50, 1350, 2460, 80}},
    {"right half, centred pivot", {{0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {100, 0}, {0, 0}}, {1380, 0, 1280, 1440}},
};

class RectTransformLayout : public ui_test::UiTest, public ::testing::WithParamInterface<std::tuple<PlacementCase, Vector2>> {};

TEST_P(RectTransformLayout, AnchoredRectanglesFollowTheScaledCanvas) {
    const auto& [c, screen] = GetParam();
    // The size must be set before MakeCanvas, which works out the root rectangle as it builds the
    // canvas; no frame runs afterwards to correct it.
    Screen::SetSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
    Canvas* canvas = MakeCanvas();
    // Both screens have the 16:9 shape of the reference, so width and height give the same ratio,
    // 0.5 or 1, and the scaler's match setting has no influence here.
    const float s = screen.x / 2560.0f;
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), s);
    // The root rectangle is measured in canvas units, so it stays at the reference size on both
    // screens: 1280 / 0.5 = 2560.
    ExpectNear(canvas->rectTransform()->rect().size(), {2560, 1440});

    RectTransform* rt = MakeRect(canvas->transform(), c.name, c.spec);
    Vector3 corners[4];
    rt->GetWorldCorners(corners);
    SCOPED_TRACE(c.name);
    // Corners run clockwise from the bottom-left: bottom-left, top-left, top-right, bottom-right.
    ExpectNear(corners[0], Vector3{c.expected.xMin() * s, c.expected.yMin() * s, 0});
    ExpectNear(corners[1], Vector3{c.expected.xMin() * s, c.expected.yMax() * s, 0});
    ExpectNear(corners[2], Vector3{c.expected.xMax() * s, c.expected.yMax() * s, 0});
    ExpectNear(corners[3], Vector3{c.expected.xMax() * s, c.expected.yMin() * s, 0});
    ExpectNear(rt->rect().size(), c.expected.size());
    // The pivot is the transform's position.
    Vector2 pivotWorld{c.expected.x + c.expected.width * c.spec.pivot.x, c.expected.y + c.expected.height * c.spec.pivot.y};
    ExpectNear(rt->position(), Vector3{pivotWorld.x * s, pivotWorld.y * s, 0});
}

// Seven placements on two screens make 14 tests, so a placement that is right only at scale 1
// still fails at 0.5.
INSTANTIATE_TEST_SUITE_P(Screens, RectTransformLayout,
                         ::testing::Combine(::testing::ValuesIn(kPlacements),
                                            ::testing::Values(Vector2{1280, 720}, Vector2{2560, 1440})));

// A 1440x1440 screen has a width ratio of 1440 / 2560 = 0.5625 and a height ratio of 1. Match 0
// takes the first, match 1 the second, and 0.5 their geometric mean, 0.75; a plain average would
// give 0.78125, far outside the tolerance. Expand takes the smaller ratio and Shrink the larger.
TEST(CanvasScalerFactor, BlendsWidthAndHeightOnALogScale) {
    struct Case {
        Vector2 screen;
        CanvasScaler::ScreenMatchMode mode;
        float match;
        float expected;
    } cases[] = {
        {{1280, 720}, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.0f, 0.5f},
        {{1280, 720}, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 1.0f, 0.5f},
        {{2560, 1440}, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.3f, 1.0f},
        {{1440, 1440}, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.0f, 0.5625f},
        {{1440, 1440}, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 1.0f, 1.0f},
        {{1440, 1440}, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.5f, 0.75f},  // sqrt(0.5625 * 1)
        {{1440, 1440}, CanvasScaler::ScreenMatchMode::Expand, 0.0f, 0.5625f},
        {{1440, 1440}, CanvasScaler::ScreenMatchMode::Shrink, 0.0f, 1.0f},
    };
    // The scaler needs no canvas or game object here, because ComputeScaleFactor receives the
    // screen size as an argument.
    CanvasScaler scaler;
    for (const auto& c : cases) {
        scaler.SetScreenMatchMode(c.mode);
        scaler.SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(scaler.ComputeScaleFactor(c.screen), c.expected, 1e-5f) << c.screen << " match " << c.match;
    }
    // With a constant pixel size the screen no longer counts: the same 1280x720 that gave 0.5
    // above now gives the set factor.
    scaler.SetUiScaleMode(CanvasScaler::ScaleMode::ConstantPixelSize);
    scaler.SetScaleFactor(2.0f);
    EXPECT_FLOAT_EQ(scaler.ComputeScaleFactor({1280, 720}), 2.0f);
}

class RectTransformBehaviour : public ui_test::UiTest {};

TEST_F(RectTransformBehaviour, CanvasFollowsTheScreenSize) {
    Canvas* canvas = MakeCanvas();
    RectTransform* corner = MakeRect(canvas->transform(), "corner", {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 100}});
    ExpectNear(corner->position(), Vector3{(2560 - 10) * 0.5f, (1440 - 10) * 0.5f, 0});
    Screen::SetSize(1920, 1080);
    // One frame lets the canvas take up the new size before the checks read it. The factor becomes
    // 1920 / 2560 = 0.75, which moves the corner from (1275, 715) to (1912.5, 1072.5) in pixels
    // while its anchored position stays the same.
    tw.Step();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.75f);
    ExpectNear(corner->position(), Vector3{2550 * 0.75f, 1430 * 0.75f, 0});
    ExpectNear(corner->anchoredPosition(), {-10, -10});
}

TEST_F(RectTransformBehaviour, AnchoredPositionAndLocalPositionMoveTogether) {
    Canvas* canvas = MakeCanvas();
    RectTransform* rt = MakeRect(canvas->transform(), "box", {{0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 200}, {50, 50}});
    // The anchor point is the canvas's bottom-left corner, 1280 x 720 units from its centre (its pivot).
    ExpectNear(rt->localPosition(), Vector3{-1180, -520, 0});
    // Anchored position is local position minus the anchor point, which lies at (-1280, -720) from
    // the parent's pivot: -1000 + 1280 = 280 and -500 + 720 = 220. Depth has no anchor, so z
    // passes through unchanged.
    rt->SetLocalPosition({-1000, -500, 3});
    ExpectNear(rt->anchoredPosition(), {280, 220});
    ExpectNear(rt->anchoredPosition3D(), Vector3{280, 220, 3});
    // Ten pixels from the screen's corner are 10 / 0.5 = 20 canvas units from the anchor.
    rt->SetPosition({10, 10, 0});  // world = screen pixels
    ExpectNear(rt->anchoredPosition(), {20, 20});
    rt->SetAnchoredPosition3D({5, 6, 7});
    ExpectNear(rt->localPosition(), Vector3{-1275, -714, 7});
}

TEST_F(RectTransformBehaviour, ChildrenKeepAnchoredValuesWhenTheParentChanges) {
    Canvas* canvas = MakeCanvas();
    RectTransform* panel = MakeRect(canvas->transform(), "panel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 300}});
    RectTransform* fill = MakeRect(panel, "fill", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}});
    RectTransform* badge = MakeRect(fill, "badge", {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {30, 30}});
    ExpectNear(fill->rect(), {-190, -140, 380, 280});
    ExpectNear(badge->localPosition(), Vector3{190, 140, 0});

    // Only the panel is resized, yet both descendants must follow. The fill becomes 600 - 20 by
    // 500 - 20, and the badge, pinned to the fill's top-right corner, moves to half of that, (290,
    // 240), without any change to its anchored position.
    panel->SetSizeDelta({600, 500});
    ExpectNear(fill->rect(), {-290, -240, 580, 480});
    ExpectNear(badge->localPosition(), Vector3{290, 240, 0});
    ExpectNear(badge->anchoredPosition(), {0, 0});

    // Moving the pivot keeps the anchored position: the rectangle moves around the pivot and the
    // stretched child moves with it.
    panel->SetPivot({0, 0});
    ExpectNear(panel->rect(), {0, 0, 600, 500});
    // The fill is centred between its anchors, and the panel's middle is now (300, 250) from the
    // new pivot.
    ExpectNear(fill->localPosition(), Vector3{300, 250, 0});
    Vector3 corners[4];
    badge->GetWorldCorners(corners);
    // The panel's pivot stays at the canvas centre, (1280, 720). The fill's centre adds (300, 250)
    // and its top-right corner another (290, 240), hence 590 and 490.
    ExpectNear(corners[2], Vector3{(1280 + 590) * 0.5f, (720 + 490) * 0.5f, 0});
}

TEST_F(RectTransformBehaviour, SetParentKeepsAnchoredValuesOrTheWorldPosition) {
    Canvas* canvas = MakeCanvas();
    RectTransform* left = MakeRect(canvas->transform(), "left", {{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {800, 0}});
    RectTransform* right = MakeRect(canvas->transform(), "right", {{1, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {800, 0}});
    RectTransform* item = MakeRect(left, "item", {{0, 1}, {0, 1}, {0, 1}, {20, -20}, {100, 100}});

    // Passing false keeps the anchored values, so the item jumps to the same place inside the new
    // parent: the right panel starts at x 2560 - 800 = 1760 and the item sits 20 units further in.
    item->SetParent(right, false);
    ExpectNear(item->anchoredPosition(), {20, -20});
    ExpectNear(item->position(), Vector3{(2560 - 800 + 20) * 0.5f, (1440 - 20) * 0.5f, 0});

    // Passing true keeps the world position instead, so the anchored x must absorb the 1760 units
    // between the two panels.
    item->SetParent(left, true);
    ExpectNear(item->position(), Vector3{(2560 - 800 + 20) * 0.5f, (1440 - 20) * 0.5f, 0});
    ExpectNear(item->anchoredPosition(), {2560 - 800 + 20, -20});

    // Two parents at one place with rectangles of different sizes: the local position is the same under
    // both, yet keeping the world position must change the anchored position.
    RectTransform* small = MakeRect(canvas->transform(), "small", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200}});
    RectTransform* big = MakeRect(canvas->transform(), "big", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1000, 1000}});
    RectTransform* corner = MakeRect(small, "corner", {{0, 0}, {0, 0}, {0.5f, 0.5f}, {10, 10}, {20, 20}});
    Vector3 before = corner->position();
    // The corner's local position is -100 + 10 = -90 on each axis. The big parent's bottom-left
    // anchor is at -500, so staying in place needs an anchored value of -90 + 500 = 410.
    corner->SetParent(big, true);
    ExpectNear(corner->position(), before);
    ExpectNear(corner->anchoredPosition(), {410, 410});
    corner->SetParent(small, false);
    ExpectNear(corner->anchoredPosition(), {410, 410});
}

TEST_F(RectTransformBehaviour, OffsetsSizeAndEdgeInsets) {
    Canvas* canvas = MakeCanvas();
    RectTransform* rt = MakeRect(canvas->transform(), "r", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    // Each offset setter must leave the opposite corner alone. The size delta is offset max minus
    // offset min, -60 - 100 = -160 across, and with a centred pivot the anchored position is their
    // midpoint, (100 - 60) / 2 = 20.
    rt->SetOffsetMin({100, 40});
    rt->SetOffsetMax({-60, -20});
    ExpectNear(rt->offsetMin(), {100, 40});
    ExpectNear(rt->offsetMax(), {-60, -20});
    ExpectNear(rt->sizeDelta(), {-160, -60});
    ExpectNear(rt->anchoredPosition(), {20, 10});
    ExpectNear(rt->rect().size(), {2400, 1380});

    // The anchors stay stretched across 2560 units, so a width of 1000 needs a negative size delta
    // of -1560.
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 1000);
    EXPECT_NEAR(rt->rect().width, 1000, 1e-3f);
    EXPECT_NEAR(rt->sizeDelta().x, 1000 - 2560, 1e-3f);

    // Each call sets one axis only: the top inset gives y 1210 to 1410 and the right inset gives x
    // 2210 to 2510. The second call must not disturb the height set by the first.
    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 30, 200);
    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Right, 50, 300);
    Vector3 c[4];
    rt->GetLocalCorners(c);
    ExpectNear(rt->rect().size(), {300, 200});
    rt->GetWorldCorners(c);
    ExpectNear(c[2], Vector3{(2560 - 50) * 0.5f, (1440 - 30) * 0.5f, 0});
    ExpectNear(c[0], Vector3{(2560 - 350) * 0.5f, (1440 - 230) * 0.5f, 0});
}

TEST_F(RectTransformBehaviour, ScaledAndRotatedParentsCarryCorners) {
    Canvas* canvas = MakeCanvas();
    RectTransform* holder = MakeRect(canvas->transform(), "holder", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}});
    holder->SetLocalEulerAngles({0, 0, 90});
    holder->SetLocalScale({2, 2, 1});
    RectTransform* child = MakeRect(holder, "child", {{1, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10}});
    // The child sits on the holder's right edge (100 units out); turned 90° and doubled, that is 200 units up.
    ExpectNear(child->position(), Vector3{640, 360 + 200 * 0.5f, 0});
}

}  // namespace

// Becoming a rect transform keeps the transform's identity: whatever held it before still holds it.
TEST_F(RectTransformBehaviour, BecomingARectTransformKeepsIdentityHandlesAndTweens) {
    GameObject* holder = GameObject::Create("holder");
    // The offset parent keeps local and world values apart: the box starts at local x 10 but world
    // x 15, so mixing up the two spaces would show in the checks.
    holder->transform()->SetLocalPosition({5, 0, 0});
    GameObject* go = GameObject::Create("box", holder->transform());
    GameObject* kid = go->AddChild("kid");
    go->transform()->SetLocalPosition({10, 20, 3});
    Ref<Transform> held(go->transform());
    const int id = go->transform()->GetInstanceID();
    int listenerRuns = 0;
    go->transform()->AddDestroyListener([&] { ++listenerRuns; });
    // A 1 s linear move from local x 10 to world x 115 (local 110), running when the change happens.
    Tween move = DOMove(go->transform(), {115, 20, 3}, 1.0f).SetEase(Ease::Linear);
    tw.Step(30);  // half-way: 30 of 60 frames of 1/60 s
    const Vector3 before = go->transform()->position();
    EXPECT_EQ(go->GetComponent<RectTransform>(), nullptr);

    RectTransform* rt = go->AddComponent<RectTransform>();
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(held.get(), static_cast<Transform*>(rt));
    EXPECT_EQ(go->transform(), rt);
    EXPECT_EQ(go->GetComponent<RectTransform>(), rt);
    EXPECT_EQ(go->GetComponent<Transform>(), rt);
    EXPECT_EQ(rt->GetInstanceID(), id);
    EXPECT_EQ(go->components().size(), 1u);  // still one transform, nothing added beside it
    // The change comes in mid-tween, at local x 60 and world x 65, and must not move the object.
    ExpectNear(rt->position(), before);
    EXPECT_EQ(rt->parent(), holder->transform());
    EXPECT_EQ(holder->transform()->GetChild(0), rt);
    EXPECT_EQ(kid->transform()->parent(), rt);
    EXPECT_EQ(go->AddComponent<RectTransform>(), rt);  // adding it again returns the same one

    EXPECT_TRUE(move.IsActive());
    // The other 30 frames complete the one-second move, which can reach world x 115 only if the
    // tween still drives this transform.
    tw.Step(30);
    EXPECT_FALSE(move.IsActive());  // the tween finished on the same object instead of dying with it
    ExpectNear(rt->position(), Vector3{115, 20, 3});
    ExpectNear(held->position(), Vector3{115, 20, 3});

    DestroyImmediate(go);
    EXPECT_FALSE(held);
    EXPECT_EQ(listenerRuns, 1);  // listeners added before the change run once, at the end
}

TEST_F(RectTransformBehaviour, ACanvasKeepsItsObjectsTransform) {
    GameObject* go = GameObject::Create("late canvas");
    Ref<Transform> held(go->transform());
    auto* canvas = go->AddComponent<Canvas>();  // a canvas makes its transform a rect transform on Awake
    ASSERT_NE(canvas->rectTransform(), nullptr);
    EXPECT_EQ(held.get(), static_cast<Transform*>(canvas->rectTransform()));
}

TEST_F(RectTransformBehaviour, RectChildrenLayOutAgainWhenTheirParentBecomesARect) {
    Canvas* canvas = MakeCanvas();
    // Created directly rather than with MakeRect, so that the panel starts with a plain transform.
    GameObject* panel = GameObject::Create("panel", canvas->transform());
    RectTransform* fill = MakeRect(panel->transform(), "fill", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}});
    // Under a plain transform the parent rectangle is empty: the stretched child has only its size delta.
    ExpectNear(fill->rect().size(), {-20, -20});
    auto* prt = panel->AddComponent<RectTransform>();
    // The fill is not touched after this: its stretched size must be worked out again from the new
    // parent rectangle, 400 - 20 by 300 - 20.
    prt->SetSizeDelta({400, 300});
    ExpectNear(fill->rect().size(), {380, 280});
    ExpectNear(fill->anchoredPosition(), {0, 0});
}
