/*
 * Tests how queued mouse and touch actions turn into events on game objects, and what Input
 * reports about them. A test feeds actions, steps the world so that they are handled, then
 * compares g_events or the Input state. BoxRaycaster supplies the hits from a list of screen
 * rectangles, and Recorder components log the events that reach them. The last two tests play
 * input from a script and check that input state does not pass from one world to the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {
std::vector<std::string> g_events;

// Hits every registered box under the pointer; later boxes are in front.
struct BoxRaycaster : BaseRaycaster {
    struct Box {
        Rect rect;
        GameObject* go;
    };
    std::vector<Box> boxes;
    // Reports every box that contains the pointer and leaves the choice between them to the event
    // system.
    void Raycast(const PointerEventData& e, std::vector<RaycastResult>& out) override {
        for (size_t i = 0; i < boxes.size(); ++i)
            if (boxes[i].rect.Contains(e.position)) {
                RaycastResult r;
                r.gameObject = boxes[i].go;
                r.module = this;
                // The index serves as depth, so a box appended by a test lies in front of those
                // from SetUp: index 2 beats the sticker's 0.
                r.depth = static_cast<int>(i);
                out.push_back(r);
            }
    }
};

// Takes both click and drag events, so the log shows which of the two a press turned into.
struct Recorder : Behaviour, IPointerDownHandler, IPointerUpHandler, IPointerClickHandler, IBeginDragHandler,
                  IDragHandler, IEndDragHandler, IDropHandler {
    explicit Recorder(std::string n) : n_(std::move(n)) {}
    void OnPointerDown(PointerEventData&) override { g_events.push_back(n_ + ".down"); }
    void OnPointerUp(PointerEventData&) override { g_events.push_back(n_ + ".up"); }
    void OnPointerClick(PointerEventData&) override { g_events.push_back(n_ + ".click"); }
    void OnBeginDrag(PointerEventData&) override { g_events.push_back(n_ + ".beginDrag"); }
    void OnDrag(PointerEventData&) override { g_events.push_back(n_ + ".drag"); }
    void OnEndDrag(PointerEventData&) override { g_events.push_back(n_ + ".endDrag"); }
    void OnDrop(PointerEventData& e) override {
        // A null pointerDrag is logged as "-", which is how a drop without a living dragged object
        // shows up.
        g_events.push_back(n_ + ".drop(" + (e.pointerDrag ? e.pointerDrag->name() : "-") + ")");
    }
    std::string n_;
};

// Has no handler for down or up, so a full press and release leaves just the click in the log.
struct ClickOnly : Behaviour, IPointerClickHandler {
    void OnPointerClick(PointerEventData&) override { g_events.push_back("parent.click"); }
};

class EventSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_events.clear();
        EventSystem::current();
        caster = GameObject::Create("Raycaster")->AddComponent<BoxRaycaster>();
        sticker = GameObject::Create("sticker");
        sticker->AddComponent<Recorder>("sticker");
        car = GameObject::Create("car");
        car->AddComponent<Recorder>("car");
        // The sticker spans x 0 to 100 and the car x 500 to 700, so {50, 50} hits only the sticker
        // and {600, 100} only the car.
        caster->boxes = {{Rect(0, 0, 100, 100), sticker}, {Rect(500, 0, 200, 200), car}};
    }
    // Feeding only queues the action; the Step handles it. Each of these helpers therefore takes
    // one frame.
    void Press(Vector2 p) {
        Input::FeedMouse(PointerAction::Down, p);
        tw.Step();
    }
    void Move(Vector2 p) {
        Input::FeedMouse(PointerAction::Move, p);
        tw.Step();
    }
    void Release(Vector2 p) {
        Input::FeedMouse(PointerAction::Up, p);
        tw.Step();
    }
    // The raw pointers below refer to objects created in this world and are not deleted by the
    // fixture.
    testing_support::TestWorld tw;
    BoxRaycaster* caster = nullptr;
    GameObject* sticker = nullptr;
    GameObject* car = nullptr;
};
}  // namespace

TEST_F(EventSystemTest, DragBeginsPastThresholdAndDropComesBeforeEndDrag) {
    Press({50, 50});
    // An offset of 5 and 2 is about 5.4 pixels from the press.
    Move({55, 52});  // within the 10-pixel threshold: no drag yet
    EXPECT_EQ(g_events, std::vector<std::string>{"sticker.down"});
    // Now 30 pixels from the press: beginDrag and the first drag come in the same frame, and the
    // next move adds the second drag.
    Move({80, 50});
    Move({600, 100});
    // The up goes to the pressed sticker although the pointer is over the car; the drop goes to
    // the object under the pointer.
    Release({600, 100});
    EXPECT_EQ(g_events, (std::vector<std::string>{"sticker.down", "sticker.beginDrag", "sticker.drag", "sticker.drag",
                                                  "sticker.up", "car.drop(sticker)", "sticker.endDrag"}));
}

TEST_F(EventSystemTest, ClickOnlyWithoutDragAndOnTheSameObject) {
    Press({50, 50});
    Move({53, 50});
    Release({53, 50});
    EXPECT_EQ(g_events, (std::vector<std::string>{"sticker.down", "sticker.up", "sticker.click"}));
    g_events.clear();
    Press({50, 50});
    Move({90, 50});
    Move({50, 50});  // back over the same object, but it was a drag
    Release({50, 50});
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "sticker.click"), 0);
    g_events.clear();
    // Pressed on the sticker, released on the car: no click for either (and no drag for a tiny move).
    caster->boxes.push_back({Rect(60, 0, 40, 100), car});
    Press({50, 50});
    // Both actions are queued before one Step, so the move and the release are handled in the same
    // frame.
    Input::FeedMouse(PointerAction::Move, {61, 50});
    Input::FeedMouse(PointerAction::Up, {61, 50});
    tw.Step();
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "sticker.click"), 0);
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "car.click"), 0);
}

TEST_F(EventSystemTest, EventsGoToTheNearestHandlerUpTheHierarchyAndFrontmostHit) {
    auto* parent = GameObject::Create("parent");
    parent->AddComponent<ClickOnly>();
    auto* child = parent->AddChild("child");  // no handler of its own
    caster->boxes.push_back({Rect(0, 0, 100, 100), child});  // in front of the sticker
    Press({10, 10});
    Release({10, 10});
    // There is no "sticker.down" either: a press that finds no handler from the child upwards does
    // not fall through to the object behind.
    EXPECT_EQ(g_events, std::vector<std::string>{"parent.click"});
}

TEST_F(EventSystemTest, SecondFingerIsIgnoredWhileMultiTouchIsOff) {
    Input::SetMultiTouchEnabled(false);
    Input::FeedTouch(PointerAction::Down, 0, {50, 50});
    tw.Step();
    // Both actions of finger 1 are dropped while finger 0 is held, so the car logs nothing.
    Input::FeedTouch(PointerAction::Down, 1, {600, 100});
    Input::FeedTouch(PointerAction::Up, 1, {600, 100});
    tw.Step();
    EXPECT_EQ(Input::touchCount(), 1);
    // The first finger also acts as mouse button 0.
    EXPECT_TRUE(Input::GetMouseButton(0));
    Input::FeedTouch(PointerAction::Up, 0, {50, 50});
    tw.Step();
    EXPECT_EQ(g_events, (std::vector<std::string>{"sticker.down", "sticker.up", "sticker.click"}));
    // After the first finger lifts, a new finger counts.
    Input::FeedTouch(PointerAction::Down, 1, {600, 100});
    tw.Step();
    EXPECT_EQ(g_events.back(), "car.down");
}

TEST_F(EventSystemTest, TouchPhasesAndDownUpFlagsLastOneFrame) {
    Input::FeedTouch(PointerAction::Down, 3, {10, 10});
    tw.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    // The argument is an index into the current touches and not the finger id: finger 3 sits at
    // index 0.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // A frame without new input moves the touch from Began to Stationary and clears the down flag.
    tw.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    Input::FeedTouch(PointerAction::Move, 3, {15, 12});
    tw.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // From {10, 10} to {15, 12}.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(5, 2));
    Input::FeedTouch(PointerAction::Up, 3, {15, 12});
    tw.Step();
    // A lifted finger stays listed for the frame in which it ends and is gone in the next.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    tw.Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(EventSystemTest, DestroyingTheDraggedObjectMidDragIsSafe) {
    Press({50, 50});
    Move({90, 50});
    Destroy(sticker);
    // The box holds a raw pointer to the destroyed object, so it has to go before the next Step
    // casts against the list.
    caster->boxes.erase(caster->boxes.begin());
    Move({95, 50});
    Release({600, 100});
    // The drop still reaches the car, but with no dragged object to name.
    EXPECT_EQ(g_events.back(), "car.drop(-)");
}

#include "engine/core/Application.h"
#include "engine/input/InputScript.h"

TEST_F(EventSystemTest, ScriptedTapReachesTheObjectUnderIt) {
    // The flip of y depends on the screen height, so the size is set before the script is played.
    Screen::SetSize(1280, 720);
    InputScript::Run(*tw.world, InputScript::Parse("0.1 tap 50 670\n"));  // y from the top: 720 - 670 = 50
    // Long enough for the down at 0.1 s and the up one frame later.
    tw.StepSeconds(0.3);
    EXPECT_EQ(g_events, (std::vector<std::string>{"sticker.down", "sticker.up", "sticker.click"}));
}

// A plain TEST, since two worlds have to follow each other with a moment of none in between; the
// fixture would hold one throughout.
TEST(InputState, EveryWorldStartsWithItsOwnInputAndMultiTouchOn) {
    {
        testing_support::TestWorld first;
        Input::SetMultiTouchEnabled(false);
        Input::FeedTouch(PointerAction::Down, 2, {30, 40});
        first.Step();
        ASSERT_TRUE(Input::GetMouseButton(0));
        ASSERT_EQ(Input::touchCount(), 1);
        ASSERT_FALSE(Input::multiTouchEnabled());
        Input::FeedTouch(PointerAction::Move, 2, {35, 40});  // still queued when the world ends
    }
    EXPECT_TRUE(Input::multiTouchEnabled()) << "no world: the default";
    testing_support::TestWorld second;
    EXPECT_TRUE(Input::multiTouchEnabled());
    // Handles a frame first, so that any input carried over would show in the checks below.
    second.Step();
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::mousePosition(), Vector2(0, 0)) << "the first world's queued move stayed there";
    // Two fingers count again: the first world's switch did not follow.
    Input::FeedTouch(PointerAction::Down, 0, {1, 1});
    Input::FeedTouch(PointerAction::Down, 1, {2, 2});
    second.Step();
    EXPECT_EQ(Input::touchCount(), 2);
}
