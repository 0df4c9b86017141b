#pragma once
// Component coroutines: resumable routines owned by a behaviour, for the game's step-by-step sequences
// (fades, blinking, staged reveals). A routine is a function returning IEnumerator; StartCoroutine runs it
// at once up to its first wait, then the frame loop resumes it.
//
//   IEnumerator Blink(float seconds) {
//       co_await WaitForSeconds(seconds);   // game time: stands still at time scale 0
//       co_await nullptr;                   // one frame
//       co_await WaitForEndOfFrame();       // after rendering
//       co_await FadeOut();                 // another routine, run to its end
//   }
//   ... inside a behaviour that mixes in CoroutineHost:  StartCoroutine(Blink(2.0f));
//
// A routine may also await WaitForSecondsRealtime, NextFrame, Yield, DelayFrame, Delay, WaitUntil, WaitWhile,
// WaitForFixedUpdate (any wait of Wait.h, with its token) and a Task (polled once per tick until it ends;
// its result or exception comes back through the co_await).
//
// Rules:
// - Waits at the Update timing are checked from the next frame on: `co_await nullptr` and WaitForSeconds(0)
//   wait exactly one frame, even when the routine started before the current frame's Update tick. End of
//   frame and fixed-step waits resume at their next tick (WaitForEndOfFrame: the current frame's).
// - The routine stops (its frame is destroyed, running the destructors of its locals) when StopCoroutine or
//   StopAllCoroutines is called for it, when its behaviour is destroyed (alone or with its object), and when
//   its behaviour's object stops being active in the hierarchy (at once, even if it is switched on again
//   before the next tick): deactivating the object stops its routines for good.
//   Disabling the behaviour does not stop or pause them.
// - A routine that stops itself, or destroys its behaviour, runs on to its next wait and stops there.
// - A nested routine runs at once until its first wait; the outer one goes on when it ends (at once if it
//   never waited). An exception escaping the nested routine comes out of the outer co_await.
// - An exception escaping a routine is logged and ends that routine only; OperationCanceledException ends it
//   quietly.
// - StartCoroutine on an inactive, destroyed or prefab-asset behaviour logs an error and runs nothing.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <type_traits>
#include <utility>

#include "engine/async/Task.h"
#include "engine/async/Wait.h"

namespace engine {

class Behaviour;

namespace detail {
struct RoutineState;
void ParkRoutine(RoutineState& state, Wait& wait, std::coroutine_handle<> h);
}  // namespace detail

class [[nodiscard]] IEnumerator {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    IEnumerator() noexcept = default;
    IEnumerator(IEnumerator&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    IEnumerator& operator=(IEnumerator&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    IEnumerator(const IEnumerator&) = delete;
    IEnumerator& operator=(const IEnumerator&) = delete;
    ~IEnumerator() {
        if (h_) h_.destroy();
    }
    explicit operator bool() const noexcept { return static_cast<bool>(h_); }
    // Hands the coroutine frame over (to the runner).
    Handle Release() noexcept { return std::exchange(h_, {}); }

private:
    explicit IEnumerator(Handle h) noexcept : h_(h) {}
    Handle h_;

    template <class W>
    struct WaitAwaiter {
        W& wait;
        promise_type* promise;
        bool await_ready() { return wait.await_ready(); }
        void await_suspend(std::coroutine_handle<> h) { detail::ParkRoutine(*promise->state, wait, h); }
        void await_resume() const { wait.await_resume(); }
    };
    struct OwnedWaitAwaiter {
        detail::Wait wait;
        promise_type* promise;
        bool await_ready() { return wait.await_ready(); }
        void await_suspend(std::coroutine_handle<> h) { detail::ParkRoutine(*promise->state, wait, h); }
        void await_resume() const { wait.await_resume(); }
    };
    // Owns the nested routine's frame until the co_await ends.
    struct NestedAwaiter {
        Handle child;
        explicit NestedAwaiter(Handle h) noexcept : child(h) {}
        NestedAwaiter(const NestedAwaiter&) = delete;
        NestedAwaiter& operator=(const NestedAwaiter&) = delete;
        ~NestedAwaiter() {
            if (child) child.destroy();
        }
        bool await_ready() const noexcept { return !child; }
        std::coroutine_handle<> await_suspend(Handle outer) noexcept {
            promise_type& p = child.promise();
            p.state = outer.promise().state;
            p.outer = outer;
            return child;  // starts the nested routine
        }
        void await_resume() const {
            if (child && child.promise().error) std::rethrow_exception(child.promise().error);
        }
    };
    struct TaskDone {
        const detail::TaskPromiseBase* promise;
        bool operator()() const noexcept { return !promise || promise->status() != TaskStatus::Pending; }
    };
    template <class T>
    struct TaskAwaiter {
        Task<T> task;
        detail::UntilWait<TaskDone> wait;
        promise_type* promise;
        bool await_ready() { return wait.await_ready(); }
        void await_suspend(std::coroutine_handle<> h) { detail::ParkRoutine(*promise->state, wait, h); }
        T await_resume() const {
            wait.await_resume();
            if constexpr (std::is_void_v<T>)
                task.Result();
            else
                return task.Result();
        }
    };

public:
    struct promise_type {
        detail::RoutineState* state = nullptr;
        std::coroutine_handle<> outer;  // the routine awaiting this one, if nested
        std::exception_ptr error;

        IEnumerator get_return_object() noexcept { return IEnumerator(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() const noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle h) noexcept {
                auto outer = h.promise().outer;
                return outer ? outer : std::noop_coroutine();
            }
            void await_resume() const noexcept {}
        };
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        // One frame.
        OwnedWaitAwaiter await_transform(std::nullptr_t) { return {NextFrame(), this}; }
        template <class W>
            requires std::derived_from<std::remove_cvref_t<W>, detail::Wait>
        WaitAwaiter<std::remove_cvref_t<W>> await_transform(W&& wait) noexcept {
            return {wait, this};
        }
        NestedAwaiter await_transform(IEnumerator&& child) noexcept { return NestedAwaiter(child.Release()); }
        template <class T>
        TaskAwaiter<T> await_transform(Task<T> task) {
            TaskDone done{detail::TaskAccess::Promise(task)};
            return {std::move(task), detail::UntilWait<TaskDone>(done, true, PlayerLoopTiming::Update, {}), this};
        }
    };
};

// The handle of a started routine, for StopCoroutine. Empty when the routine could not start.
class Coroutine {
public:
    Coroutine() = default;
    explicit operator bool() const noexcept { return id_ != 0; }
    bool operator==(const Coroutine& o) const noexcept { return id_ == o.id_; }

private:
    friend class detail::AsyncLoop;
    explicit Coroutine(uint64_t id) : id_(id) {}
    uint64_t id_ = 0;
};

// Starts a routine owned by the behaviour (see the rules above).
Coroutine StartCoroutine(Behaviour* owner, IEnumerator routine);
// Stops a routine; harmless when it already ended.
void StopCoroutine(const Coroutine& routine);
// Stops every routine the behaviour owns.
void StopAllCoroutines(Behaviour* owner);

// A mixin for behaviours that run routines, so that a behaviour can say StartCoroutine(Blink(2.0f)):
//   class Lamp : public engine::Behaviour, public engine::CoroutineHost { ... };
// The class mixing it in must also be a Behaviour.
class CoroutineHost {
public:
    virtual ~CoroutineHost() = default;
    Coroutine StartCoroutine(IEnumerator routine);
    void StopCoroutine(const Coroutine& routine);
    void StopAllCoroutines();

private:
    Behaviour* Owner();
};

}  // namespace engine
