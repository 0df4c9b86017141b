// Wheel joints: the motor reaches its speed, the suspension holds the chassis up, a car drives.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/WheelJoint2D.h"
#include "tests/engine/physics/PhysicsTestSupport.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace physics_test;

namespace {
struct Car {
    Rigidbody2D* chassis;
    WheelJoint2D* rear;
    WheelJoint2D* front;
};

// A 3x1 m chassis on two r = 0.5 m wheels at (±1.1, -0.6), each on a 4 Hz / 0.7 suspension with a motor.
Car MakeCar(Vector2 at, float motorDegPerSecond, RigidbodyType2D chassisType = RigidbodyType2D::Dynamic) {
    auto* car = GameObject::Create("car");
    car->transform()->SetPosition({at.x, at.y, 0});
    auto* chassis = car->AddComponent<BoxCollider2D>();
    chassis->SetSize({3, 1});
    auto* rb = AddBody(car, chassisType);
    Car out{rb, nullptr, nullptr};
    for (float x : {-1.1f, 1.1f}) {
        auto* wheel = Ball(x < 0 ? "rear" : "front", {at.x + x, at.y - 0.6f});
        wheel->GetComponent<Collider2D>()->SetMaterial({0.9f, 0});
        auto* joint = car->AddComponent<WheelJoint2D>();
        joint->SetConnectedBody(wheel->GetComponent<Rigidbody2D>());
        joint->SetAnchor({x, -0.6f});
        joint->SetSuspension({0.7f, 4.0f, 90.0f});
        joint->SetMotor({motorDegPerSecond, 6000});
        joint->SetUseMotor(true);
        (x < 0 ? out.rear : out.front) = joint;
    }
    return out;
}
}  // namespace

TEST(WheelJoint2D, MotorBringsTheWheelToItsSpeed) {
    // The chassis is held still (static), so the joint speed is the wheel's own turn.
    struct Case {
        float speed;  // degrees per second
    };
    for (Case k : {Case{-600}, Case{360}, Case{0}}) {
        testing_support::TestWorld tw;
        Car car = MakeCar({0, 5}, k.speed, RigidbodyType2D::Static);
        tw.StepSeconds(0.5);
        ASSERT_TRUE(car.rear->isConnected());
        // A free wheel under 6000 N·m reaches the set speed within a step; Box2D's motor solves it exactly
        // up to float rounding, so 0.1 °/s is ample.
        EXPECT_NEAR(car.rear->jointSpeed(), k.speed, 0.1f) << k.speed;
        EXPECT_NEAR(car.front->jointSpeed(), k.speed, 0.1f) << k.speed;
        auto* wheel = car.rear->connectedBody();
        EXPECT_NEAR(wheel->angularVelocity(), k.speed, 0.1f) << "the joint reads the wheel's turn";
    }
}

TEST(WheelJoint2D, SuspensionHangsTheWheelsAndChangesTakeEffect) {
    testing_support::TestWorld tw;
    Car car = MakeCar({0, 5}, 0, RigidbodyType2D::Static);
    car.rear->SetUseMotor(false);
    tw.StepSeconds(2.0);
    // A 0.785 kg wheel on a 4 Hz spring sags by g/ω² = 9.81/(2π·4)² = 1.55 cm; damping has settled it.
    const float sag = 9.81f / std::pow(2 * 3.14159265f * 4, 2.0f);
    EXPECT_NEAR(car.rear->jointTranslation(), -sag, 2e-3f);  // 2 mm: the spring's residual wobble after 2 s
    car.rear->SetSuspension({0.7f, 2.0f, 90.0f});             // a softer spring sags four times as far
    tw.StepSeconds(3.0);
    EXPECT_NEAR(car.rear->jointTranslation(), -4 * sag, 4e-3f);
    EXPECT_NEAR(car.rear->connectedAnchor().x, 0.0f, 1e-5f) << "taken from the anchor: the wheel's centre";
}

TEST(WheelJoint2D, CarDrivesRightAlongTheGroundAtItsWheelSpeed) {
    testing_support::TestWorld tw;
    auto* ground = GameObject::Create("ground");
    auto* edge = ground->AddComponent<EdgeCollider2D>();
    edge->SetPoints({{-10, 0}, {200, 0}});
    edge->SetMaterial({0.9f, 0});
    Car car = MakeCar({0, 1.2f}, -600);
    tw.StepSeconds(4.0);
    // Top speed is the wheel's rim speed, 600°/s · 0.5 m = 5.24 m/s; the torque is far beyond the grip, so the
    // car runs at (almost) that speed after 4 s: 3 % for the tyres' slip.
    EXPECT_NEAR(car.chassis->velocity().x, 5.236f, 0.16f);
    EXPECT_GT(car.chassis->position().x, 12.0f);
    EXPECT_LT(std::fabs(car.chassis->rotation()), 10.0f) << "it stays on its wheels";
    // A motor at speed 0 is a brake: the wheels lock and the car slides to a stop within a second.
    car.rear->SetMotor({0, 6000});
    car.front->SetMotor({0, 6000});
    tw.StepSeconds(2.0);
    EXPECT_NEAR(car.chassis->velocity().x, 0.0f, 0.05f);
    EXPECT_NEAR(car.rear->jointSpeed(), 0.0f, 1.0f);
}

TEST(WheelJoint2D, JointWaitsForItsBodiesAndComesBackWithThem) {
    testing_support::TestWorld tw;
    Physics2D::SetGravity({0, 0});
    Car car = MakeCar({0, 5}, -600, RigidbodyType2D::Static);
    tw.Step(2);
    ASSERT_TRUE(car.rear->isConnected());
    auto* wheel = car.rear->connectedBody();
    wheel->SetEnabled(false);  // Box2D drops the joint with the wheel's body
    EXPECT_FALSE(car.rear->isConnected());
    EXPECT_EQ(car.rear->jointSpeed(), 0.0f);
    wheel->SetEnabled(true);
    tw.Step(2);
    EXPECT_TRUE(car.rear->isConnected());
    EXPECT_NEAR(car.rear->jointSpeed(), -600.0f, 0.1f);
}
