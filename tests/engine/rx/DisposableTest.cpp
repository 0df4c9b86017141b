/*
 * Checks that a Disposable runs its action at most once, whether through Dispose, its destructor
 * or being overwritten, and that moving it hands the action on. A CompositeDisposable collects
 * such handles: Clear runs them and leaves it usable, while Dispose closes it, so that later
 * additions run at once. The last test ties handles to a GameObject or a component, whose
 * destruction then runs them. Counters and logs captured by reference record which actions ran and
 * in what order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/rx/Disposable.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace engine::rx;

TEST(DisposableTest, DisposeRunsOnceAndDroppingTheHandleDisposes) {
    int runs = 0;
    {
        Disposable d([&] { ++runs; });
        EXPECT_FALSE(d.IsDisposed());
        d.Dispose();
        d.Dispose();
        EXPECT_TRUE(d.IsDisposed());
        EXPECT_EQ(runs, 1);
    }
    EXPECT_EQ(runs, 1);  // already disposed: the destructor does nothing more
    {
        Disposable d = Disposable::Create([&] { ++runs; });
    }
    EXPECT_EQ(runs, 2);
    Disposable empty = Disposable::Empty();
    EXPECT_TRUE(empty.IsDisposed());
    empty.Dispose();
}

TEST(DisposableTest, MovingTransfersOwnershipAndAssignmentDisposesTheOldAction) {
    std::vector<std::string> log;
    Disposable a([&] { log.push_back("a"); });
    Disposable b(std::move(a));
    EXPECT_TRUE(a.IsDisposed());  // NOLINT: a moved-from handle is empty by contract
    a.Dispose();
    EXPECT_TRUE(log.empty());
    // Overwriting b runs the action it took over from a. The temporary on the right is empty after
    // the move, so its destructor does not log "c".
    b = Disposable([&] { log.push_back("c"); });
    EXPECT_EQ(log, std::vector<std::string>{"a"});
    b.Dispose();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c"}));
}

TEST(DisposableTest, CompositeDisposesAllAndLaterAdditionsAtOnce) {
    std::vector<int> log;
    CompositeDisposable cd;
    for (int i = 0; i < 3; ++i) cd.Add(Disposable([&log, i] { log.push_back(i); }));
    Disposable([&] { log.push_back(9); }).AddTo(cd);
    EXPECT_EQ(cd.Count(), 4u);
    cd.Clear();
    EXPECT_EQ(log, (std::vector<int>{0, 1, 2, 9}));
    EXPECT_FALSE(cd.IsDisposed());
    EXPECT_EQ(cd.Count(), 0u);
    // Still usable after Clear.
    cd.Add(Disposable([&] { log.push_back(3); }));
    EXPECT_EQ(log.size(), 4u);
    cd.Dispose();
    EXPECT_TRUE(cd.IsDisposed());
    EXPECT_EQ(log.back(), 3);
    // Disposed: an addition is disposed right away.
    cd.Add(Disposable([&] { log.push_back(4); }));
    EXPECT_EQ(log.back(), 4);
    EXPECT_EQ(cd.Count(), 0u);
}

TEST(DisposableTest, CompositeSurvivesAdditionsMadeWhileDisposing) {
    std::vector<int> log;
    auto cd = std::make_unique<CompositeDisposable>();
    CompositeDisposable* raw = cd.get();
    // The action uses the raw pointer because unique_ptr::reset clears cd before it deletes the
    // object; going through cd here would dereference null.
    cd->Add(Disposable([&log, raw] {
        log.push_back(1);
        raw->Add(Disposable([&log] { log.push_back(2); }));
    }));
    cd.reset();  // the destructor disposes; the addition made meanwhile is disposed at once
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
}

TEST(DisposableTest, AddToAnObjectDisposesWhenItIsDestroyed) {
    testing_support::TestWorld tw;
    int disposed = 0;
    auto* go = GameObject::Create("Holder");
    auto* child = go->AddChild("Child");
    Disposable([&] { ++disposed; }).AddTo(go);
    Disposable([&] { disposed += 10; }).AddTo(child->transform());
    tw.Step();
    EXPECT_EQ(disposed, 0);
    Destroy(go);
    EXPECT_EQ(disposed, 0);  // destruction is deferred to the end of the frame
    tw.Step();
    // 1 from the parent and 10 from the child, which goes down with its parent though only the
    // parent was passed to Destroy.
    EXPECT_EQ(disposed, 11);
    // A null or dying holder disposes at once.
    Disposable([&] { disposed += 100; }).AddTo(static_cast<GameObject*>(nullptr));
    EXPECT_EQ(disposed, 111);
}
