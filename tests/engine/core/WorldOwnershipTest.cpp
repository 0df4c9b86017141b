// An object belongs to the world it was made in: its life cycle, its destruction and its world's services
// follow that world even while another world is current, and a world's end ends its services.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

class Ticker : public Behaviour {
public:
    void Start() override { ++starts; }
    void Update() override { ++updates; }
    int starts = 0, updates = 0;
};

// Counts its instances, to see which world built one and when it went.
struct Counter final : WorldService {
    explicit Counter(World& w) : world(&w) { ++alive; }
    ~Counter() override { --alive; }
    World* world;
    static inline int alive = 0;
};

}  // namespace

TEST(WorldOwnership, ObjectsFollowTheirOwnWorldWhileAnotherIsCurrent) {
    TestWorld a;
    GameObject* go = GameObject::Create("InA");
    Ref<GameObject> held(go);
    TestWorld b;  // from here on b is the current world
    ASSERT_EQ(&World::Current(), b.world.get());
    EXPECT_EQ(&go->world(), a.world.get());
    EXPECT_EQ(&go->transform()->world(), a.world.get());

    auto* t = go->AddComponent<Ticker>();  // wakes and joins a's update list, not b's
    b.Step(3);
    EXPECT_EQ(t->updates, 0);
    a.Step(2);
    EXPECT_EQ(t->starts, 1);
    EXPECT_EQ(t->updates, 2);

    Destroy(go);  // queued in a: b's frame end leaves it alone
    b.Step();
    EXPECT_TRUE(held);
    a.Step();
    EXPECT_FALSE(held);
}

TEST(WorldOwnership, EachWorldHasItsOwnServicesAndItsEndEndsThem) {
    Counter::alive = 0;
    TestWorld a;
    Counter& ca = a.world->Service<Counter>();
    EXPECT_EQ(&a.world->Service<Counter>(), &ca);  // built once
    {
        TestWorld b;
        EXPECT_EQ(b.world->FindService<Counter>(), nullptr);
        Counter& cb = b.world->Service<Counter>();
        EXPECT_NE(&cb, &ca);
        EXPECT_EQ(cb.world, b.world.get());
        EXPECT_EQ(Counter::alive, 2);
    }
    EXPECT_EQ(Counter::alive, 1);  // b's end took b's service and nothing else
    EXPECT_EQ(a.world->FindService<Counter>(), &ca);
    a.world.reset();
    EXPECT_EQ(Counter::alive, 0);
}

TEST(WorldOwnership, WorldsMayEndInAnyOrder) {
    auto a = std::make_unique<TestWorld>();
    auto b = std::make_unique<TestWorld>();
    auto c = std::make_unique<TestWorld>();
    World* bw = b->world.get();
    World* cw = c->world.get();
    // An older world ends while a newer one runs: the newer one stays current.
    a.reset();
    EXPECT_EQ(World::CurrentOrNull(), cw);
    // The current world ends: the newest one left takes over, never one that is gone.
    c.reset();
    EXPECT_EQ(World::CurrentOrNull(), bw);
    b.reset();
    EXPECT_EQ(World::CurrentOrNull(), nullptr);
}

TEST(WorldOwnership, AWorldIsCurrentWhileItEnds) {
    struct Witness : Behaviour {
        World** seen = nullptr;
        void OnDestroy() override { *seen = World::CurrentOrNull(); }
    };
    World* seen = nullptr;
    auto a = std::make_unique<TestWorld>();
    World* aw = a->world.get();
    GameObject::Create("Watched")->AddComponent<Witness>()->seen = &seen;
    auto b = std::make_unique<TestWorld>();
    a.reset();
    EXPECT_EQ(seen, aw) << "callbacks of an ending world see that world as current";
    EXPECT_EQ(World::CurrentOrNull(), b->world.get());
}
