/*
 * Checks which graphics lie under a screen point, in what order, and which of them gets a click.
 * The fixture either asks the event system for the full list of hits, or feeds a mouse press and
 * release through the input and looks at what the handlers recorded in one shared list. Screen
 * points are pixels from the bottom-left corner, two canvas units each, so the common 400 x 400
 * square covers x 540 to 740 and y 260 to 460.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;
using ui_test::ExpectNear;
using ui_test::RectSpec;

namespace {

// Clicked names in click order. The list outlives the fixture object, so SetUp has to clear it.
std::vector<std::string> g_clicks;

struct ClickRecorder : Behaviour, IPointerClickHandler {
    void OnPointerClick(PointerEventData&) override { g_clicks.push_back(gameObject()->name()); }
};

class Raycasting : public ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        g_clicks.clear();
        EventSystem::current();
    }
    // Names of everything under a screen point, front first.
    std::vector<std::string> HitsAt(Vector2 p) {
        // No frame need have run since the scene was changed, so the canvases are brought up to
        // date before asking.
        Canvas::ForceUpdateCanvases();
        PointerEventData e;
        e.position = p;
        std::vector<RaycastResult> hits;
        EventSystem::current().RaycastAll(e, hits);
        std::vector<std::string> names;
        for (auto& h : hits) names.push_back(h.gameObject->name());
        return names;
    }
    void Click(Vector2 p) {
        // Press and release get a frame each, and share one point so that no drag can begin.
        Input::FeedMouse(PointerAction::Down, p);
        tw.Step();
        Input::FeedMouse(PointerAction::Up, p);
        tw.Step();
    }
    // A full-screen image behind everything else on the canvas, which records clicks.
    Image* Backdrop(Canvas* c) {
        // Call this before making other graphics: later siblings are in front, so a backdrop made
        // last would cover them.
        auto* img = MakeGraphic<Image>(c->transform(), "backdrop", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
        img->gameObject()->AddComponent<ClickRecorder>();
        return img;
    }
};

const RectSpec kCentre{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400}};  // 200x200 px at 1280x720

TEST_F(Raycasting, LaterSiblingsAreInFrontAndRectanglesBoundHits) {
    Canvas* c = MakeCanvas();
    Backdrop(c);
    MakeGraphic<Image>(c->transform(), "first", kCentre);
    auto* second = MakeGraphic<Image>(c->transform(), "second", kCentre);
    // Pinned to its parent's bottom-left corner, it covers x 540 to 590 and y 260 to 310, so (545,
    // 265) hits it and the centre does not.
    MakeGraphic<Image>(second->transform(), "child", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100}});
    EXPECT_EQ(HitsAt({640, 360}), (std::vector<std::string>{"second", "first", "backdrop"}));
    EXPECT_EQ(HitsAt({545, 265}), (std::vector<std::string>{"child", "second", "first", "backdrop"}));
    EXPECT_EQ(HitsAt({100, 100}), (std::vector<std::string>{"backdrop"}));
    // The rectangle's edges: [min, max).
    EXPECT_EQ(HitsAt({739.9f, 459.9f}).size(), 3u);
    EXPECT_EQ(HitsAt({740.0f, 360.0f}).size(), 1u);
}

TEST_F(Raycasting, ImagesThatAreNotRaycastTargetsAreSkipped) {
    Canvas* c = MakeCanvas();
    Backdrop(c);
    auto* label = MakeGraphic<Image>(c->transform(), "label", kCentre);
    label->SetRaycastTarget(false);
    EXPECT_EQ(HitsAt({640, 360}), (std::vector<std::string>{"backdrop"}));
    Click({640, 360});
    EXPECT_EQ(g_clicks, (std::vector<std::string>{"backdrop"}));
    label->SetRaycastTarget(true);
    EXPECT_EQ(HitsAt({640, 360}).front(), "label");
    // Switched off or inactive graphics are not hit either.
    label->SetEnabled(false);
    EXPECT_EQ(HitsAt({640, 360}), (std::vector<std::string>{"backdrop"}));
    // Enabled again first, so that the inactive object is the one reason left for the miss.
    label->SetEnabled(true);
    label->gameObject()->SetActive(false);
    EXPECT_EQ(HitsAt({640, 360}), (std::vector<std::string>{"backdrop"}));
}

TEST_F(Raycasting, CanvasGroupsThatDoNotBlockLetThePointerThrough) {
    Canvas* c = MakeCanvas();
    Backdrop(c);
    RectTransform* overlay = MakeRect(c->transform(), "overlay", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    auto* group = overlay->gameObject()->AddComponent<CanvasGroup>();
    auto* button = MakeGraphic<Image>(overlay, "button", kCentre);
    button->gameObject()->AddComponent<ClickRecorder>();

    Click({640, 360});
    EXPECT_EQ(g_clicks, (std::vector<std::string>{"button"}));
    group->SetBlocksRaycasts(false);
    // The list is not cleared between clicks, so the next expectation holds both names.
    Click({640, 360});
    EXPECT_EQ(g_clicks, (std::vector<std::string>{"button", "backdrop"}));
    // A group below that ignores its parents blocks again.
    auto* inner = button->gameObject()->AddComponent<CanvasGroup>();
    inner->SetIgnoreParentGroups(true);
    EXPECT_EQ(HitsAt({640, 360}).front(), "button");
    // Alpha does not change what is hit.
    group->SetBlocksRaycasts(true);
    group->SetAlpha(0);
    // While it is on, the inner group shields the button from the overlay; switching it off lets
    // the overlay's alpha of 0 count, which is what the check needs.
    inner->SetEnabled(false);
    EXPECT_EQ(HitsAt({640, 360}).front(), "button");
}

TEST_F(Raycasting, NonInteractableButtonTakesThePointerButDoesNothing) {
    Canvas* c = MakeCanvas();
    Backdrop(c);
    auto* img = MakeGraphic<Image>(c->transform(), "button", kCentre);
    auto* button = img->gameObject()->AddComponent<Button>();
    int clicks = 0;
    // Holds a reference to the local counter, so no click may be raised once the test body has
    // ended.
    button->onClick().AddListener([&] { ++clicks; });

    Click({640, 360});
    EXPECT_EQ(clicks, 1);
    button->SetInteractable(false);
    Click({640, 360});
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(g_clicks.empty()) << "the button still covers the backdrop";
    // Made non-interactable by a canvas group above it.
    button->SetInteractable(true);
    // The button's own flag is back on, so only the group can hold the click back;
    // IsInteractable() takes both into account.
    auto* group = c->gameObject()->AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    Click({640, 360});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->IsInteractable());
    group->SetInteractable(true);
    Click({640, 360});
    EXPECT_EQ(clicks, 2);
}

TEST_F(Raycasting, HigherSortingOrderCanvasIsHitFirst) {
    Canvas* low = MakeCanvas("low", 0);
    Canvas* high = MakeCanvas("high", 5);
    MakeGraphic<Image>(low->transform(), "lowImage", kCentre)->gameObject()->AddComponent<ClickRecorder>();
    MakeGraphic<Image>(high->transform(), "highImage", kCentre)->gameObject()->AddComponent<ClickRecorder>();
    EXPECT_EQ(HitsAt({640, 360}), (std::vector<std::string>{"highImage", "lowImage"}));
    Click({640, 360});
    EXPECT_EQ(g_clicks, (std::vector<std::string>{"highImage"}));

    low->SetSortingOrder(10);
    EXPECT_EQ(HitsAt({640, 360}), (std::vector<std::string>{"lowImage", "highImage"}));
    EXPECT_GT(low->renderOrder(), high->renderOrder());
    // A nested canvas that overrides sorting is hit by its own raycaster, in its own place.
    RectTransform* nestedRt = MakeRect(low->transform(), "nested", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    // The other canvases have orders 10 and 5. At 20 this one comes before both, at -20 behind
    // both, even the canvas it is nested in.
    auto* nested = nestedRt->gameObject()->AddComponent<Canvas>();
    nested->SetOverrideSorting(true);
    nested->SetSortingOrder(20);
    nestedRt->gameObject()->AddComponent<GraphicRaycaster>();
    MakeGraphic<Image>(nestedRt, "nestedImage", kCentre);
    EXPECT_EQ(HitsAt({640, 360}), (std::vector<std::string>{"nestedImage", "lowImage", "highImage"}));
    nested->SetSortingOrder(-20);
    EXPECT_EQ(HitsAt({640, 360}), (std::vector<std::string>{"lowImage", "highImage", "nestedImage"}));
}

TEST_F(Raycasting, MasksLimitHitsToTheirRectangle) {
    Canvas* c = MakeCanvas();
    RectTransform* viewport = MakeRect(c->transform(), "viewport", kCentre);
    viewport->gameObject()->AddComponent<RectMask2D>();
    // Content twice the viewport's width, moved right: only its part inside the viewport is hit.
    MakeGraphic<Image>(viewport, "content", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0.5f}, {0, 0}, {800, 400}});
    // The viewport covers x 540 to 740 and the content 640 to 1040, so 700 lies in both but 800 in
    // the content alone. With no backdrop, a masked point hits nothing.
    EXPECT_EQ(HitsAt({700, 360}), (std::vector<std::string>{"content"}));
    EXPECT_TRUE(HitsAt({800, 360}).empty());
}

TEST_F(Raycasting, AlphaThresholdLetsTransparentPixelsThrough) {
    Canvas* c = MakeCanvas();
    Backdrop(c);
    // Four columns over 200 pixels are 50 each: x = 550 falls in the clear one, with alpha 0 below
    // the threshold of 0.5, and 700 in the last, with alpha 1.
    auto tex = std::make_shared<Texture2D>(4, 4);
    tex->Fill(Color32(255, 255, 255, 255));
    for (int y = 0; y < 4; ++y) tex->SetPixel32(0, y, Color32(255, 255, 255, 0));  // the left column is clear
    auto* img = MakeGraphic<Image>(c->transform(), "shape", kCentre);
    img->SetSprite(Sprite::Create(tex));
    img->SetAlphaHitTestMinimumThreshold(0.5f);
    EXPECT_EQ(HitsAt({550, 360}).front(), "backdrop");  // the clear column (left quarter)
    EXPECT_EQ(HitsAt({700, 360}).front(), "shape");
}

TEST_F(Raycasting, CameraCanvasIsHitThroughItsCamera) {
    auto* camGo = GameObject::Create("Camera");
    auto* cam = camGo->AddComponent<Camera>();
    cam->SetOrthographic(true);
    // Half the view's height, so 10 world units span 1440 canvas units.
    cam->SetOrthographicSize(5);
    // Away from the origin in x and y, so a canvas that did not follow the camera would fail the
    // position check.
    camGo->transform()->SetPosition({3, 1, -10});
    Canvas* c = MakeCanvas();
    c->SetRenderMode(RenderMode::ScreenSpaceCamera);
    c->SetWorldCamera(cam);
    c->SetPlaneDistance(10);
    Canvas::ForceUpdateCanvases();
    // The canvas fills the camera's view on the plane z = 0: 10 world units high.
    ExpectNear(c->transform()->position(), Vector3{3, 1, 0});
    EXPECT_NEAR(c->transform()->lossyScale().x, 10.0f / 1440.0f, 1e-6f);
    // Covers x 1080 to 1280 and y 520 to 720, so x = 1070 misses it by 10 pixels.
    MakeGraphic<Image>(c->transform(), "topRight", {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {400, 400}});
    EXPECT_EQ(HitsAt({1230, 670}), (std::vector<std::string>{"topRight"}));
    EXPECT_TRUE(HitsAt({1070, 670}).empty());

    // A perspective camera sees the same canvas filling its view at the plane distance.
    cam->SetOrthographic(false);
    cam->SetFieldOfView(60);
    // The new projection changes the view's size at the plane, so the canvas must be fitted again;
    // the square's screen pixels stay the same.
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(HitsAt({1230, 670}), (std::vector<std::string>{"topRight"}));
    EXPECT_TRUE(HitsAt({1070, 670}).empty());
}

}  // namespace

namespace {

// A raycaster that keeps the hits its filter allows, as game code may subclass it.
struct FilteringRaycaster : GraphicRaycaster {
    std::string hidden;
    void Raycast(const PointerEventData& e, std::vector<RaycastResult>& out) override {
        // The list may already hold hits from other raycasters, so only those added by the base
        // call are filtered. std::remove_if keeps the rest in order.
        size_t first = out.size();
        GraphicRaycaster::Raycast(e, out);
        out.erase(std::remove_if(out.begin() + static_cast<long>(first), out.end(),
                                 [this](const RaycastResult& r) { return r.gameObject->name() == hidden; }),
                  out.end());
    }
};

TEST_F(Raycasting, ASubclassMayFilterTheHits) {
    // The filter shows only if no plain raycaster works on this canvas as well: that one would
    // report "front" again.
    Canvas* c = MakeCanvas("filtered", 0, false);
    auto* caster = c->gameObject()->AddComponent<FilteringRaycaster>();
    caster->hidden = "front";
    MakeGraphic<Image>(c->transform(), "back", kCentre);
    MakeGraphic<Image>(c->transform(), "front", kCentre)->gameObject()->AddComponent<ClickRecorder>();
    EXPECT_EQ(HitsAt({640, 360}), (std::vector<std::string>{"back"}));
    // An empty name matches neither image, so nothing is dropped.
    caster->hidden.clear();
    EXPECT_EQ(HitsAt({640, 360}), (std::vector<std::string>{"front", "back"}));
}

}  // namespace
