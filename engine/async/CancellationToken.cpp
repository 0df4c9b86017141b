/*
 * Carries a cancel request from a source to the callbacks that watch it. A source and its tokens
 * share one CancelState, while registrations and links refer to it weakly and so don't keep it
 * alive. Cancelling and disposing are both final, and whichever comes first settles whether the
 * callbacks run.
 */
#include "engine/async/CancellationToken.h"

#include <algorithm>

#include "engine/async/Task.h"
#include "engine/async/Wait.h"
#include "engine/core/Debug.h"

namespace engine {

void CancellationTokenRegistration::Dispose() {
    if (auto s = state_.lock())
        std::erase_if(s->callbacks, [id = id_](const auto& e) { return e.first == id; });
    state_.reset();
}

void detail::CancelState::Cancel(const std::shared_ptr<CancelState>& s) {
    if (!s || s->canceled || s->disposed) return;
    s->canceled = true;
    // Moving the list out lets a callback register or dispose on this state without upsetting the
    // loop. The flag is already set, so a nested Cancel returns at once and a late Register runs
    // its callback immediately.
    auto callbacks = std::move(s->callbacks);
    s->callbacks.clear();
    for (auto& [id, fn] : callbacks) {
        try {
            fn();
        } catch (...) {
            Debug::LogException(std::current_exception());
        }
    }
}

void CancellationToken::ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) throw OperationCanceledException();
}

CancellationTokenRegistration CancellationToken::Register(std::function<void()> callback) const {
    if (!state_ || !callback || state_->disposed) return {};
    if (state_->canceled) {
        callback();
        return {};
    }
    const uint64_t id = ++state_->nextId;
    state_->callbacks.emplace_back(id, std::move(callback));
    return CancellationTokenRegistration(state_, id);
}

CancellationTokenSource::CancellationTokenSource() : state_(std::make_shared<detail::CancelState>()) {}

CancellationTokenSource::~CancellationTokenSource() { Dispose(); }

CancellationTokenSource& CancellationTokenSource::operator=(CancellationTokenSource&& o) noexcept {
    if (this != &o) {
        Dispose();
        state_ = std::move(o.state_);
    }
    return *this;
}

void CancellationTokenSource::Cancel() { detail::CancelState::Cancel(state_); }

void CancellationTokenSource::Dispose() {
    if (!state_ || state_->disposed) return;
    state_->disposed = true;
    // Unhooks this source from its parents, which would otherwise keep a dead callback for each
    // linked source they outlive.
    auto links = std::move(state_->links);
    state_->links.clear();
    for (auto& l : links) l.Dispose();
    state_->callbacks.clear();
}

namespace {
// Holding the target weakly means a pending delay doesn't prolong its life; if it is gone by then,
// lock() gives null and Cancel ignores it.
Task<> CancelLater(std::weak_ptr<detail::CancelState> target, double seconds, DelayType type) {
    co_await Delay(seconds, type);
    detail::CancelState::Cancel(target.lock());
}
}  // namespace

void CancellationTokenSource::CancelAfter(double seconds, DelayType type) {
    if (!state_ || state_->canceled || state_->disposed) return;
    CancelLater(state_, seconds, type).Forget();
}

CancellationTokenSource CancellationTokenSource::CreateLinkedTokenSource(std::initializer_list<CancellationToken> tokens) {
    CancellationTokenSource linked;
    std::weak_ptr<detail::CancelState> weak = linked.state_;
    for (const CancellationToken& t : tokens) {
        if (t.IsCancellationRequested()) {
            // With a live token followed by a cancelled one, the first is already linked when the
            // loop stops; that link stays until the linked source is disposed.
            linked.Cancel();
            break;
        }
        if (t.CanBeCanceled())
            linked.state_->links.push_back(t.Register([weak] { detail::CancelState::Cancel(weak.lock()); }));
    }
    return linked;
}

}  // namespace engine
