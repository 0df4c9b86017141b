// The level blocks' behaviours under the real physics and the manual clock: boosters, figures, drifting
// decoration, the height-following sprite, pushable obstacles and pick-ups.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "BlockTestSupport.h"
#include "Booster.h"
#include "CollisionAnimation.h"
#include "IdleTapAnimation.h"
#include "NonInteractable.h"
#include "Scripts/Interactable.h"
#include "Scripts/Play/Collectable.h"
#include "ShaderTest.h"
#include "TapAnimation.h"
#include "engine/anim/AnimationState.h"
#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonAtlas.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/Light2D.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace block_test;
using testing_support::TestWorld;

namespace {

// The Jungle figure: "idle" (2.4 s, looped in the blocks) and "tap" (1 s).
SkeletonAnimation* MakeFigure(Vector2 at) {
    auto* go = GameObject::Create("Figure");
    go->transform()->SetPosition({at.x, at.y, 0});
    auto* figure = go->AddComponent<SkeletonAnimation>();
    figure->SetStartingAnimation("idle", true);
    figure->SetSkeletonDataAsset(SkeletonDataAsset::LoadFigure("figure_Jungle"));
    return figure;
}

std::string Track0(SkeletonAnimation* figure) {
    auto entry = figure->animationState()->GetCurrent(0);
    return entry ? entry->animationName() + (entry->loop() ? " loop" : " once") : "none";
}

}  // namespace

// Total momentum along x of body and wheel: the joint between them moves momentum from one to the other
// but adds none, so only the booster's impulse changes it. 0.05 N·s is float rounding over a few hundred steps.
constexpr float kMomentumTolerance = 0.05f;

TEST(Booster, OnlyTheCarBodyIsKickedAndOnlyOncePerEntry) {
    struct Case {
        bool withController;
        float kick;
    };
    for (const Case& c : {Case{true, Booster::kImpulse.x}, Case{false, 0.0f}}) {
        SCOPED_TRACE(c.withController ? "car" : "body without the car's controller");
        TestWorld tw;
        Physics2D::SetGravity({0, 0});
        MakeTrigger("Booster", {5, 0}, {2.84f, 1.0f})->AddComponent<Booster>();
        StandInCar car = MakeCar({0, 0}, c.withController);
        car.SetVelocity({2, 0});
        tw.Step();
        const float before = Momentum(car);
        // The body and the wheel both cross the trigger; only the body's entry may count.
        ASSERT_TRUE(tw.StepUntil([&] { return car.root->transform()->position().x > 8; }, 600));
        tw.Step(30);
        EXPECT_NEAR(Momentum(car) - before, c.kick, kMomentumTolerance);
    }
}

TEST(Booster, EachNewEntryKicksAgain) {
    TestWorld tw;
    Physics2D::SetGravity({0, 0});
    MakeTrigger("Booster", {5, 0}, {2.84f, 1.0f})->AddComponent<Booster>();
    StandInCar car = MakeCar({0, 0});
    for (int entry = 0; entry < 2; ++entry) {
        SCOPED_TRACE(entry);
        car.root->transform()->SetPosition({0, 0, 0});
        car.wheel->transform()->SetPosition({-0.7f, -0.6f, 0});
        car.SetVelocity({2, 0});
        tw.Step();
        const float before = Momentum(car);
        ASSERT_TRUE(tw.StepUntil([&] { return car.root->transform()->position().x > 8; }, 600));
        EXPECT_NEAR(Momentum(car) - before, Booster::kImpulse.x, kMomentumTolerance);
    }
}

TEST(CollisionAnimation, PlaysOnceForTheCarAndNeverWhenMarkedPlayed) {
    struct Case {
        const char* name;
        bool presetPlayed;
        bool car;  // the car drives through, or a loose ball
        const char* expected;
    };
    for (const Case& c : {Case{"car", false, true, "tap once"}, Case{"marked played", true, true, "idle loop"},
                          Case{"ball", false, false, "idle loop"}}) {
        SCOPED_TRACE(c.name);
        TestWorld tw;
        Physics2D::SetGravity({0, 0});
        SkeletonAnimation* figure = MakeFigure({5, 3});
        auto* reaction = MakeTrigger("FigureTrigger", {5, 0}, {1, 1})->AddComponent<CollisionAnimation>();
        reaction->skeletonAnimation = figure;
        reaction->animationName = "tap";
        reaction->isAnimationPlayed = c.presetPlayed;
        Transform* mover = nullptr;
        if (c.car) {
            StandInCar car = MakeCar({0, 0});
            car.SetVelocity({4, 0});
            mover = car.root->transform();
        } else {
            Rigidbody2D* ball = MakeBall("Ball", {0, 0});
            ball->SetVelocity({4, 0});
            mover = ball->transform();
        }
        ASSERT_TRUE(tw.StepUntil([&] { return mover->position().x > 3.6f; }, 600));
        tw.Step(3);
        EXPECT_EQ(Track0(figure), c.expected);
        const auto entry = figure->animationState()->GetCurrent(0);
        EXPECT_EQ(reaction->isAnimationPlayed, c.presetPlayed || c.car);
        // Driving on through the trigger and coming back in starts nothing new.
        ASSERT_TRUE(tw.StepUntil([&] { return mover->position().x > 8; }, 600));
        mover->SetPosition({3, 0, 0});
        tw.Step(30);
        EXPECT_EQ(figure->animationState()->GetCurrent(0), entry);
    }
}

TEST(TapAnimation, EveryTapPlaysTheTapThenGoesBackToIdle) {
    TestWorld tw;
    SkeletonAnimation* figure = MakeFigure({0, 0});
    auto* tap = figure->gameObject()->AddComponent<TapAnimation>();
    tap->skeletonAnimation = figure;
    tap->idleAnimationName = "idle";
    tap->tapAnimationName = "tap";
    tw.Step();
    PointerEventData e;
    tap->OnPointerDown(e);
    EXPECT_EQ(Track0(figure), "tap once");
    auto entry = figure->animationState()->GetCurrent(0);
    ASSERT_TRUE(entry->next());
    EXPECT_EQ(entry->next()->animationName(), "idle");
    EXPECT_TRUE(entry->next()->loop());
    EXPECT_FLOAT_EQ(entry->next()->delay(), entry->animationEnd());
    tw.StepSeconds(0.5);
    tap->OnPointerDown(e);  // a tap half-way starts the tap again from its beginning
    EXPECT_NE(figure->animationState()->GetCurrent(0), entry);
    EXPECT_FLOAT_EQ(figure->animationState()->GetCurrent(0)->trackTime(), 0.0f);
    tw.StepSeconds(0.9);
    EXPECT_EQ(Track0(figure), "tap once");  // 0.9 s of the 1 s tap
    tw.StepSeconds(0.2);
    EXPECT_EQ(Track0(figure), "idle loop");
}

namespace {
// "tap" looped stands in for a walk (the place figures walk on the spot).
IdleTapAnimation* MakeWalker(SkeletonAnimation* figure) {
    auto* walker = figure->gameObject()->AddComponent<IdleTapAnimation>();
    walker->skeletonAnimation = figure;
    walker->idleAnimationName = "idle";
    walker->tapAnimationName = "tap";
    walker->walkAnimationName = "tap";
    return walker;
}
}  // namespace

// Positions follow a linear tween in float steps of 1/60 s; 1e-3 m is well under one frame's 0.01 m of walk.
constexpr float kWalkTolerance = 1e-3f;

TEST(IdleTapAnimation, WalksFiveTimesRestingBetweenAndTapsOnlyWhileResting) {
    TestWorld tw;
    SkeletonAnimation* figure = MakeFigure({0, 0});
    IdleTapAnimation* walker = MakeWalker(figure);
    Transform* t = figure->transform();
    PointerEventData e;
    tw.StepSeconds(2.5);
    EXPECT_FALSE(walker->isStopped());
    EXPECT_EQ(Track0(figure), "tap loop");
    EXPECT_NEAR(t->position().x, 1.5f, 0.02f);  // half-way, give or take the frame the walk began in
    walker->OnPointerDown(e);                   // walking: nothing happens
    EXPECT_EQ(Track0(figure), "tap loop");
    tw.StepSeconds(5.0);  // 7.5 s: resting after the first walk
    EXPECT_TRUE(walker->isStopped());
    EXPECT_EQ(Track0(figure), "idle loop");
    EXPECT_NEAR(t->position().x, 3.0f, kWalkTolerance);
    walker->OnPointerDown(e);
    EXPECT_EQ(Track0(figure), "tap once");
    tw.StepSeconds(1.2);
    EXPECT_EQ(Track0(figure), "idle loop");
    tw.StepSeconds(60.0);  // long after the fifth rest: five walks, then it stays
    EXPECT_TRUE(walker->isStopped());
    EXPECT_NEAR(t->position().x, 15.0f, kWalkTolerance);
    EXPECT_FALSE(walker->sequence().IsActive());
}

TEST(IdleTapAnimation, DestroyingItStopsTheCycleWithoutCompletingIt) {
    TestWorld tw;
    SkeletonAnimation* figure = MakeFigure({0, 0});
    IdleTapAnimation* walker = MakeWalker(figure);
    tw.StepSeconds(7.5);  // resting after the first walk
    ASSERT_NEAR(figure->transform()->position().x, 3.0f, kWalkTolerance);
    Sequence cycle = walker->sequence();
    ASSERT_TRUE(cycle.IsActive());
    Destroy(walker);
    tw.Step();
    EXPECT_FALSE(cycle.IsActive());
    tw.StepSeconds(20.0);
    EXPECT_NEAR(figure->transform()->position().x, 3.0f, kWalkTolerance);  // no more walks, no jump to the end
}

TEST(NonInteractable, DriftsAlongItsOwnXAxisByAFixedStepPerFrame) {
    for (double frame : {1.0 / 60.0, 1.0 / 30.0}) {
        SCOPED_TRACE(frame);
        TestWorld tw(frame);
        auto* cloud = GameObject::Create("Cloud");
        cloud->transform()->SetPosition({1, 2, 0});
        cloud->transform()->SetLocalEulerAngles({0, 0, 90});  // its own x axis points up
        cloud->AddComponent<NonInteractable>()->speed = 0.1f;
        tw.Step(10);
        // 1e-4: ten float additions of 0.1 through a 90° rotation.
        EXPECT_NEAR(cloud->transform()->position().x, 1.0f, 1e-4f);
        EXPECT_NEAR(cloud->transform()->position().y, 3.0f, 1e-4f);
    }
}

TEST(ShaderTest, HeightFollowsTheParentsWorldY) {
    struct Case {
        float parentY, offset, height;
    };
    for (const Case& c : {Case{100, 0, 2}, Case{-25, 0.5f, 0}, Case{10, 1, 1.2f}}) {
        SCOPED_TRACE(c.parentY);
        TestWorld tw;
        auto* parent = GameObject::Create("Hill");
        parent->transform()->SetPosition({0, c.parentY, 0});
        auto* sprite = parent->AddChild("Snowcap");
        sprite->transform()->SetLocalPosition({0, 7, 0});  // its own height does not count
        auto* renderer = sprite->AddComponent<SpriteRenderer>();
        sprite->AddComponent<ShaderTest>()->offset = c.offset;
        tw.Step();
        EXPECT_NEAR(renderer->material()->GetFloat("_Height"), c.height, 1e-5f);  // float division
        EXPECT_NE(renderer->material(), SpriteRenderer().sharedMaterial());
    }
}

TEST(ShaderTest, ChangeDayTimeFadesBetweenDayAndNight) {
    TestWorld tw;
    auto* car = GameObject::Create("Car");
    auto* headlight = car->AddComponent<Light2D>();
    headlight->SetIntensity(0);
    auto* sky = GameObject::Create("Sky");
    sky->AddComponent<SpriteRenderer>();
    auto* skyLight = sky->AddComponent<Light2D>();
    auto* shader = sky->AddComponent<ShaderTest>();
    shader->carLights = {headlight};
    tw.Step();
    shader->ChangeDayTime();
    EXPECT_FALSE(shader->day);
    tw.StepSeconds(0.25);
    EXPECT_GT(headlight->intensity(), 0.0f);
    EXPECT_LT(headlight->intensity(), 1.0f);
    tw.StepSeconds(0.3);
    EXPECT_FLOAT_EQ(headlight->intensity(), 1.0f);
    EXPECT_GT(skyLight->color().r, ShaderTest::kNight.r);  // the sky light takes a whole second
    tw.StepSeconds(0.5);
    EXPECT_FLOAT_EQ(skyLight->color().r, ShaderTest::kNight.r);
    EXPECT_FLOAT_EQ(skyLight->color().b, ShaderTest::kNight.b);
    shader->ChangeDayTime();
    EXPECT_TRUE(shader->day);
    tw.StepSeconds(1.1);
    EXPECT_FLOAT_EQ(headlight->intensity(), 0.0f);
    EXPECT_FLOAT_EQ(skyLight->color().r, 1.0f);
}

namespace {
struct Obstacle {
    GameObject* go;
    Interactable* behaviour;
    Rigidbody2D* body;
    CircleCollider2D* collider;
    SpriteRenderer* sprite;
    AudioSource* sound;
};
Obstacle MakeObstacle(Vector2 at) {
    Obstacle o{};
    o.go = GameObject::Create("Coconut");
    o.go->transform()->SetPosition({at.x, at.y, 0});
    o.body = o.go->AddComponent<Rigidbody2D>();
    o.body->SetMass(1.0f);
    o.collider = o.go->AddComponent<CircleCollider2D>();
    o.collider->SetRadius(0.5f);
    o.sprite = o.go->AddComponent<SpriteRenderer>();
    o.sound = o.go->AddComponent<AudioSource>();
    o.sound->SetClip(Tone("bump", 2.0f));
    o.behaviour = o.go->AddComponent<Interactable>();
    return o;
}
}  // namespace

TEST(Interactable, TheBodyWakesAfterItsDelay) {
    TestWorld tw;
    Physics2D::SetGravity({0, 0});
    Obstacle o = MakeObstacle({0, 0});
    tw.Step();
    o.body->Sleep();
    tw.StepSeconds(1.9);
    EXPECT_TRUE(o.body->IsSleeping());
    tw.StepSeconds(0.2);
    EXPECT_FALSE(o.body->IsSleeping());
}

TEST(Interactable, TheCarPushesItThenPassesThroughAfterTheDelay) {
    TestWorld tw;
    AudioSystem::DriveFromWorld(*tw.world);
    Physics2D::SetGravity({0, 0});
    Obstacle o = MakeObstacle({4, 0});
    StandInCar car = MakeCar({0, 0});
    car.SetVelocity({3, 0});
    ASSERT_TRUE(tw.StepUntil([&] { return o.sound->isPlaying(); }, 120));
    EXPECT_GT(o.body->velocity().x, 0.5f);  // pushed along by the car
    EXPECT_FALSE(Physics2D::GetIgnoreCollision(o.collider, car.bodyCollider));
    tw.StepSeconds(2.9);
    EXPECT_FALSE(Physics2D::GetIgnoreCollision(o.collider, car.bodyCollider));
    ASSERT_NE(o.go->GetComponent<Interactable>(), nullptr);
    tw.StepSeconds(0.2);
    EXPECT_TRUE(Physics2D::GetIgnoreCollision(o.collider, car.bodyCollider));
    EXPECT_TRUE(Physics2D::GetIgnoreCollision(o.collider, car.wheelCollider));
    EXPECT_FLOAT_EQ(o.sprite->color().a, 0.8f);
    EXPECT_EQ(o.go->GetComponent<Interactable>(), nullptr);
    // Let through: with the obstacle held still, the car drives past it.
    o.body->SetVelocity({0, 0});
    o.body->SetBodyType(RigidbodyType2D::Kinematic);
    car.SetVelocity({3, 0});
    const float obstacleX = o.go->transform()->position().x;
    ASSERT_TRUE(tw.StepUntil([&] { return car.root->transform()->position().x > obstacleX + 2; }, 300));
}

TEST(Interactable, ABallWithoutAWheelJointIsJustABump) {
    TestWorld tw;
    AudioSystem::DriveFromWorld(*tw.world);
    Physics2D::SetGravity({0, 0});
    Obstacle o = MakeObstacle({4, 0});
    Rigidbody2D* ball = MakeBall("Ball", {0, 0});
    ball->SetVelocity({3, 0});
    ASSERT_TRUE(tw.StepUntil([&] { return o.body->velocity().x > 0.5f; }, 120));  // they did touch
    tw.StepSeconds(4.0);
    EXPECT_FALSE(o.sound->isPlaying());
    EXPECT_NE(o.go->GetComponent<Interactable>(), nullptr);
    EXPECT_FLOAT_EQ(o.sprite->color().a, 1.0f);
}

TEST(Interactable, TwoBumpsStartTwoRoutinesAndTheFirstEndsBoth) {
    TestWorld tw;
    AudioSystem::DriveFromWorld(*tw.world);
    Physics2D::SetGravity({0, 0});
    Obstacle o = MakeObstacle({40, 0});  // far away: the bumps are handed to it directly
    StandInCar car = MakeCar({0, 0});
    tw.Step();
    Collision2D bump;
    bump.collider = car.bodyCollider;
    bump.otherCollider = o.collider;
    bump.rigidbody = car.body;
    bump.otherRigidbody = o.body;
    bump.gameObject = car.root;
    o.behaviour->OnCollisionEnter2D(bump);
    tw.StepSeconds(1.0);
    o.behaviour->OnCollisionEnter2D(bump);
    tw.StepSeconds(2.1);  // 3.1 s after the first bump
    EXPECT_TRUE(Physics2D::GetIgnoreCollision(o.collider, car.bodyCollider));
    EXPECT_FLOAT_EQ(o.sprite->color().a, 0.8f);
    EXPECT_EQ(o.go->GetComponent<Interactable>(), nullptr);
    tw.StepSeconds(2.0);  // past the second routine's time: it ended with the component
    EXPECT_FLOAT_EQ(o.sprite->color().a, 0.8f);
}

namespace {
// A pick-up as the blocks build it: the animator on its own object (its collect clip's events reach the
// Collectable there), a sparkle below it, its sound. The collect clip sparkles at 0.1 s and ends the
// pick-up at 0.5 s.
struct PickUp {
    Ref<GameObject> go;
    Animator* animator;
    AudioSource* sound;
    ParticleSystem* sparkle;
    Collectable* collectable;
};
PickUp MakePickUp(Vector2 at) {
    PickUp p{};
    auto* go = GameObject::Create("Emerald");
    p.go = go;
    go->transform()->SetPosition({at.x, at.y, 0});
    auto* trigger = go->AddComponent<CircleCollider2D>();
    trigger->SetRadius(0.55f);
    trigger->SetIsTrigger(true);
    p.sound = go->AddComponent<AudioSource>();
    p.sound->SetClip(Tone("pickup", 2.0f));
    AnimationClip::LoadError error;
    auto idle = AnimationClip::FromJson(R"({ "name": "idle", "length": 1, "loop": true, "curves": [
        { "path": "", "property": "localScale.x", "keys": [ { "time": 0, "value": 1 }, { "time": 1, "value": 1 } ] } ] })",
                                        &error);
    auto collect = AnimationClip::FromJson(R"({ "name": "collect", "length": 0.5, "loop": false, "curves": [
        { "path": "", "property": "localScale.x", "keys": [ { "time": 0, "value": 1 }, { "time": 0.5, "value": 1.5 } ] } ],
        "events": [ { "time": 0.1, "function": "PlayParticleEventHandler" },
                    { "time": 0.5, "function": "DestroyEventHandler" } ] })",
                                           &error);
    EXPECT_TRUE(idle && collect) << error.message;
    AnimatorController::LoadError cerror;
    auto controller = AnimatorController::FromJson(R"({
        "parameters": [ { "name": "isCollected", "type": "trigger" } ],
        "defaultState": "Idle",
        "states": [ { "name": "Idle", "clip": "idle" }, { "name": "Collect", "clip": "collect" } ],
        "transitions": [ { "from": "Idle", "to": "Collect", "conditions": [ { "parameter": "isCollected", "mode": "if" } ] } ] })",
                                                   {idle, collect}, &cerror);
    EXPECT_TRUE(controller) << cerror.message;
    p.animator = go->AddComponent<Animator>();
    p.animator->SetController(controller);
    p.sparkle = go->AddChild("Sparkle")->AddComponent<ParticleSystem>();
    p.sparkle->Stop(ParticleSystemStopBehavior::StopEmittingAndClear);
    p.collectable = go->AddComponent<Collectable>();
    return p;
}
}  // namespace

TEST(Collectable, TheCarCollectsItSparklesAndIsGone) {
    TestWorld tw;
    AudioSystem::DriveFromWorld(*tw.world);
    Physics2D::SetGravity({0, 0});
    PickUp p = MakePickUp({3, 0});
    StandInCar car = MakeCar({0, 0});
    car.SetVelocity({3, 0});
    ASSERT_TRUE(tw.StepUntil([&] { return p.sound->isPlaying(); }, 120));
    tw.Step();
    EXPECT_TRUE(p.animator->IsInState("Collect"));
    EXPECT_FALSE(p.sparkle->isPlaying());
    tw.StepSeconds(0.2);
    EXPECT_TRUE(p.sparkle->isPlaying());
    EXPECT_TRUE(tw.StepUntil([&] { return !p.go; }, 30));  // the clip's last frame ends it
}

TEST(Collectable, ABallPassesThroughWithoutCollectingIt) {
    TestWorld tw;
    AudioSystem::DriveFromWorld(*tw.world);
    Physics2D::SetGravity({0, 0});
    PickUp p = MakePickUp({3, 0});
    Rigidbody2D* ball = MakeBall("Ball", {0, 0});
    ball->SetVelocity({3, 0});
    ASSERT_TRUE(tw.StepUntil([&] { return ball->transform()->position().x > 5; }, 120));
    tw.StepSeconds(1.0);
    ASSERT_TRUE(p.go);
    EXPECT_TRUE(p.animator->IsInState("Idle"));
    EXPECT_FALSE(p.sound->isPlaying());
}

TEST(Collectable, EnteredTwiceBeforeItEndsItCollectsTwice) {
    TestWorld tw;
    AudioSystem::DriveFromWorld(*tw.world);
    Physics2D::SetGravity({0, 0});
    PickUp p = MakePickUp({40, 0});  // far away: the entries are handed to it directly
    StandInCar car = MakeCar({0, 0});
    tw.Step();
    p.collectable->OnTriggerEnter2D(car.bodyCollider);
    tw.Step();
    EXPECT_TRUE(p.animator->IsInState("Collect"));
    tw.StepSeconds(0.3);
    const float soundBefore = p.sound->time();
    p.collectable->OnTriggerEnter2D(car.wheelCollider);  // a wheel's entry does nothing
    tw.Step();
    EXPECT_GT(p.animator->stateTime(), 0.3f);
    // The first trigger was used up by the move to "Collect"; the second is set again (no transition
    // leaves "Collect", so it stays set) and the sound starts again.
    EXPECT_FALSE(p.animator->GetBool(Collectable::IsCollected));
    p.collectable->OnTriggerEnter2D(car.bodyCollider);
    EXPECT_TRUE(p.animator->GetBool(Collectable::IsCollected));
    tw.Step();
    EXPECT_LT(p.sound->time(), soundBefore);
    EXPECT_GT(p.animator->stateTime(), 0.3f);  // the collect clip plays on to its end
    EXPECT_TRUE(tw.StepUntil([&] { return !p.go; }, 30));
}
