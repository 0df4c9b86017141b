// Bodies against known motion, on the manual clock: 1/60 s frames give 50 fixed steps of 0.02 s per second.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/engine/physics/PhysicsTestSupport.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace physics_test;

TEST(Rigidbody2D, FallsUnderGravityAsTheFixedStepIntegrates) {
    // Box2D integrates velocity first, then position (semi-implicit Euler): after n steps of dt,
    // v = -g·n·dt and y = -g·dt²·n(n+1)/2.
    struct Case {
        double seconds;
        float gravityScale;
    };
    for (Case k : {Case{1.0, 1.0f}, Case{0.5, 1.0f}, Case{1.0, 2.0f}}) {
        testing_support::TestWorld tw;
        auto* go = Ball("ball", {0, 0});
        auto* rb = go->GetComponent<Rigidbody2D>();
        rb->SetGravityScale(k.gravityScale);
        tw.StepSeconds(k.seconds);
        const int n = static_cast<int>(std::lround(k.seconds * 50));
        const float g = 9.81f * k.gravityScale, dt = 0.02f;
        // 1e-3 m/s and 1e-3 m: float rounding over at most 50 additions of 0.2 m/s stays far below this; a
        // step too many or too few is off by 0.2 m/s.
        EXPECT_NEAR(rb->velocity().y, -g * n * dt, 1e-3f) << k.seconds;
        EXPECT_NEAR(rb->position().y, -g * dt * dt * n * (n + 1) / 2, 1e-3f) << k.seconds;
        EXPECT_NEAR(go->transform()->position().y, rb->position().y, 1e-6f) << "the body moves its object";
        EXPECT_FLOAT_EQ(rb->velocity().x, 0.0f);
    }
}

TEST(Rigidbody2D, StandsStillAtTimeScaleZeroAndWhenNotSimulated) {
    testing_support::TestWorld tw;
    auto* rb = Ball("ball", {0, 0})->GetComponent<Rigidbody2D>();
    Time::SetTimeScale(0);
    tw.StepSeconds(0.5);
    EXPECT_EQ(rb->position().y, 0.0f);
    Time::SetTimeScale(1);
    rb->SetSimulated(false);
    tw.StepSeconds(0.5);
    EXPECT_EQ(rb->position().y, 0.0f);
    rb->SetSimulated(true);
    tw.StepSeconds(0.5);
    EXPECT_LT(rb->position().y, -1.0f);
}

TEST(Rigidbody2D, SettingTheTransformTeleportsTheBodyAndKeepsItsVelocity) {
    testing_support::TestWorld tw(0.02);  // one fixed step per frame
    auto* go = Ball("ball", {0, 0});
    auto* rb = go->GetComponent<Rigidbody2D>();
    tw.StepSeconds(0.5);
    const float v = rb->velocity().y;
    go->transform()->SetPosition({10, 20, 3});
    go->transform()->SetLocalEulerAngles({0, 0, 30});
    EXPECT_NEAR(rb->position().x, 10.0f, 1e-5f) << "queries see the move at once";
    tw.Step();  // one fixed step from the new place
    EXPECT_NEAR(rb->position().x, 10.0f, 1e-5f);
    // One step of 0.02 s at v (plus one step of gravity): well under 0.5 m from 20.
    EXPECT_NEAR(rb->position().y, 20.0f + (v - 9.81f * 0.02f) * 0.02f, 1e-4f);
    EXPECT_NEAR(rb->rotation(), 30.0f, 1e-3f);
    EXPECT_NEAR(rb->velocity().y, v - 9.81f * 0.02f, 1e-4f);
    EXPECT_EQ(go->transform()->position().z, 3.0f) << "the body keeps the object's depth";
}

TEST(Rigidbody2D, KinematicBodyFollowsItsTransformAndCarriesOthers) {
    testing_support::TestWorld tw;
    auto* platform = Block("platform", {0, 0}, {2, 0.5f});
    auto* prb = AddBody(platform, RigidbodyType2D::Kinematic);
    auto* ball = Ball("ball", {6, 3});
    // Moved by hand (as a tween does) under the falling ball: the ball must land on it there.
    for (int i = 0; i < 30; ++i) {
        platform->transform()->SetPosition({0.2f * static_cast<float>(i + 1), 0, 0});
        tw.Step();
    }
    EXPECT_NEAR(prb->position().x, 6.0f, 1e-5f);
    tw.StepSeconds(1.0);
    // Resting on the platform's top (0.25) with its radius 0.5; Box2D keeps a skin of about 1 cm.
    EXPECT_NEAR(ball->transform()->position().y, 0.75f, 0.03f);
    // A kinematic body given a velocity moves its transform.
    prb->SetVelocity({1, 0});
    tw.StepSeconds(1.0);
    EXPECT_NEAR(platform->transform()->position().x, 7.0f, 1e-3f);
    EXPECT_NEAR(prb->velocity().x, 1.0f, 1e-6f) << "gravity does not pull kinematic bodies";
}

TEST(Rigidbody2D, ForcesAndImpulsesChangeVelocityByMass) {
    testing_support::TestWorld tw;
    Physics2D::SetGravity({0, 0});
    auto* go = GameObject::Create("box");
    go->AddComponent<BoxCollider2D>()->SetSize({2, 1});  // 2 m² at 1 kg/m²
    auto* rb = AddBody(go);
    EXPECT_NEAR(rb->mass(), 2.0f, 1e-5f);
    rb->AddForce({1, 0}, ForceMode2D::Impulse);
    EXPECT_NEAR(rb->velocity().x, 0.5f, 1e-6f) << "an impulse changes velocity at once";
    // A force acts for one step: 4 N on 2 kg over 0.02 s adds 0.04 m/s.
    rb->AddForce({0, 4});
    tw.Step(2);  // the second frame runs the first fixed step
    EXPECT_NEAR(rb->velocity().y, 0.04f, 1e-5f);
    tw.Step();
    EXPECT_NEAR(rb->velocity().y, 0.04f, 1e-5f) << "forces are cleared after the step";
    // In the body's own axes: turned a quarter left, its x is the world's y.
    go->transform()->SetLocalEulerAngles({0, 0, 90});
    rb->SetVelocity({0, 0});
    rb->AddRelativeForce({2, 0}, ForceMode2D::Impulse);
    EXPECT_NEAR(rb->velocity().x, 0.0f, 1e-5f);
    EXPECT_NEAR(rb->velocity().y, 1.0f, 1e-5f);
    // Torque impulse over the inertia of a 2x1 box of 2 kg: m(w²+h²)/12 = 2·5/12.
    rb->AddTorque(1.0f, ForceMode2D::Impulse);
    EXPECT_NEAR(rb->inertia(), 2.0f * 5.0f / 12.0f, 1e-5f);
    EXPECT_NEAR(rb->angularVelocity(), 1.0f / (10.0f / 12.0f) * 57.29578f, 1e-2f);
}

TEST(Rigidbody2D, MassAndCentreOfMassFromCollidersOrSetByHand) {
    testing_support::TestWorld tw;
    auto* go = GameObject::Create("body");
    auto* rb = AddBody(go);
    auto* box = go->AddComponent<BoxCollider2D>();
    box->SetSize({1, 1});
    box->SetOffset({2, 0});
    box->SetDensity(3);
    EXPECT_NEAR(rb->mass(), 3.0f, 1e-5f);
    EXPECT_NEAR(rb->centerOfMass().x, 2.0f, 1e-5f) << "the centre follows the offset shape";
    // A collider on a child object belongs to the same body.
    auto* child = go->AddChild("child");
    child->transform()->SetLocalPosition({-2, 0, 0});
    child->AddComponent<BoxCollider2D>()->SetDensity(3);
    EXPECT_NEAR(rb->mass(), 6.0f, 1e-5f);
    EXPECT_NEAR(rb->centerOfMass().x, 0.0f, 1e-5f);
    EXPECT_EQ(child->GetComponent<Collider2D>()->attachedRigidbody(), rb);
    rb->SetMass(12);
    EXPECT_FALSE(rb->useAutoMass());
    EXPECT_NEAR(rb->mass(), 12.0f, 1e-5f);
    rb->SetCenterOfMass({0.5f, 0});
    EXPECT_NEAR(rb->worldCenterOfMass().x, 0.5f, 1e-5f);
    EXPECT_NEAR(rb->mass(), 12.0f, 1e-5f) << "moving the centre keeps the mass";
    // Without its body the colliders stand alone again.
    rb->SetEnabled(false);
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
}

TEST(Rigidbody2D, ComesToRestAndSleepsThenWakes) {
    testing_support::TestWorld tw;
    Block("ground", {0, -1}, {10, 1});
    auto* rb = Ball("ball", {0, 0.5f})->GetComponent<Rigidbody2D>();
    EXPECT_TRUE(tw.StepUntil([&] { return rb->IsSleeping(); }, 600)) << "asleep within 10 s on flat ground";
    rb->WakeUp();
    EXPECT_FALSE(rb->IsSleeping());
}
