/*
 * Settles how a task ends: it records the outcome, hands control to the awaiting coroutine, logs
 * an unobserved fault and frees the frame. The running body and the handles share one reference
 * count.
 */
#include "engine/async/Task.h"

#include "engine/core/Debug.h"

namespace engine::detail {

void TaskPromiseBase::unhandled_exception() noexcept {
    error_ = std::current_exception();
    try {
        // Rethrowing lets the catch clauses sort the exception by type, derived classes included.
        throw;
    } catch (const OperationCanceledException&) {
        status_ = TaskStatus::Canceled;
    } catch (...) {
        status_ = TaskStatus::Faulted;
    }
}

void TaskPromiseBase::Release() noexcept {
    // A task with one handle holds 2 references: finishing leaves 1, so the result stays readable
    // until the handle goes.
    if (--refs_ > 0) return;
    if (status_ == TaskStatus::Faulted && !observed_) {
        observed_ = true;
        Debug::LogException(error_);
    }
    self_.destroy();
}

std::coroutine_handle<> TaskPromiseBase::OnFinished() noexcept {
    std::coroutine_handle<> next = continuation_ ? continuation_ : std::noop_coroutine();
    continuation_ = {};
    if (forgotten_ && status_ == TaskStatus::Faulted && !observed_) {
        observed_ = true;
        Debug::LogException(error_);
    }
    Release();  // may free this frame: nothing of it is touched afterwards
    return next;
}

void TaskPromiseBase::SetContinuation(std::coroutine_handle<> c) {
    if (continuation_) throw std::logic_error("[Task] This task is already awaited by another coroutine");
    continuation_ = c;
}

void TaskPromiseBase::Forget() noexcept {
    forgotten_ = true;
    // A task starts at once, so it may have faulted before Forget is called; OnFinished covers
    // later faults.
    if (status_ == TaskStatus::Faulted && !observed_) {
        observed_ = true;
        Debug::LogException(error_);
    }
}

void TaskPromiseBase::RethrowIfFailed() {
    observed_ = true;
    if (status_ == TaskStatus::Faulted || status_ == TaskStatus::Canceled) std::rethrow_exception(error_);
}

void ThrowFirstFailure(TaskPromiseBase* const* promises, size_t count) {
    bool canceled = false;
    for (size_t i = 0; i < count; ++i) {
        TaskPromiseBase* p = promises[i];
        if (!p) continue;
        if (p->status() == TaskStatus::Faulted) p->RethrowIfFailed();
        // Cancellation is only noted here, so for a canceled task followed by a faulted one the
        // fault is thrown.
        if (p->status() == TaskStatus::Canceled) canceled = true;
    }
    if (canceled) throw OperationCanceledException();
}

}  // namespace engine::detail

namespace engine {

Task<> WhenAll(std::vector<Task<>> tasks) {
    std::vector<detail::TaskPromiseBase*> promises;
    promises.reserve(tasks.size());
    for (auto& t : tasks) promises.push_back(detail::TaskAccess::Promise(t));
    // The tasks are already running, so awaiting them in turn takes only as long as the slowest.
    // The tasks parameter lives in this frame and keeps the promises valid.
    for (auto* p : promises) co_await detail::SettleAwaiter{p};
    detail::ThrowFirstFailure(promises.data(), promises.size());
}

}  // namespace engine
