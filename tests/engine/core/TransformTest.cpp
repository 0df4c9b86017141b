/*
 * These tests check how local and world values of transforms relate through a parent, and how
 * reparenting, sibling order and active state follow the hierarchy. They set one side, such as a
 * local position, and read the other, comparing vectors within a small tolerance because rotations
 * are not exact in floating point.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Transform, WorldValuesThroughParentChain) {
    testing_support::TestWorld tw;
    auto* p = GameObject::Create("P");
    p->transform()->SetLocalPosition({10, 0, 0});
    p->transform()->SetLocalEulerAngles({0, 0, 90});
    p->transform()->SetLocalScale({2, 2, 1});
    auto* c = p->AddChild("C");
    c->transform()->SetLocalPosition({1, 0, 0});
    // Scale comes first, then rotation, then the parent's position: (1, 0, 0) becomes (2, 0, 0),
    // then (0, 2, 0), then (10, 2, 0).
    ExpectNear(c->transform()->position(), {10, 2, 0});
    EXPECT_NEAR(c->transform()->eulerAngles().z, 90.0f, 1e-3f);
    ExpectNear(c->transform()->lossyScale(), {2, 2, 1});
    c->transform()->SetPosition({10, 4, 0});
    // The same steps undone: (10, 4, 0) less the parent's position is (0, 4, 0), turned back it is
    // (4, 0, 0), and halved it is (2, 0, 0).
    ExpectNear(c->transform()->localPosition(), {2, 0, 0});
    // Translate moves along the object's own axes: local +x of the child points along world +y.
    c->transform()->Translate({1, 0, 0});
    // The move is one world unit, from y = 4 to y = 5, so the parent's scale of 2 does not stretch
    // it.
    ExpectNear(c->transform()->position(), {10, 5, 0});
    ExpectNear(c->transform()->InverseTransformPoint(c->transform()->TransformPoint({3, 4, 0})), {3, 4, 0});
}

TEST(Transform, SetParentKeepsOrResetsWorldPosition) {
    testing_support::TestWorld tw;
    auto* a = GameObject::Create("A");
    a->transform()->SetPosition({5, 5, 0});
    auto* b = GameObject::Create("B");
    b->transform()->SetPosition({1, 1, 0});
    b->transform()->SetParent(a->transform(), true);
    ExpectNear(b->transform()->position(), {1, 1, 0});
    // Keeping the world position means a new local one: (1, 1, 0) - (5, 5, 0) = (-4, -4, 0).
    ExpectNear(b->transform()->localPosition(), {-4, -4, 0});
    auto* c = GameObject::Create("C");
    c->transform()->SetPosition({1, 1, 0});
    c->transform()->SetParent(a->transform(), false);
    // With false the local (1, 1, 0) is kept, so the world position shifts by the parent's (5, 5,
    // 0).
    ExpectNear(c->transform()->position(), {6, 6, 0});
    // Back to the root keeps the world position too.
    c->transform()->SetParent(nullptr);
    ExpectNear(c->transform()->position(), {6, 6, 0});
    // B is already a child of A, so this would close a loop in the hierarchy.
    EXPECT_THROW(a->transform()->SetParent(b->transform()), std::logic_error);
}

TEST(Transform, SiblingOrderAndFind) {
    testing_support::TestWorld tw;
    auto* p = GameObject::Create("P");
    auto* a = p->AddChild("a");
    auto* b = p->AddChild("b");
    auto* c = p->AddChild("c");
    EXPECT_EQ(c->transform()->GetSiblingIndex(), 2);
    // The others move along: a, b, c becomes c, a, b. Sending a to the end then gives c, b, a.
    c->transform()->SetSiblingIndex(0);
    EXPECT_EQ(p->transform()->GetChild(0), c->transform());
    EXPECT_EQ(p->transform()->GetChild(1), a->transform());
    a->transform()->SetAsLastSibling();
    EXPECT_EQ(p->transform()->GetChild(2), a->transform());
    EXPECT_EQ(b->transform()->GetSiblingIndex(), 1);
    b->AddChild("deep");
    // Find takes a path of names separated by slashes, relative to this transform, and returns
    // null when a part is missing.
    EXPECT_NE(p->transform()->Find("b/deep"), nullptr);
    EXPECT_EQ(p->transform()->Find("b/none"), nullptr);
}

TEST(Transform, ActiveInHierarchyFollowsReparenting) {
    testing_support::TestWorld tw;
    auto* off = GameObject::Create("Off");
    off->SetActive(false);
    auto* obj = GameObject::Create("Obj");
    obj->transform()->SetParent(off->transform());
    EXPECT_FALSE(obj->activeInHierarchy());
    obj->transform()->SetParent(nullptr);
    // The object's own flag was never changed, so leaving the inactive parent is enough to make it
    // active again.
    EXPECT_TRUE(obj->activeInHierarchy());
}

TEST(Quaternion, EulerRoundTripAndDeltaAngle) {
    struct Case {
        Vector3 euler;
    };
    for (Case c : {Case{{0, 0, 45}}, Case{{0, 0, 270}}, Case{{30, 0, 0}}, Case{{10, 20, 30}}}) {
        Vector3 back = Quaternion::Euler(c.euler).eulerAngles();
        // Different Euler angles can describe the same rotation, so the test compares what the
        // rotations do to a vector, not the angles.
        ExpectNear(Quaternion::Euler(back) * Vector3{1, 2, 3}, Quaternion::Euler(c.euler) * Vector3{1, 2, 3});
    }
    // The result is the shortest signed turn: 10 - 350 = -340, and a full turn more gives 20. The
    // reverse gives -20.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20);
}
