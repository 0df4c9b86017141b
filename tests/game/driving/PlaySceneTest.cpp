// The "Play" scene as the game builds it: the project's services, the real car template and the place's
// blocks; holding the right button drives the car forwards and the cameras follow it.
#include <gtest/gtest.h>

#include "Scripts/Scene/Play/PlayView.h"
#include "VehicleController.h"
#include "content/Project.h"
#include "engine/camera2d/VirtualCamera2D.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestWorld.h"

using namespace engine;

TEST(PlayScene, HoldingTheRightButtonDrivesTheCarAndTheCamerasFollow) {
    testing_support::TempDir data;  // outlives the world, which saves the preferences at its end
    Prefs::Open(data.str());
    Screen::SetSize(1280, 720);
    testing_support::TestWorld tw;
    content::ConfigureProject(*tw.world);
    int index = tw.world->scenes().BuildIndexOf("Play");
    ASSERT_GE(index, 0);
    tw.world->scenes().LoadSceneImmediate(index);
    tw.Step();

    auto views = FindObjectsOfType<Scene::Play::PlayView>();
    ASSERT_EQ(views.size(), 1u);
    Scene::Play::PlayView* view = views[0];
    auto cars = FindObjectsOfType<VehicleController>();
    ASSERT_EQ(cars.size(), 1u);
    VehicleController* car = cars[0];
    EXPECT_EQ(car->transform()->parent(), view->SpawnPosition()->transform());
    EXPECT_EQ(view->StartPosition()->childCount(), 10) << "the ten blocks of the level";
    EXPECT_EQ(view->closeCam->follow(), car->transform());

    tw.StepSeconds(1.5);  // the car settles on the road; the confiner goes off after 1 s
    EXPECT_FALSE(view->ConfinerCameraCollider()->enabled());
    float startX = car->transform()->position().x;

    // A finger on the middle of the right button, held. The button is 360 canvas units square, 80 from the
    // bottom-right corner; the 2560 x 1440 canvas is scaled by 0.5 at 1280 x 720.
    Vector2 c{1280 - (80 + 180) * 0.5f, (80 + 180) * 0.5f};
    Input::FeedMouse(PointerAction::Down, c);
    tw.Step();
    EXPECT_EQ(car->currentGear(), VehicleController::Gear::Forward);
    tw.StepSeconds(5);
    float driven = car->transform()->position().x - startX;
    EXPECT_GT(driven, 20.0f) << "five seconds at up to 30 m/s";
    EXPECT_EQ(view->mainCam->priority(), 11) << "fast: the main camera shows the car";
    Input::FeedMouse(PointerAction::Up, c);
    tw.Step();
    EXPECT_EQ(car->currentGear(), VehicleController::Gear::Neutral);
}

TEST(PlayScene, HeldToTheEndTheCarFinishesAndTheMapOpens) {
    testing_support::TempDir data;  // outlives the world, which saves the preferences at its end
    Prefs::Open(data.str());
    Screen::SetSize(1280, 720);
    testing_support::TestWorld tw;
    content::ConfigureProject(*tw.world);
    tw.world->scenes().LoadSceneImmediate(tw.world->scenes().BuildIndexOf("Play"));
    tw.Step();
    Vector2 rightButton{1280 - (80 + 180) * 0.5f, (80 + 180) * 0.5f};  // as in the test above
    Input::FeedMouse(PointerAction::Down, rightButton);
    tw.Step();
    auto cars = FindObjectsOfType<VehicleController>();
    ASSERT_EQ(cars.size(), 1u);
    VehicleController* car = cars[0];
    // Taken over by the end block: forced forward at the lower speed limit.
    ASSERT_TRUE(tw.StepUntil([&] { return car->SpeedLimit() == 15; }, 180 * 60)) << "reached the end block";
    EXPECT_TRUE(car->IsStopDrag);
    ASSERT_TRUE(tw.StepUntil([&] { return car->currentGear() == VehicleController::Gear::Neutral; }, 30 * 60))
        << "crossed the finish line";
    // The finish line of the end block at 1350 m lies 130 m into it; the car's root touched it.
    EXPECT_GT(car->transform()->position().x, 1350 + 130 - 5);
    EXPECT_GT(Time::timeAsDouble(), 30.0) << "a real drive of 1.5 km, not a jump";
    Input::FeedMouse(PointerAction::Up, rightButton);
    // The map opens 4 s after the finish (through the loading window, a few frames more).
    ASSERT_TRUE(tw.StepUntil([&] { return tw.world->scenes().GetActiveScene()->name() == "Map"; }, 8 * 60));
    EXPECT_GE(Prefs::GetInt("FinishMiniGames"), 2);
    EXPECT_EQ(Prefs::GetInt("StartMiniGames"), 2);
}
