#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;
using ui_test::RectSpec;

namespace {

class Widgets : public ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        EventSystem::current();
        canvas = MakeCanvas();
    }
    Button* MakeButton(const std::string& name, Vector2 pos) {
        auto* img = MakeGraphic<Image>(canvas->transform(), name, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, {200, 200}});
        return img->gameObject()->AddComponent<Button>();
    }
    Toggle* MakeToggle(const std::string& name, Vector2 pos, ToggleGroup* group) {
        auto* img = MakeGraphic<Image>(canvas->transform(), name, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, {200, 200}});
        auto* check = MakeGraphic<Image>(img->transform(), name + "Check", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}});
        auto* t = img->gameObject()->AddComponent<Toggle>();
        t->SetGraphic(check);
        t->SetGroup(group);
        t->onValueChanged().AddListener([this, name](bool on) { log.push_back(name + (on ? " on" : " off")); });
        return t;
    }
    // Screen pixels of a canvas position (the canvas is scaled by 0.5 at 1280x720).
    static Vector2 Screen(Vector2 canvasPos) { return {640 + canvasPos.x * 0.5f, 360 + canvasPos.y * 0.5f}; }
    void Click(Vector2 canvasPos) {
        Input::FeedMouse(PointerAction::Down, Screen(canvasPos));
        tw.Step();
        Input::FeedMouse(PointerAction::Up, Screen(canvasPos));
        tw.Step();
    }
    Canvas* canvas = nullptr;
    std::vector<std::string> log;
};

TEST_F(Widgets, ButtonListenersAreAddedAndRemovedByHandle) {
    Button* b = MakeButton("play", {0, 0});
    std::vector<std::string> calls;
    auto first = b->onClick().AddListener([&] { calls.push_back("first"); });
    auto second = b->onClick().AddListener([&] { calls.push_back("second"); });
    Click({0, 0});
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));

    b->onClick().RemoveListener(first);
    Click({0, 0});
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "second"}));

    // A listener that removes another one while the click runs; the removed one does not run.
    auto third = b->onClick().AddListener([&] { calls.push_back("third"); });
    b->onClick().RemoveListener(second);
    b->onClick().AddListener([&, third] {
        calls.push_back("remover");
        b->onClick().RemoveListener(third);
    });
    calls.clear();
    Click({0, 0});
    Click({0, 0});
    EXPECT_EQ(calls, (std::vector<std::string>{"third", "remover", "remover"}));

    b->onClick().RemoveAllListeners();
    EXPECT_FALSE(b->onClick().HasListeners());
    calls.clear();
    Click({0, 0});
    EXPECT_TRUE(calls.empty());
}

TEST_F(Widgets, ButtonClicksOnlyWhenPressedAndReleasedOnIt) {
    Button* b = MakeButton("ok", {0, 0});
    int clicks = 0;
    b->onClick().AddListener([&] { ++clicks; });
    Input::FeedMouse(PointerAction::Down, Screen({0, 0}));
    tw.Step();
    Input::FeedMouse(PointerAction::Up, Screen({600, 0}));  // released off the button
    tw.Step();
    EXPECT_EQ(clicks, 0);
    // An exception in a listener is logged and the next listener still runs.
    ScopedLogCapture capture;
    b->onClick().AddListener([] { throw std::runtime_error("broken listener"); });
    b->onClick().AddListener([&] { clicks += 10; });
    Click({0, 0});
    EXPECT_EQ(clicks, 11);
    EXPECT_TRUE(capture->Contains("broken listener"));
}

TEST_F(Widgets, ColourTintFadesOnUnscaledTime) {
    Button* b = MakeButton("tint", {0, 0});
    Graphic* g = b->targetGraphic();
    ASSERT_NE(g, nullptr);
    ColorBlock colors;
    colors.pressedColor = Color(0.5f, 0.5f, 0.5f, 1);
    colors.disabledColor = Color(0.2f, 0.2f, 0.2f, 0.5f);
    b->SetColors(colors);
    EXPECT_EQ(g->canvasRendererColor(), Color::white());

    Time::SetTimeScale(0);  // the interface does not stop when the game pauses
    Input::FeedMouse(PointerAction::Down, Screen({0, 0}));
    tw.Step();  // pressed this frame: the fade has run one frame (1/60 s of 0.1 s)
    EXPECT_EQ(b->currentSelectionState(), Selectable::SelectionState::Pressed);
    EXPECT_NEAR(g->canvasRendererColor().r, 1.0f - 0.5f / 6.0f, 1e-3f);
    tw.Step(2);
    EXPECT_NEAR(g->canvasRendererColor().r, 0.75f, 1e-3f);
    tw.Step(3);
    EXPECT_NEAR(g->canvasRendererColor().r, 0.5f, 1e-4f);
    EXPECT_FALSE(g->isFading());
    Time::SetTimeScale(1);

    Input::FeedMouse(PointerAction::Up, Screen({0, 0}));
    tw.Step(10);
    EXPECT_EQ(b->currentSelectionState(), Selectable::SelectionState::Highlighted);  // the mouse is still over it
    EXPECT_NEAR(g->canvasRendererColor().r, colors.highlightedColor.r, 1e-4f);

    b->SetInteractable(false);
    tw.Step(10);
    EXPECT_EQ(b->currentSelectionState(), Selectable::SelectionState::Disabled);
    EXPECT_EQ(g->canvasRendererColor(), colors.disabledColor);
    // The button's own colour is untouched: tweens and code own it.
    EXPECT_EQ(g->color(), Color::white());
}

TEST_F(Widgets, ButtonAddedBeforeItsGraphicStillTintsIt) {
    RectTransform* rt = MakeRect(canvas->transform(), "late", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200}});
    auto* b = rt->gameObject()->AddComponent<Button>();
    auto* img = rt->gameObject()->AddComponent<Image>();
    b->SetInteractable(false);
    tw.Step(10);
    EXPECT_EQ(img->canvasRendererColor(), b->colors().disabledColor);
    // A target set to nothing on purpose stays nothing.
    b->SetTargetGraphic(nullptr);
    img->SetCanvasRendererColor(Color::white());
    b->SetInteractable(true);
    tw.Step(10);
    EXPECT_EQ(b->targetGraphic(), nullptr);
    EXPECT_EQ(img->canvasRendererColor(), Color::white());
}

TEST_F(Widgets, ToggleGroupKeepsOneOnAndSwitchesTheOldOneOffFirst) {
    auto* groupGo = canvas->gameObject()->AddChild("group");
    auto* group = groupGo->AddComponent<ToggleGroup>();
    Toggle* red = MakeToggle("red", {-400, 0}, group);
    Toggle* green = MakeToggle("green", {0, 0}, group);
    Toggle* blue = MakeToggle("blue", {400, 0}, group);
    tw.Step();  // the group starts: with none on, the first one is switched on
    EXPECT_EQ(log, (std::vector<std::string>{"red on"}));
    EXPECT_TRUE(red->isOn());

    // While the old one hears "off", the new one already reads on.
    bool greenOnWhenRedHeard = false;
    red->onValueChanged().AddListener([&](bool) { greenOnWhenRedHeard = green->isOn(); });
    log.clear();
    Click({0, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"red off", "green on"}));
    EXPECT_TRUE(greenOnWhenRedHeard);
    EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{green}));

    // Clicking the one that is on changes nothing in a group that keeps one on.
    log.clear();
    Click({0, 0});
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(green->isOn());

    // From code, and without notification.
    blue->SetIsOn(true);
    EXPECT_EQ(log, (std::vector<std::string>{"green off", "blue on"}));
    log.clear();
    red->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(group->GetFirstActiveToggle(), red);
    EXPECT_FALSE(blue->isOn());

    // With switching off allowed, the one that is on can go off.
    group->SetAllowSwitchOff(true);
    Click({-400, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"red off"}));
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(Widgets, ToggleWithoutGroupAndItsCheckMark) {
    Toggle* t = MakeToggle("sound", {0, 0}, nullptr);
    Graphic* check = t->graphic();
    tw.Step();
    EXPECT_FALSE(t->isOn());
    EXPECT_EQ(check->canvasRendererColor().a, 0.0f);
    Click({0, 0});
    EXPECT_TRUE(t->isOn());
    tw.Step(6);
    EXPECT_EQ(check->canvasRendererColor().a, 1.0f);
    Click({0, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"sound on", "sound off"}));
    t->SetInteractable(false);
    Click({0, 0});
    EXPECT_FALSE(t->isOn());
}

}  // namespace
