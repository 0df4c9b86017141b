// Steady-state frames of the tween phase must not touch the heap. This file replaces the global operator
// new for the whole test program to count allocations made while the Tween phase runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/tween/TweenTestUtil.h"
#include "tests/support/TestWorld.h"

namespace {
bool g_counting = false;
long g_allocations = 0;

void* CountedAlloc(std::size_t n) {
    if (g_counting) ++g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t n) { return CountedAlloc(n); }
void* operator new[](std::size_t n) { return CountedAlloc(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return CountedAlloc(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return CountedAlloc(n);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

using namespace engine;
using testing_support::TestWorld;
using tween_test::Box;

namespace {
// Counts the allocations made inside the Tween phase of `frames` frames.
long AllocationsInTweenPhase(TestWorld& tw, int frames) {
    World::HookId on = tw.world->AddHook(Phase::Tween, [] { g_counting = true; }, -1000);
    World::HookId off = tw.world->AddHook(Phase::Tween, [] { g_counting = false; }, 1000);
    g_allocations = 0;
    tw.Step(frames);
    g_counting = false;
    tw.world->RemoveHook(on);
    tw.world->RemoveHook(off);
    return g_allocations;
}
}  // namespace

TEST(TweenAllocation, RunningTweensDoNotAllocatePerFrame) {
    TestWorld tw;
    std::vector<Box> boxes(1000);
    for (size_t i = 0; i < boxes.size(); ++i)
        boxes[i].To(1.0f + i, 0.5f + 0.001f * i).SetLoops(-1, i % 2 ? LoopType::Yoyo : LoopType::Restart);
    // Transform tweens, sequences with callbacks, a shake and tweens that finish and get released meanwhile.
    std::vector<Transform*> ts;
    for (int i = 0; i < 50; ++i) {
        auto* t = GameObject::Create("T")->transform();
        ts.push_back(t);
        DOLocalMove(t, {1, 2, 0}, 0.7f).SetLoops(-1, LoopType::Yoyo);
        DOLocalRotate(t, {0, 0, 90}, 0.3f).SetLoops(-1, LoopType::Incremental);
    }
    int callbacks = 0;
    std::vector<Box> seqBoxes(60);
    for (int i = 0; i < 20; ++i)
        Tweens::Sequence()
            .Append(seqBoxes[3 * i].To(1, 0.2f))
            .Join(seqBoxes[3 * i + 1].To(2, 0.3f))
            .AppendCallback([&] { ++callbacks; })
            .Append(seqBoxes[3 * i + 2].To(3, 0.1f))
            .SetLoops(-1, i % 2 ? LoopType::Yoyo : LoopType::Restart);
    Box shortLived[10];
    for (auto& b : shortLived) b.To(1, 0.2f);
    DOShakePosition(ts[0], 100.0f, 1.0f);
    int updates = 0;
    boxes[0].To(5, 100.0f).OnUpdate([&] { ++updates; });

    tw.Step(30);  // warm up: the short tweens finish and are released
    EXPECT_EQ(Tweens::TotalActiveTweens(), 1000 + 100 + 20 + 2);
    EXPECT_EQ(AllocationsInTweenPhase(tw, 120), 0);
    EXPECT_GT(callbacks, 100);
    EXPECT_EQ(updates, 150);

    // The counter does see allocations made in the Tween phase (the check above can fail).
    std::vector<std::unique_ptr<int>> sink;
    Box leaky;
    leaky.To(1, 10.0f).OnUpdate([&] { sink.push_back(std::make_unique<int>(1)); });
    EXPECT_GE(AllocationsInTweenPhase(tw, 5), 5);
}
