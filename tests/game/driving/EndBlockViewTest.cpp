// The end block's two triggers: only the car's root colliders call the listeners, every entry calls them
// again, and the block's end clears them.
#include <gtest/gtest.h>

#include "EndBlockView.h"
#include "tests/game/driving/DrivingTestSupport.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace driving_test;

namespace {
// Both pointers belong to the scene rather than to this struct. The view is a component on root,
// so destroying root ends the view as well and neither pointer may be used afterwards.
struct Block {
    GameObject* root;
    EndBlockView* view;
};

// The disable-controls trigger around x = 10, the finish line around x = 20, each on an object of its own.
Block MakeEndBlock() {
    // Both boxes are 1 wide and 10 high around y = 5, so they cover x from 9.5 to 10.5 and from
    // 19.5 to 20.5, with y from 0 to 10. The tests start their objects at x = 0, y = 5, clear of
    // both boxes, so a later overlap is a fresh entry.
    auto* root = GameObject::Create("end");
    auto* disable = root->AddChild("disableControls");
    disable->transform()->SetPosition({10, 5, 0});
    auto* disableBox = disable->AddComponent<BoxCollider2D>();
    disableBox->SetSize({1, 10});
    disableBox->SetIsTrigger(true);
    auto* finish = root->AddChild("finish");
    finish->transform()->SetPosition({20, 5, 0});
    auto* finishBox = finish->AddComponent<BoxCollider2D>();
    finishBox->SetSize({1, 10});
    finishBox->SetIsTrigger(true);
    auto* view = root->AddComponent<EndBlockView>();
    view->finishTrigger = finishBox;
    view->disableControlsTrigger = disableBox;
    return {root, view};
}

// Sets the car down at x instead of driving it there, so a trigger lying between the old and the
// new place is not crossed on the way. The steps that follow let physics find the overlap and
// report it.
void MoveTo(TestCar& car, testing_support::TestWorld& tw, float x) {
    car.root->transform()->SetPosition({x, 5, 0});
    tw.Step(2);
}
}  // namespace

TEST(EndBlockView, TheCarEnteringEachTriggerCallsItsListenersInOrder) {
    testing_support::TestWorld tw(0.02);
    Block block = MakeEndBlock();
    TestCar car = MakeTestCar({0, 5}, true);
    std::vector<std::string> log;
    block.view->OnPlayerCollideFinish.Add([&] { log.push_back("finish-1"); });
    block.view->OnPlayerCollideFinish.Add([&] { log.push_back("finish-2"); });
    block.view->OnPlayerCollideDisableControls.Add([&] { log.push_back("disable"); });
    tw.Step();
    MoveTo(car, tw, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"disable"})) << "the wheels (no controller) add nothing";
    MoveTo(car, tw, 20);
    EXPECT_EQ(log, (std::vector<std::string>{"disable", "finish-1", "finish-2"}));
    // Going to x = 30 first ends the overlap, which makes the return a new entry. Its two finish
    // calls take the log from 3 to 5 entries, with nothing added by the trigger at x = 10.
    MoveTo(car, tw, 30);
    MoveTo(car, tw, 20);
    EXPECT_EQ(log.size(), 5u) << "a second entry calls the finish listeners again";
}

TEST(EndBlockView, OnlyObjectsWithAVehicleControllerCount) {
    testing_support::TestWorld tw(0.02);
    Block block = MakeEndBlock();
    int calls = 0;
    block.view->OnPlayerCollideFinish.Add([&] { ++calls; });
    block.view->OnPlayerCollideDisableControls.Add([&] { ++calls; });
    auto* ball = GameObject::Create("ball");
    ball->transform()->SetPosition({0, 5, 0});
    ball->AddComponent<CircleCollider2D>();
    // Without gravity the ball keeps to y = 5 while the steps run.
    ball->AddComponent<Rigidbody2D>()->SetGravityScale(0);
    tw.Step();
    for (float x : {10.0f, 20.0f}) {
        ball->transform()->SetPosition({x, 5, 0});
        tw.Step(2);
    }
    EXPECT_EQ(calls, 0);
}

TEST(EndBlockView, EachRootColliderOfTheCarCountsAndNoListenerIsFine) {
    testing_support::TestWorld tw(0.02);
    Block block = MakeEndBlock();
    TestCar car = MakeTestCar({0, 5}, true);
    car.root->AddComponent<CircleCollider2D>()->SetRadius(0.4f);
    tw.Step();
    MoveTo(car, tw, 10);  // no listener yet: nothing happens
    int calls = 0;
    block.view->OnPlayerCollideDisableControls.Add([&] { ++calls; });
    // The car already stands in the trigger when the listener is added, so it has to leave and
    // come back before an entry can be counted.
    MoveTo(car, tw, 0);
    MoveTo(car, tw, 10);
    EXPECT_EQ(calls, 2) << "the box and the circle on the car's root each enter";
}

TEST(EndBlockView, DestroyingTheBlockClearsBothCallbacks) {
    testing_support::TestWorld tw(0.02);
    Block block = MakeEndBlock();
    block.view->OnPlayerCollideFinish.Add([] {});
    block.view->OnPlayerCollideDisableControls.Add([] {});
    tw.Step();
    EndBlockView* view = block.view;
    bool cleared = false;
    // The check runs inside the destroy notification, while the view can still be read. Both lists
    // must be empty at that moment, so the view has to clear them before its destroy listeners are
    // called.
    view->AddDestroyListener([&] {
        cleared = view->OnPlayerCollideFinish.empty() && view->OnPlayerCollideDisableControls.empty();
    });
    engine::Destroy(block.root);
    tw.Step();
    EXPECT_TRUE(cleared);
}
