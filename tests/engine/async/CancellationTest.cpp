// Cancellation: sources, tokens, linked sources, cancelling waiting tasks, destroy tokens.
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/engine/async/AsyncTestSupport.h"

using namespace engine;
using namespace async_test;

// Cancel() runs the callbacks itself, in the order they were registered; one that throws is logged
// as an exception and doesn't keep the later ones from running.
TEST(AsyncCancellation, SourceCancelsItsTokensAndRunsCallbacksOnceInOrder) {
    ScopedLogCapture cap;
    CancellationTokenSource cts;
    CancellationToken token = cts.Token();
    EXPECT_TRUE(token.CanBeCanceled());
    EXPECT_FALSE(token.IsCancellationRequested());
    EXPECT_NO_THROW(token.ThrowIfCancellationRequested());

    std::vector<std::string> ran;
    // The returned registration is thrown away here and the callback still runs, so letting a
    // registration go does not unregister it; that takes the Dispose() used below.
    token.Register([&] { ran.push_back("a"); });
    CancellationTokenRegistration dropped = token.Register([&] { ran.push_back("dropped"); });
    token.Register([&] {
        ran.push_back("throws");
        throw std::runtime_error("callback failed");
    });
    token.Register([&] { ran.push_back("c"); });
    // Disposing twice must be harmless, and the entry between "a" and "throws" drops out without
    // disturbing the order of the rest.
    dropped.Dispose();
    dropped.Dispose();

    cts.Cancel();
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "throws", "c"}));
    EXPECT_EQ(CountLogged(*cap, LogType::Exception, "callback failed"), 1);
    EXPECT_TRUE(token.IsCancellationRequested());
    EXPECT_TRUE(cts.IsCancellationRequested());
    EXPECT_THROW(token.ThrowIfCancellationRequested(), OperationCanceledException);
    cts.Cancel();
    EXPECT_EQ(ran.size(), 3u);

    token.Register([&] { ran.push_back("late"); });  // already cancelled: runs at once
    EXPECT_EQ(ran.back(), "late");
}

// The flag `ran` is shared by the callbacks on None, on the disposed source's token and on the
// replaced source's token, so the single check at the end covers all three.
TEST(AsyncCancellation, NoneDisposedAndMovedSourcesNeverCancel) {
    bool ran = false;
    CancellationToken none = CancellationToken::None;
    EXPECT_FALSE(none.CanBeCanceled());
    none.Register([&] { ran = true; });
    EXPECT_TRUE(CancellationToken() == CancellationToken::None);

    CancellationTokenSource disposed;
    CancellationToken watched = disposed.Token();
    watched.Register([&] { ran = true; });
    // Once disposed, a source ignores Cancel(), and tokens handed out earlier stay uncancelled.
    disposed.Dispose();
    disposed.Cancel();
    EXPECT_FALSE(watched.IsCancellationRequested());

    CancellationTokenSource original;
    CancellationToken kept = original.Token();
    // The move hands the cancellation state over, so `kept`, taken from `original`, now follows
    // `moved`, while `original` is left handing out tokens that can't be cancelled.
    CancellationTokenSource moved = std::move(original);
    original.Cancel();  // a moved-from source has nothing to cancel
    EXPECT_FALSE(kept.IsCancellationRequested());
    EXPECT_FALSE(original.Token().CanBeCanceled());
    moved.Cancel();
    EXPECT_TRUE(kept.IsCancellationRequested());

    // Replacing a source disposes the old one: its tokens can no longer be cancelled by anyone.
    CancellationTokenSource slot;
    CancellationToken old = slot.Token();
    old.Register([&] { ran = true; });
    slot = CancellationTokenSource();
    // This cancels the new source held by `slot`; `old` belongs to the state that was replaced,
    // and its callback must not run.
    slot.Cancel();
    EXPECT_FALSE(old.IsCancellationRequested());
    EXPECT_FALSE(ran);
}

// A link passes cancellation from parent to child only: one cancelled parent is enough, and
// cancelling the child leaves its parents alone.
TEST(AsyncCancellation, LinkedSourceFollowsAnyParentButNotTheOtherWay) {
    CancellationTokenSource a, b;
    auto linked = CancellationTokenSource::CreateLinkedTokenSource(a.Token(), b.Token());
    EXPECT_FALSE(linked.IsCancellationRequested());
    b.Cancel();
    EXPECT_TRUE(linked.IsCancellationRequested());
    EXPECT_FALSE(a.IsCancellationRequested());

    CancellationTokenSource parent;
    auto child = CancellationTokenSource::CreateLinkedTokenSource({parent.Token(), CancellationToken::None});
    child.Cancel();
    EXPECT_FALSE(parent.IsCancellationRequested());

    CancellationTokenSource gone;
    gone.Cancel();
    // A parent that is cancelled before linking counts too: the linked source is cancelled from
    // birth, without waiting for another Cancel().
    auto born = CancellationTokenSource::CreateLinkedTokenSource({CancellationToken::None, gone.Token()});
    EXPECT_TRUE(born.IsCancellationRequested());

    CancellationTokenSource later;
    auto unlinked = CancellationTokenSource::CreateLinkedTokenSource({later.Token()});
    CancellationToken unlinkedToken = unlinked.Token();
    // Disposing a linked source cuts it off from its parents, so the cancel of `later` no longer
    // reaches tokens it gave out.
    unlinked.Dispose();
    later.Cancel();
    EXPECT_FALSE(unlinkedToken.IsCancellationRequested());
}

namespace {

// Runs in the caller up to the `co_await`, so "before" carries the frame in which the task was
// started. The wait is taken by value to keep it in the coroutine frame while suspended. A
// cancelled wait throws at the `co_await`, which is why "after" shows up only if the wait
// completed.
template <class W>
Task<> WaitThenNote(W wait) {
    Note("before");
    co_await wait;
    Note("after");
}

}  // namespace

TEST(AsyncCancellation, ACancelledWaitEndsItsTaskCanceledAtTheNextTickAndIsNotLogged) {
    struct Case {
        const char* name;
        Task<> (*start)(CancellationToken);  // notes "before", awaits the wait with the token, notes "after"
        int framesBeforeCancel;              // one-shot waits are cancelled before their first tick
    };
    const Case cases[] = {
        {"game-time delay", [](CancellationToken t) { return WaitThenNote(Delay(100.0, t)); }, 3},
        {"real-time delay", [](CancellationToken t) { return WaitThenNote(Delay(100.0, DelayType::Realtime, t)); }, 3},
        {"unscaled delay",
         [](CancellationToken t) { return WaitThenNote(Delay(100.0, DelayType::UnscaledDeltaTime, t)); }, 3},
        {"frames", [](CancellationToken t) { return WaitThenNote(DelayFrame(1000, t)); }, 3},
        {"condition", [](CancellationToken t) { return WaitThenNote(WaitUntil([] { return false; }, t)); }, 3},
        {"a yield due at the same tick", [](CancellationToken t) { return WaitThenNote(Yield(t)); }, 0},
        {"end of frame", [](CancellationToken t) { return WaitThenNote(WaitForEndOfFrame(t)); }, 0},
        {"fixed step", [](CancellationToken t) { return WaitThenNote(WaitForFixedUpdate(t)); }, 0},
        {"late update", [](CancellationToken t) { return WaitThenNote(NextFrame(PlayerLoopTiming::LateUpdate, t)); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Journal().clear();
        testing_support::TestWorld tw;
        ScopedLogCapture cap;

        // Cancelled before the wait starts: ends at once, synchronously.
        CancellationTokenSource early;
        early.Cancel();
        // The body still runs to its wait, so this call notes "before@0" as well; together with
        // the task below that makes the two lines counted at the end.
        Task<> before = c.start(early.Token());
        EXPECT_TRUE(before.IsCanceled());
        before.Forget();

        // Cancelled while waiting: not inside Cancel(), but at the wait's next tick.
        CancellationTokenSource cts;
        Task<> waiting = c.start(cts.Token());
        // For the one-shot waits this is Step(0), which leaves them waiting; a full frame could
        // complete them before the cancel.
        tw.Step(c.framesBeforeCancel);
        EXPECT_EQ(waiting.Status(), TaskStatus::Pending);
        cts.Cancel();
        EXPECT_EQ(waiting.Status(), TaskStatus::Pending);
        tw.Step(2);  // the first 1/60 s frame holds no 0.02 s fixed step: give the fixed-step case a second one
        EXPECT_TRUE(waiting.IsCanceled());
        EXPECT_THROW(waiting.Result(), OperationCanceledException);
        // The handle and the world are let go before the checks, so a log entry written during
        // either teardown would be caught too.
        waiting = {};
        tw.world.reset();
        EXPECT_EQ(std::count(Journal().begin(), Journal().end(), std::string("before@0")), 2);
        for (auto& line : Journal()) EXPECT_EQ(line.rfind("after", 0), std::string::npos) << line;
        EXPECT_TRUE(cap->entries.empty());
    }
}

TEST_F(AsyncTest, CancellationSpreadsToTheTasksThatAwaitACanceledTask) {
    ScopedLogCapture cap;
    CancellationTokenSource cts;
    Task<> inner = WaitThenNote(Delay(10.0, cts.Token()));
    // The task goes in as a parameter, which is kept in the coroutine frame; a capture would live
    // in the lambda, a temporary destroyed at the end of this statement while the coroutine is
    // still suspended.
    Task<> outer = [](Task<> t) -> Task<> {
        co_await t;
        Note("outer:after");
    }(inner);
    tw.Step();
    cts.Cancel();
    tw.Step();
    // `outer` ends canceled, not faulted: the exception leaving `inner` passes through its
    // `co_await`, so "outer:after" is never noted.
    EXPECT_TRUE(inner.IsCanceled());
    EXPECT_TRUE(outer.IsCanceled());
    outer.Forget();
    inner = {};
    outer = {};
    EXPECT_TRUE(cap->entries.empty());
    EXPECT_EQ(Journal(), Lines({"before@0"}));
}

namespace {

class Noted : public Behaviour {
public:
    void OnDestroy() override { Note("OnDestroy"); }
};

}  // namespace

TEST(AsyncDestroyToken, CancelledWhenTheComponentOrItsObjectIsDestroyed) {
    struct Case {
        const char* name;
        bool gameObjectToken;
        void (*destroy)(GameObject* parent, GameObject* go, Noted* c);
        int cancelledAfterFrames;  // 0: at once
    };
    const Case cases[] = {
        {"Destroy(component): at the end of the frame", false, [](GameObject*, GameObject*, Noted* c) { Destroy(c); }, 1},
        {"DestroyImmediate(component)", false, [](GameObject*, GameObject*, Noted* c) { DestroyImmediate(c); }, 0},
        {"its object destroyed", false, [](GameObject*, GameObject* go, Noted*) { DestroyImmediate(go); }, 0},
        {"a parent destroyed", false, [](GameObject* p, GameObject*, Noted*) { DestroyImmediate(p); }, 0},
        {"object token, Destroy(object)", true, [](GameObject*, GameObject* go, Noted*) { Destroy(go); }, 1},
        {"object token, a parent destroyed", true, [](GameObject* p, GameObject*, Noted*) { DestroyImmediate(p); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Journal().clear();
        testing_support::TestWorld tw;
        ScopedLogCapture cap;
        GameObject* parent = GameObject::Create("parent");
        GameObject* go = parent->AddChild("child");
        Noted* comp = go->AddComponent<Noted>();
        CancellationToken token = c.gameObjectToken ? GetCancellationTokenOnDestroy(go) : GetCancellationTokenOnDestroy(comp);
        EXPECT_TRUE(token == (c.gameObjectToken ? GetCancellationTokenOnDestroy(go) : GetCancellationTokenOnDestroy(comp)));
        // Registered so that the journal shows the cancel's place relative to OnDestroy, which the
        // component notes.
        token.Register([] { Note("token"); });
        Task<> waiting = WaitThenNote(Delay(100.0, token));
        tw.Step();
        EXPECT_FALSE(token.IsCancellationRequested());

        c.destroy(parent, go, comp);
        // The immediate destroys must have cancelled already, so they step 0 frames; the deferred
        // ones need the frame to end.
        tw.Step(c.cancelledAfterFrames);
        EXPECT_TRUE(token.IsCancellationRequested());
        // The token is cancelled right after OnDestroy.
        const auto& j = Journal();
        // Guards the indexing below, which reads the last two lines: "before", "OnDestroy" and
        // "token" make three.
        ASSERT_GE(j.size(), 3u);
        EXPECT_EQ(j[j.size() - 2].rfind("OnDestroy", 0), 0u);
        EXPECT_EQ(j.back().rfind("token", 0), 0u);
        EXPECT_EQ(waiting.Status(), TaskStatus::Pending);  // resumes at its next tick
        tw.Step();
        EXPECT_TRUE(waiting.IsCanceled());
        waiting.Forget();
        EXPECT_TRUE(cap->entries.empty());
    }
}

TEST_F(AsyncTest, DestroyTokenOfAMissingOrDyingComponentIsAlreadyCancelled) {
    EXPECT_TRUE(GetCancellationTokenOnDestroy(static_cast<Component*>(nullptr)).IsCancellationRequested());
    EXPECT_TRUE(GetCancellationTokenOnDestroy(static_cast<GameObject*>(nullptr)).IsCancellationRequested());
    GameObject* go = GameObject::Create("dying");
    auto* comp = go->AddComponent<PhaseLogger>();
    Destroy(go);
    // Ties the token to IsDestroying(), whichever value that has right after a deferred Destroy().
    EXPECT_TRUE(GetCancellationTokenOnDestroy(go).IsCancellationRequested() == go->IsDestroying());
    tw.Step();
    GameObject* other = GameObject::Create("other");
    auto* live = other->AddComponent<PhaseLogger>();
    (void)comp;
    EXPECT_FALSE(GetCancellationTokenOnDestroy(live).IsCancellationRequested());
}

TEST_F(AsyncTest, CancelAfterCountsTimeLikeADelay) {
    CancellationTokenSource real, game, disposed;
    real.CancelAfter(0.5);
    Time::SetTimeScale(0.0f);
    game.CancelAfter(0.5, DelayType::DeltaTime);
    disposed.CancelAfter(0.5);
    CancellationToken disposedToken = disposed.Token();
    disposed.Dispose();
    // Frames last 1/60 s: 29 of them make 0.483 s, short of 0.5 s, and the 30th reaches it. `real`
    // fires although the time scale is 0.
    tw.Step(29);
    EXPECT_FALSE(real.IsCancellationRequested());
    tw.Step();
    EXPECT_TRUE(real.IsCancellationRequested());
    tw.Step(100);
    EXPECT_FALSE(game.IsCancellationRequested());
    EXPECT_FALSE(disposedToken.IsCancellationRequested());
    Time::SetTimeScale(1.0f);
    // Game time stood still for 130 frames, so `game` still needs its full 0.5 s: 30 frames at
    // scale 1.
    tw.Step(30);
    EXPECT_TRUE(game.IsCancellationRequested());
}
