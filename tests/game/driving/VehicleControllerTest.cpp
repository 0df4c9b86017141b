// The car's drive: gears, the push force and its speed limit, the wheel motors by gear and speed, the tilt
// limit, the fling pull under the finger and the engine pitch.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "tests/game/driving/DrivingTestSupport.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace driving_test;
using Gear = VehicleController::Gear;

namespace {
// One frame is one physics step of 0.02 s, so a test sets a velocity, steps once and reads what the
// controller did with exactly that velocity.
constexpr double kStep = 0.02;
}  // namespace

TEST(VehicleController, SetGearSetsTheSignedDriveValue) {
    struct Case {
        Gear from, to;
        float before, after;
    };
    // Stop keeps the drive value; the same gear again changes nothing.
    const Case cases[] = {{Gear::Neutral, Gear::Forward, 0, 600},   {Gear::Neutral, Gear::Backward, 0, -600},
                          {Gear::Forward, Gear::Neutral, 600, 0},   {Gear::Forward, Gear::Stop, 600, 600},
                          {Gear::Backward, Gear::Stop, -600, -600}, {Gear::Forward, Gear::Forward, 123, 123}};
    for (const Case& k : cases) {
        testing_support::TestWorld tw(kStep);
        TestCar car = MakeTestCar({0, 5}, true);
        car.vc->SetGearAndDrive(k.from, k.before);
        car.vc->SetGear(k.to);
        EXPECT_EQ(car.vc->currentGear(), k.to);
        EXPECT_EQ(car.vc->driveValue(), k.after) << int(k.from) << "->" << int(k.to);
    }
}

TEST(VehicleController, SetSpeedTakesEffectAtTheNextGearChange) {
    testing_support::TestWorld tw(kStep);
    TestCar car = MakeTestCar({0, 5}, true);
    car.vc->SetGear(Gear::Forward);
    car.vc->SetSpeed(100);
    EXPECT_EQ(car.vc->driveValue(), 600);
    car.vc->SetGear(Gear::Backward);
    EXPECT_EQ(car.vc->driveValue(), -100);
}

TEST(VehicleController, StartFindsTheJointsAndReplacesThresholdsAndTorque) {
    testing_support::TestWorld tw(kStep);
    TestCar car = MakeTestCar({0, 5}, true, /*setEditorRefs=*/false);
    car.vc->AccelerationMinTrashhold = 1;
    car.vc->AccelerationMaxTrashhold = 2;
    tw.Step();
    EXPECT_EQ(car.vc->FrontWheel(), car.front);
    EXPECT_EQ(car.vc->BackWheel(), car.rear);
    EXPECT_EQ(car.vc->player(), car.body);
    EXPECT_FLOAT_EQ(car.vc->AccelerationMinTrashhold, 10);
    EXPECT_FLOAT_EQ(car.vc->AccelerationMaxTrashhold, 20);
    EXPECT_FLOAT_EQ(car.vc->frontMotor().maxMotorTorque, 6000);
    EXPECT_FLOAT_EQ(car.vc->backMotor().maxMotorTorque, 6000);
    EXPECT_FLOAT_EQ(car.front->motor().maxMotorTorque, 6000) << "the records are copied to the joints";
    // Lowering the speed limit later leaves the thresholds as they were at start.
    car.vc->SetSpeedLimit(15);
    tw.Step();
    EXPECT_FLOAT_EQ(car.vc->AccelerationMinTrashhold, 10);
}

TEST(VehicleController, WakingStartsTheEngineLoopAndTheStartSound) {
    testing_support::TestWorld tw(kStep);
    TestCar car = MakeTestCar({0, 5}, true);
    ASSERT_NE(car.vc->engineSound(), nullptr);
    auto sources = car.root->GetComponents<AudioSource>();
    EXPECT_EQ(car.vc->engineSound(), sources[0]);
    EXPECT_EQ(car.vc->engineOnSound(), sources[1]);
    EXPECT_TRUE(sources[0]->loop());
    EXPECT_FALSE(sources[1]->loop());
}

TEST(VehicleController, MotorsFollowTheGearAndTheSpeed) {
    struct Case {
        Gear gear;
        float v;
        float motorSpeed;  // degrees per second
        bool on;
    };
    // Thresholds 10 and 20 from the speed limit 30. A released motor keeps its last speed, which is 0 here
    // because nothing engaged it before.
    const Case cases[] = {
        {Gear::Forward, 0, -600, true},   {Gear::Forward, 19, -600, true},  {Gear::Forward, 20, 0, false},
        {Gear::Forward, -11, 0, true},    {Gear::Forward, -9, -600, true},  {Gear::Backward, 0, 600, true},
        {Gear::Backward, -19, 600, true}, {Gear::Backward, -20, 0, false},  {Gear::Backward, 11, 0, true},
        {Gear::Neutral, 0, 0, false},     {Gear::Neutral, 25, 0, false},    {Gear::Stop, 5, 0, true},
    };
    for (const Case& k : cases) {
        testing_support::TestWorld tw(kStep);
        TestCar car = MakeTestCar({0, 5}, true);
        car.vc->SetGear(k.gear);
        car.SetVelocity({k.v, 0});
        tw.Step();
        std::string what = "gear " + std::to_string(int(k.gear)) + " v " + std::to_string(k.v);
        EXPECT_FLOAT_EQ(car.front->motor().motorSpeed, k.motorSpeed) << what;
        EXPECT_FLOAT_EQ(car.rear->motor().motorSpeed, k.motorSpeed) << what;
        EXPECT_EQ(car.front->useMotor(), k.on) << what;
        EXPECT_EQ(car.rear->useMotor(), k.on) << what;
    }
}

TEST(VehicleController, ReleaseKeepsTheLastMotorSpeed) {
    testing_support::TestWorld tw(kStep);
    TestCar car = MakeTestCar({0, 5}, true);
    car.vc->SetGear(Gear::Forward);
    tw.Step();
    car.vc->SetGear(Gear::Neutral);
    tw.Step();
    EXPECT_FALSE(car.front->useMotor());
    EXPECT_FLOAT_EQ(car.front->motor().motorSpeed, -600);
}

TEST(VehicleController, PushStopsAboveTheSpeedLimitAndActsInTheBodyFrame) {
    struct Case {
        Gear gear;
        float v;
        float angle;       // body rotation, degrees
        float speedLimit;
        bool pushes;
    };
    const Case cases[] = {
        {Gear::Forward, 0, 0, 30, true},   {Gear::Forward, 29.5f, 0, 30, true}, {Gear::Forward, 31, 0, 30, false},
        {Gear::Backward, -29.5f, 0, 30, true}, {Gear::Backward, -31, 0, 30, false}, {Gear::Forward, 16, 0, 15, false},
        {Gear::Forward, 14, 0, 15, true},  {Gear::Forward, 0, 30, 30, true},    {Gear::Neutral, 0, 0, 30, false},
    };
    for (const Case& k : cases) {
        testing_support::TestWorld tw(kStep);
        TestCar car = MakeTestCar({0, 5}, true);
        tw.Step();  // start the controller; the bodies exist
        car.vc->SetSpeedLimit(k.speedLimit);
        car.vc->SetGear(k.gear);
        car.body->SetRotation(k.angle);
        car.SetVelocity({k.v, 0});
        Vector2 before = car.Momentum();
        tw.Step();
        Vector2 after = car.Momentum();
        // Only the push is an outside force (no gravity, no ground): the car's momentum changes by F·dt.
        float f = k.pushes ? car.vc->driveValue() : 0;
        float rad = k.angle * 3.14159265f / 180;
        std::string what = "v " + std::to_string(k.v) + " limit " + std::to_string(k.speedLimit);
        // 1e-3 N·s: float rounding of momenta of about 3 kg × 30 m/s (≈ 90 N·s, 7 digits).
        EXPECT_NEAR(after.x - before.x, f * std::cos(rad) * kStep, 1e-3) << what;
        EXPECT_NEAR(after.y - before.y, f * std::sin(rad) * kStep, 1e-3) << what;
    }
}

TEST(VehicleController, TiltIsClampedAtFortyFiveDegreesWithACounterTorque) {
    struct Case {
        float angle, expected;
        int torqueSign;
    };
    const Case cases[] = {{50, 45, -1}, {-50, -45, 1}, {40, 40, 0}, {-44, -44, 0}};
    for (const Case& k : cases) {
        testing_support::TestWorld tw(kStep);
        TestCar car = MakeTestCar({0, 5}, true);
        tw.Step();
        car.body->SetRotation(k.angle);
        car.SetVelocity({0, 0});
        car.body->SetAngularVelocity(0);
        tw.Step();
        // The angle was set back before the step; the step then turns the body by its new angular speed
        // times the step (Box2D integrates the velocity first). 0.05°: the joints' position correction.
        float w = car.body->angularVelocity();
        EXPECT_NEAR(car.body->rotation(), k.expected + w * kStep, 0.05f) << k.angle;
        if (k.torqueSign == 0)
            EXPECT_NEAR(w, 0, 1e-3f) << k.angle;  // 1e-3 °/s: no torque at all, only rounding
        else
            EXPECT_GT(w * k.torqueSign, 1.0f) << k.angle;  // 200 N·m on a few kg·m² is tens of °/s
    }
}

TEST(VehicleController, PitchRisesWithSpeedUpToTheLimit) {
    struct Case {
        float v, speedLimit, pitch;
    };
    const Case cases[] = {{0, 30, 1}, {15, 30, 1.75f}, {-15, 30, 1.75f}, {30, 30, 2.5f}, {45, 30, 2.5f}, {15, 15, 2.5f}};
    for (const Case& k : cases) {
        testing_support::TestWorld tw(kStep);
        TestCar car = MakeTestCar({0, 5}, true);
        tw.Step();
        car.vc->SetSpeedLimit(k.speedLimit);
        car.SetVelocity({k.v, 0});
        tw.Step();
        EXPECT_NEAR(car.vc->engineSound()->pitch(), k.pitch, 1e-5f) << k.v << " / " << k.speedLimit;  // float rounding
    }
}

namespace {
// A perspective main camera at z = -10 looking along +z over the origin, on a 1000 x 500 screen.
Camera* MakeMainCamera() {
    Screen::SetSize(1000, 500);
    auto* go = GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    go->transform()->SetPosition({0, 0, -10});
    auto* cam = go->AddComponent<Camera>();
    cam->SetOrthographic(false);
    return cam;
}
}  // namespace

TEST(VehicleController, FlingPullsTowardsTheFingerAndIsCapped) {
    struct Case {
        Vector2 screen;  // finger on the screen
        bool capped;
    };
    // The centre of the screen is the world origin; the car floats at (0, 5). A finger a little below the
    // car pulls gently; one at a corner far away pulls hard enough to hit the 25 m/s cap.
    const Case cases[] = {{{500, 240}, false}, {{1000, 0}, true}};
    for (const Case& k : cases) {
        testing_support::TestWorld tw(kStep);
        Camera* cam = MakeMainCamera();
        TestCar car = MakeTestCar({0, 5}, true);
        Input::FeedMouse(PointerAction::Move, k.screen);
        tw.Step();
        // The formula's point lies behind the camera, mirrored: its x and y are those under the finger on
        // the plane z = 0.
        Vector3 target = cam->ScreenToWorldPoint({1000 - k.screen.x, 500 - k.screen.y, -10});
        Ray ray = cam->ScreenPointToRay({k.screen.x, k.screen.y, 0});
        float t = -ray.origin.z / ray.direction.z;
        EXPECT_NEAR(target.x, ray.origin.x + t * ray.direction.x, 1e-3f);  // float rounding of a 10 m ray
        EXPECT_NEAR(target.y, ray.origin.y + t * ray.direction.y, 1e-3f);

        car.SetVelocity({0, 0});
        Vector2 pos = car.body->position();
        car.vc->Drag();
        Vector2 v = car.body->velocity();
        float len = std::sqrt(v.x * v.x + v.y * v.y);
        Vector2 pull{5 * (target.x - pos.x) / car.body->mass(), 5 * (target.y - pos.y) / car.body->mass()};
        float pullLen = std::sqrt(pull.x * pull.x + pull.y * pull.y);
        EXPECT_EQ(pullLen > 25, k.capped) << "the case pulls as meant";
        float expected = k.capped ? 25 : pullLen;
        // 1e-4: float rounding of the impulse and of the rescaling.
        EXPECT_NEAR(len, expected, 1e-4f * expected);
        EXPECT_NEAR(v.x, pull.x * expected / pullLen, 1e-4f * expected) << "the direction is kept";
        EXPECT_NEAR(v.y, pull.y * expected / pullLen, 1e-4f * expected);
    }
}

TEST(VehicleController, DraggingPullsEveryStepUntilTheDragEnds) {
    testing_support::TestWorld tw(kStep);
    MakeMainCamera();
    TestCar car = MakeTestCar({0, 5}, true);
    int calls = 0;
    car.vc->IsDragging.Add([&] { ++calls; });
    Input::FeedMouse(PointerAction::Move, {500, 100});
    tw.Step();
    EXPECT_EQ(calls, 0) << "no drag yet";
    PointerEventData e;
    car.vc->OnDrag(e);
    car.SetVelocity({0, 0});
    tw.Step(3);
    EXPECT_EQ(calls, 3);
    EXPECT_LT(car.body->velocity().y, -1.0f) << "pulled down towards the finger below the car";
    car.vc->OnEndDrag(e);
    tw.Step();
    EXPECT_EQ(calls, 3);
}

TEST(VehicleController, StopDragNeitherPullsNorCallsListeners) {
    testing_support::TestWorld tw(kStep);
    MakeMainCamera();
    TestCar car = MakeTestCar({0, 5}, true);
    int calls = 0;
    car.vc->IsDragging.Add([&] { ++calls; });
    Input::FeedMouse(PointerAction::Move, {1000, 0});
    tw.Step();
    car.vc->IsStopDrag = true;
    PointerEventData e;
    car.vc->OnDrag(e);
    car.SetVelocity({0, 0});
    tw.Step();
    EXPECT_EQ(calls, 0);
    EXPECT_NEAR(car.body->velocity().x, 0, 1e-4f);  // no force at all: only rounding
    EXPECT_NEAR(car.body->velocity().y, 0, 1e-4f);
}
