// A tween on an object runs in that object's world, whichever world is current when it is made.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenService.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

TEST(TweenWorld, ATweenOnAnObjectRunsInTheObjectsWorld) {
    TestWorld a;
    Transform* t = GameObject::Create("InA")->transform();
    TestWorld b;  // current from here on
    (void)DOMoveX(t, 10.0f, 1.0f).SetEase(Ease::Linear);
    ASSERT_NE(a.world->FindService<TweenService>(), nullptr);
    EXPECT_EQ(a.world->FindService<TweenService>()->ActiveCount(), 1);
    EXPECT_EQ(b.world->FindService<TweenService>(), nullptr);  // b never needed tweens
    b.Step(30);
    EXPECT_FLOAT_EQ(t->localPosition().x, 0.0f);
    a.Step(30);  // half of a 1 s linear move in 1/60 s frames
    EXPECT_NEAR(t->localPosition().x, 5.0f, 1e-4f);  // float sum of 30 frame deltas
    a.Step(30);
    EXPECT_FLOAT_EQ(t->localPosition().x, 10.0f);  // end values are exact
    EXPECT_EQ(a.world->FindService<TweenService>()->ActiveCount(), 0);
}
