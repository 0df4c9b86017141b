// A component's routines and destroy tokens live in the loop of its own world, whichever world is current.
#include "engine/async/AsyncLoop.h"
#include "tests/engine/async/AsyncTestSupport.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

class Counter : public Behaviour, public CoroutineHost {
public:
    IEnumerator Count() {
        for (;;) {
            ++ticks;
            co_await nullptr;
        }
    }
    int ticks = 0;
};

}  // namespace

TEST(WorldLoop, RoutinesAndTokensFollowTheirObjectsWorld) {
    TestWorld a;
    GameObject* go = GameObject::Create("InA");
    auto* c = go->AddComponent<Counter>();
    TestWorld b;  // current from here on
    c->StartCoroutine(c->Count());
    EXPECT_EQ(c->ticks, 1);  // runs at once to its first wait
    CancellationToken token = GetCancellationTokenOnDestroy(c);
    EXPECT_EQ(b.world->FindService<detail::AsyncLoop>(), nullptr);  // nothing of it went to b
    ASSERT_NE(a.world->FindService<detail::AsyncLoop>(), nullptr);
    EXPECT_EQ(a.world->FindService<detail::AsyncLoop>()->runningRoutineCount(), 1u);

    b.Step(3);
    EXPECT_EQ(c->ticks, 1);
    a.Step(3);
    EXPECT_EQ(c->ticks, 4);

    DestroyImmediate(go);
    EXPECT_TRUE(token.IsCancellationRequested());
    EXPECT_EQ(a.world->FindService<detail::AsyncLoop>()->runningRoutineCount(), 0u);
}
