#pragma once
// Task<T>: the game's asynchronous functions, as C++20 coroutines.
//
// - A task starts at once and runs synchronously up to its first suspension; then the caller goes on and
//   the rest resumes on the frame loop (see Wait.h for when).
// - `co_await other` waits for another task and gives its result (rethrowing its exception). One coroutine at
//   a time may await a given task; a second concurrent co_await throws std::logic_error.
// - A task ends Succeeded, Faulted (an exception escaped it) or Canceled (OperationCanceledException
//   escaped it: a cancelled wait, a cancelled awaited task, ThrowIfCancellationRequested).
// - Task is a shared handle to the coroutine (copies see the same task). The coroutine keeps itself alive
//   while it runs: dropping every handle does not stop it, and its frame is freed when it has finished and
//   no handle is left. Destroying the World resumes every task waiting on its loop with
//   OperationCanceledException, so they end Canceled and are freed.
// - A fault is never lost: a Faulted task whose exception nobody observed (by co_await, Result() or
//   Exception()) is logged with Debug::LogException when its last handle goes, and a task marked with
//   Forget() is logged as soon as it faults. Each fault is logged at most once; cancellation is never logged.
#include <array>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <optional>
#include <stdexcept>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/async/CancellationToken.h"

namespace engine {

enum class TaskStatus : uint8_t { Pending, Succeeded, Faulted, Canceled };

template <class T = void>
class Task;

namespace detail {

struct TaskAccess;

class TaskPromiseBase {
public:
    TaskPromiseBase() = default;
    TaskPromiseBase(const TaskPromiseBase&) = delete;
    TaskPromiseBase& operator=(const TaskPromiseBase&) = delete;

    std::suspend_never initial_suspend() const noexcept { return {}; }
    struct FinalAwaiter {
        TaskPromiseBase* promise;
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<>) noexcept { return promise->OnFinished(); }
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {this}; }
    void unhandled_exception() noexcept;

    TaskStatus status() const noexcept { return status_; }
    void AddRef() noexcept { ++refs_; }
    void Release() noexcept;
    // Throws std::logic_error when another coroutine already awaits this task.
    void SetContinuation(std::coroutine_handle<> c);
    void Forget() noexcept;
    // Marks the outcome observed; rethrows the fault, or OperationCanceledException when canceled.
    void RethrowIfFailed();
    std::exception_ptr TakeException() noexcept {
        observed_ = true;
        return error_;
    }

protected:
    void SetSelf(std::coroutine_handle<> h) noexcept { self_ = h; }
    void Succeed() noexcept { status_ = TaskStatus::Succeeded; }

private:
    std::coroutine_handle<> OnFinished() noexcept;

    std::coroutine_handle<> self_;
    std::coroutine_handle<> continuation_;
    std::exception_ptr error_;
    uint32_t refs_ = 1;  // the running body's own reference, dropped when it finishes
    TaskStatus status_ = TaskStatus::Pending;
    bool observed_ = false;
    bool forgotten_ = false;
};

template <class T>
class TaskPromise final : public TaskPromiseBase {
public:
    Task<T> get_return_object() noexcept;
    template <class U>
        requires std::convertible_to<U&&, T>
    void return_value(U&& v) {
        value_.emplace(std::forward<U>(v));
        Succeed();
    }
    T& value() { return *value_; }

private:
    std::optional<T> value_;
};

template <>
class TaskPromise<void> final : public TaskPromiseBase {
public:
    Task<void> get_return_object() noexcept;
    void return_void() noexcept { Succeed(); }
};

// Waits for a task to finish without taking its outcome.
struct SettleAwaiter {
    TaskPromiseBase* promise;
    bool await_ready() const noexcept { return !promise || promise->status() != TaskStatus::Pending; }
    void await_suspend(std::coroutine_handle<> c) { promise->SetContinuation(c); }
    void await_resume() const noexcept {}
};

template <class T, bool Move>
struct TaskAwaiter {
    std::coroutine_handle<TaskPromise<T>> handle;
    bool await_ready() const noexcept { return !handle || handle.promise().status() != TaskStatus::Pending; }
    void await_suspend(std::coroutine_handle<> c) { handle.promise().SetContinuation(c); }
    T await_resume() {
        if (!handle) {
            if constexpr (std::is_void_v<T>)
                return;
            else
                throw std::logic_error("[Task] Awaited an empty task");
        }
        handle.promise().RethrowIfFailed();
        if constexpr (!std::is_void_v<T>) {
            if constexpr (Move)
                return std::move(handle.promise().value());
            else
                return handle.promise().value();
        }
    }
};

// Rethrows the first fault among the tasks (in order), else OperationCanceledException if one was canceled.
void ThrowFirstFailure(TaskPromiseBase* const* promises, size_t count);

}  // namespace detail

template <class T>
class [[nodiscard]] Task {
    static_assert(!std::is_reference_v<T>, "Task<T&> is not supported; return a pointer or a value");

public:
    using promise_type = detail::TaskPromise<T>;
    using Handle = std::coroutine_handle<promise_type>;

    // An empty task counts as completed successfully (awaiting it goes straight on); the Result of an empty
    // Task<T> throws std::logic_error.
    Task() noexcept = default;
    Task(const Task& o) noexcept : h_(o.h_) {
        if (h_) h_.promise().AddRef();
    }
    Task(Task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Task& operator=(Task o) noexcept {
        std::swap(h_, o.h_);
        return *this;
    }
    ~Task() {
        if (h_) h_.promise().Release();
    }

    TaskStatus Status() const noexcept { return h_ ? h_.promise().status() : TaskStatus::Succeeded; }
    bool IsCompleted() const noexcept { return Status() != TaskStatus::Pending; }
    bool IsCompletedSuccessfully() const noexcept { return Status() == TaskStatus::Succeeded; }
    bool IsFaulted() const noexcept { return Status() == TaskStatus::Faulted; }
    bool IsCanceled() const noexcept { return Status() == TaskStatus::Canceled; }

    // The result of a finished task; rethrows its fault (or OperationCanceledException). Throws
    // std::logic_error while it is still pending.
    decltype(auto) Result() const {
        if (!h_) {
            if constexpr (std::is_void_v<T>)
                return;
            else
                throw std::logic_error("[Task] Result of an empty task");
        }
        if (h_.promise().status() == TaskStatus::Pending) throw std::logic_error("[Task] Result of a pending task");
        h_.promise().RethrowIfFailed();
        if constexpr (!std::is_void_v<T>) return static_cast<const T&>(h_.promise().value());
    }
    // The exception a Faulted or Canceled task ended with (null otherwise); marks it observed.
    std::exception_ptr Exception() const noexcept { return h_ ? h_.promise().TakeException() : nullptr; }

    // Fire and forget: the task runs on, and a fault is logged instead of being lost.
    void Forget() noexcept {
        if (h_) h_.promise().Forget();
    }

    detail::TaskAwaiter<T, false> operator co_await() const& noexcept { return {h_}; }
    detail::TaskAwaiter<T, true> operator co_await() && noexcept { return {h_}; }

private:
    friend promise_type;
    friend struct detail::TaskAccess;
    explicit Task(Handle h) noexcept : h_(h) { h_.promise().AddRef(); }
    Handle h_;
};

namespace detail {

struct TaskAccess {
    template <class T>
    static TaskPromiseBase* Promise(const Task<T>& t) noexcept {
        return t.h_ ? &t.h_.promise() : nullptr;
    }
};

template <class T>
Task<T> TaskPromise<T>::get_return_object() noexcept {
    auto h = std::coroutine_handle<TaskPromise<T>>::from_promise(*this);
    SetSelf(h);
    return Task<T>(h);
}

inline Task<void> TaskPromise<void>::get_return_object() noexcept {
    auto h = std::coroutine_handle<TaskPromise<void>>::from_promise(*this);
    SetSelf(h);
    return Task<void>(h);
}

template <class... Ts>
struct WhenAllResult {
    static constexpr bool allVoid = (std::is_void_v<Ts> && ...);
    static constexpr bool noneVoid = (!std::is_void_v<Ts> && ...);
    static_assert(allVoid || noneVoid, "WhenAll takes either only Task<> or only tasks with results");
    using type = std::conditional_t<allVoid, Task<>, Task<std::tuple<std::conditional_t<allVoid, int, Ts>...>>>;
};

}  // namespace detail

// A task that has already succeeded with the value.
template <class T>
Task<std::decay_t<T>> FromResult(T value) {
    co_return std::move(value);
}
inline Task<> CompletedTask() { return {}; }

// Finishes when every task has finished. Then it rethrows the first fault (in argument order), else ends
// Canceled if one was canceled, else gives the results (as a tuple for several tasks with results).
template <class... Ts>
    requires(sizeof...(Ts) > 0)
typename detail::WhenAllResult<Ts...>::type WhenAll(Task<Ts>... tasks) {
    std::array<detail::TaskPromiseBase*, sizeof...(Ts)> promises{detail::TaskAccess::Promise(tasks)...};
    for (auto* p : promises) co_await detail::SettleAwaiter{p};
    detail::ThrowFirstFailure(promises.data(), promises.size());
    if constexpr (detail::WhenAllResult<Ts...>::allVoid)
        co_return;
    else
        co_return std::tuple<Ts...>{tasks.Result()...};
}

template <class T>
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
    std::vector<detail::TaskPromiseBase*> promises;
    promises.reserve(tasks.size());
    for (auto& t : tasks) promises.push_back(detail::TaskAccess::Promise(t));
    for (auto* p : promises) co_await detail::SettleAwaiter{p};
    detail::ThrowFirstFailure(promises.data(), promises.size());
    std::vector<T> out;
    out.reserve(tasks.size());
    for (auto& t : tasks) out.push_back(t.Result());
    co_return out;
}

Task<> WhenAll(std::vector<Task<>> tasks);

}  // namespace engine
