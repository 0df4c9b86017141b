// Trigger and collision events: delivered after the step, once per entry and exit, to the right objects,
// and safe when callbacks destroy or create colliders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/ObservablePhysics2D.h"
#include "engine/physics/Physics2D.h"
#include "tests/engine/physics/PhysicsTestSupport.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace physics_test;
using Log = std::vector<std::string>;

namespace {
// A ball that flies along x at 5 m/s with no gravity, from x = -3.
Rigidbody2D* Flyer(const std::string& name, float y = 0) {
    auto* rb = Ball(name, {-3, y}, 0.25f)->GetComponent<Rigidbody2D>();
    rb->SetGravityScale(0);
    rb->SetVelocity({5, 0});
    return rb;
}
}  // namespace

TEST(ContactEvents, TriggerFiresOncePerEntryAndOncePerExit) {
    testing_support::TestWorld tw;
    auto* gate = Block("gate", {0, 0}, {1, 4}, true);
    auto* gateLog = gate->AddComponent<Recorder>();
    auto* rb = Flyer("ball");
    auto* ballLog = rb->gameObject()->AddComponent<Recorder>();
    int streamEnters = 0, streamExits = 0;
    auto d1 = OnTriggerEnter2DAsObservable(gateLog).Subscribe([&](Collider2D* c) {
        EXPECT_EQ(c->gameObject(), rb->gameObject());
        ++streamEnters;
    });
    auto d2 = OnTriggerExit2DAsObservable(gateLog).Subscribe([&] { ++streamExits; });

    tw.StepSeconds(1.0);  // through the gate and out: 5 m at 5 m/s
    EXPECT_EQ(gateLog->log, (Log{"trigger-enter ball", "trigger-exit ball"}));
    EXPECT_EQ(ballLog->log, (Log{"trigger-enter gate", "trigger-exit gate"}));
    EXPECT_GT(rb->position().x, 1.0f) << "a trigger does not stop anything";

    // Back to the start and through again: one more of each, nothing while it is inside.
    rb->SetPosition({-3, 0});
    tw.StepSeconds(0.5);
    EXPECT_EQ(gateLog->log.size(), 3u);
    tw.StepSeconds(0.5);
    EXPECT_EQ(gateLog->log, (Log{"trigger-enter ball", "trigger-exit ball", "trigger-enter ball", "trigger-exit ball"}));
    EXPECT_EQ(streamEnters, 2);
    EXPECT_EQ(streamExits, 2);
}

TEST(ContactEvents, CollisionEnterNamesTheOtherColliderForBothSides) {
    testing_support::TestWorld tw;
    auto* ground = Block("ground", {0, -0.5f}, {10, 1});
    auto* groundLog = ground->AddComponent<Recorder>();
    // The ball's collider sits on a child: the body's object hears about it too.
    auto* ball = GameObject::Create("ball");
    ball->transform()->SetPosition({0, 2, 0});
    auto* rb = AddBody(ball);
    auto* shape = ball->AddChild("shape");
    auto* circle = shape->AddComponent<CircleCollider2D>();
    auto* shapeLog = shape->AddComponent<Recorder>();
    auto* bodyLog = ball->AddComponent<Recorder>();

    ASSERT_TRUE(tw.StepUntil([&] { return !bodyLog->collisions.empty(); }, 120));
    EXPECT_EQ(shapeLog->log, (Log{"collision-enter ground"}));
    EXPECT_EQ(groundLog->log, (Log{"collision-enter shape"}));
    const Collision2D& c = bodyLog->collisions[0];
    EXPECT_EQ(c.collider, ground->GetComponent<Collider2D>());
    EXPECT_EQ(c.otherCollider, circle);
    EXPECT_EQ(c.otherRigidbody, rb);
    EXPECT_EQ(c.rigidbody, nullptr);
    EXPECT_EQ(c.gameObject, ground);
    ASSERT_GE(c.contactCount, 1);
    // The normal points from the ground up into the ball; the ground comes up at the falling ball.
    EXPECT_GT(c.GetContact(0).normal.y, 0.99f);
    EXPECT_GT(c.relativeVelocity.y, 4.0f);  // about 5.5 m/s after 1.5 m of fall
    const Collision2D& g = groundLog->collisions[0];
    EXPECT_EQ(g.collider, circle);
    EXPECT_EQ(g.gameObject, ball) << "the other side's body object";
    EXPECT_LT(g.GetContact(0).normal.y, -0.99f);
}

TEST(ContactEvents, BallRollingAlongAnEdgeChainEntersOnce) {
    testing_support::TestWorld tw;
    auto* ground = GameObject::Create("ground");
    std::vector<Vector2> pts;
    for (int i = 0; i <= 80; ++i) pts.push_back({-10.0f + 0.25f * static_cast<float>(i), 0});  // left to right
    auto* edge = ground->AddComponent<EdgeCollider2D>();
    edge->SetPoints(pts);
    auto* groundLog = ground->AddComponent<Recorder>();
    auto* rb = Ball("ball", {-8, 0.6f});
    rb->GetComponent<Rigidbody2D>()->SetVelocity({4, 0});
    tw.StepSeconds(2.0);
    EXPECT_GT(rb->transform()->position().x, -4.0f) << "it rolled across many segments";
    EXPECT_NEAR(rb->transform()->position().y, 0.5f, 0.03f) << "on top of ground drawn left to right";
    EXPECT_EQ(groundLog->log, (Log{"collision-enter ball"}));
}

TEST(ContactEvents, IgnoredPairsAndLayersPassThrough) {
    enum class Ignore { None, Pair, Layer, LayerSetAfterwards };
    for (Ignore mode : {Ignore::None, Ignore::Pair, Ignore::Layer, Ignore::LayerSetAfterwards}) {
        testing_support::TestWorld tw;
        auto* ground = Block("ground", {0, -0.5f}, {10, 1});
        auto* log = ground->AddComponent<Recorder>();
        auto* ball = Ball("ball", {0, 1});
        if (mode == Ignore::Pair)
            Physics2D::IgnoreCollision(ball->GetComponent<Collider2D>(), ground->GetComponent<Collider2D>());
        if (mode == Ignore::Layer || mode == Ignore::LayerSetAfterwards) {
            Physics2D::IgnoreLayerCollision(8, 9);
            EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(9, 8));
            ground->SetLayer(8);
        }
        if (mode == Ignore::Layer) ball->SetLayer(9);
        tw.StepSeconds(1.0);
        if (mode == Ignore::LayerSetAfterwards) {
            EXPECT_GT(ball->transform()->position().y, 0.4f) << "landed while on layer 0";
            ball->SetLayer(9);
            tw.StepSeconds(1.0);
        }
        const bool through = mode != Ignore::None;
        EXPECT_EQ(ball->transform()->position().y < -2.0f, through) << static_cast<int>(mode);
        const Log expected = mode == Ignore::None                 ? Log{"collision-enter ball"}
                             : mode == Ignore::LayerSetAfterwards ? Log{"collision-enter ball", "collision-exit ball"}
                                                                  : Log{};
        EXPECT_EQ(log->log, expected) << static_cast<int>(mode);
    }
}

TEST(ContactEvents, TriggerDestroyedInsideItsOwnCallbackIsSafe) {
    // Two balls reach the gate in the same step; the gate destroys itself when it hears of the first. The
    // exits that its destruction causes are skipped, and nothing reads freed memory (run under ASan).
    for (bool immediate : {true, false}) {
        testing_support::TestWorld tw;
        auto* gate = Block("gate", {0, 0}, {1, 4}, true);
        auto* gateLog = gate->AddComponent<Recorder>();
        Ref<GameObject> gateRef = gate;
        int gateHeard = 0;
        gateLog->hook = [gate, immediate, &gateHeard](const std::string&) {
            ++gateHeard;
            if (immediate)
                DestroyImmediate(gate);
            else
                Destroy(gate);
        };
        auto* a = Flyer("a", 1)->gameObject()->AddComponent<Recorder>();
        auto* b = Flyer("b", -1)->gameObject()->AddComponent<Recorder>();
        tw.StepSeconds(1.0);
        EXPECT_FALSE(gateRef) << immediate;
        if (immediate) {
            // Gone inside its first callback: it heard nothing more, and a ball heard of it at most before that.
            EXPECT_EQ(gateHeard, 1);
            EXPECT_LE(a->log.size() + b->log.size(), 1u);
        } else {
            // Deferred to the end of the frame: every event of that step is still delivered.
            EXPECT_EQ(gateHeard, 2);
            EXPECT_EQ(a->log, (Log{"trigger-enter gate"}));
            EXPECT_EQ(b->log, (Log{"trigger-enter gate"}));
        }
        for (auto* r : {a, b})
            for (const auto& line : r->log) EXPECT_EQ(line, "trigger-enter gate") << "no exit from a destroyed gate";
    }
}

TEST(ContactEvents, CollidersAddedAndDestroyedInsideACollisionCallback) {
    testing_support::TestWorld tw;
    auto* ground = Block("ground", {0, -0.5f}, {10, 1});
    auto* ball = Ball("ball", {0, 1});
    auto* rb = ball->GetComponent<Rigidbody2D>();
    auto* log = ball->AddComponent<Recorder>();
    const float massBefore = rb->mass();
    CircleCollider2D* added = nullptr;
    log->hook = [&](const std::string& kind) {
        if (kind != "collision-enter") return;
        DestroyImmediate(ground->GetComponent<Collider2D>());  // the floor goes away under the ball
        added = ball->AddComponent<CircleCollider2D>();
        added->SetRadius(1);
        added->SetOffset({0, 1});
    };
    tw.StepSeconds(2.0);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(log->log, (Log{"collision-enter ground"})) << "the exit of a destroyed collider is skipped";
    EXPECT_LT(ball->transform()->position().y, -5.0f) << "fell through where the floor was";
    EXPECT_EQ(added->attachedRigidbody(), rb);
    EXPECT_NEAR(rb->mass(), massBefore + 3.14159265f, 1e-4f) << "the new circle of radius 1 adds its area";
}

TEST(ContactEvents, DisablingAColliderEndsItsContactsForTheOtherSide) {
    testing_support::TestWorld tw;
    auto* ground = Block("ground", {0, -0.5f}, {10, 1});
    auto* groundLog = ground->AddComponent<Recorder>();
    auto* ball = Ball("ball", {0, 0.5f});
    tw.StepSeconds(0.2);
    ball->GetComponent<Collider2D>()->SetEnabled(false);
    tw.StepSeconds(0.2);
    EXPECT_EQ(groundLog->log, (Log{"collision-enter ball", "collision-exit ball"}));
    EXPECT_LT(ball->transform()->position().y, 0.4f) << "without its collider the ball falls";
}
