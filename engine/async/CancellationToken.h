#pragma once
// Cancellation of asynchronous work. A CancellationTokenSource owns the right to cancel; the tokens it hands
// out only watch. Waiting tasks and coroutines check their token at every loop tick: a cancelled wait resumes
// its coroutine, at the wait's next tick, by throwing OperationCanceledException (never inside Cancel()).
// Callbacks registered on a token run inside Cancel(), in the order they were registered.
#include <cstdint>
#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "engine/async/Timing.h"

namespace engine {

class Component;
class GameObject;

// Thrown into an awaiting coroutine whose token was cancelled (and by ThrowIfCancellationRequested). A task
// that ends with it is Canceled rather than Faulted and is never logged as a fault.
class OperationCanceledException : public std::exception {
public:
    const char* what() const noexcept override { return "The operation was canceled."; }
};

namespace detail {
struct CancelState;
}

// A callback registered on a token. It stays registered until Dispose (dropping the registration does not
// unregister, so a registration that is never needed can be ignored).
class CancellationTokenRegistration {
public:
    CancellationTokenRegistration() = default;
    // The callback will not run; harmless when it already ran or its source is gone.
    void Dispose();

private:
    friend class CancellationToken;
    CancellationTokenRegistration(std::weak_ptr<detail::CancelState> s, uint64_t id) : state_(std::move(s)), id_(id) {}
    std::weak_ptr<detail::CancelState> state_;
    uint64_t id_ = 0;
};

namespace detail {
struct CancelState {
    bool canceled = false;
    bool disposed = false;
    uint64_t nextId = 0;
    std::vector<std::pair<uint64_t, std::function<void()>>> callbacks;
    std::vector<CancellationTokenRegistration> links;  // a linked source's registrations on its parents
    // Marks the state cancelled and runs its callbacks (an exception escaping one is logged; the rest run).
    static void Cancel(const std::shared_ptr<CancelState>& s);
};
}  // namespace detail

class CancellationToken {
public:
    // The token that is never cancelled.
    static const CancellationToken None;

    CancellationToken() = default;
    bool IsCancellationRequested() const noexcept { return state_ && state_->canceled; }
    // False for None (and for the token of a moved-from source).
    bool CanBeCanceled() const noexcept { return state_ != nullptr; }
    // Throws OperationCanceledException when cancellation was requested.
    void ThrowIfCancellationRequested() const;
    // Runs callback when the token is cancelled, or at once when it already is (then the registration is
    // empty). A token that can never be cancelled never runs it.
    CancellationTokenRegistration Register(std::function<void()> callback) const;

    bool operator==(const CancellationToken& o) const noexcept { return state_ == o.state_; }

private:
    friend class CancellationTokenSource;
    explicit CancellationToken(std::shared_ptr<detail::CancelState> s) : state_(std::move(s)) {}
    std::shared_ptr<detail::CancelState> state_;
};

inline const CancellationToken CancellationToken::None{};

// Hands out tokens and cancels them. Move-only; destroying a source disposes it but does not cancel it.
class CancellationTokenSource {
public:
    CancellationTokenSource();
    ~CancellationTokenSource();
    CancellationTokenSource(CancellationTokenSource&& o) noexcept : state_(std::move(o.state_)) {}
    // Disposes the source this one replaces.
    CancellationTokenSource& operator=(CancellationTokenSource&& o) noexcept;
    CancellationTokenSource(const CancellationTokenSource&) = delete;
    CancellationTokenSource& operator=(const CancellationTokenSource&) = delete;

    CancellationToken Token() const { return CancellationToken(state_); }
    bool IsCancellationRequested() const noexcept { return state_ && state_->canceled; }
    // Cancels the tokens (once; later calls do nothing). Does nothing after Dispose.
    void Cancel();
    // Cancels after the given time has passed (counted like Delay with that type), unless the source was
    // disposed or destroyed meanwhile. Needs a running World.
    void CancelAfter(double seconds, DelayType type = DelayType::Realtime);
    // Drops the registered callbacks and the links to parent tokens; the source can no longer cancel. Tokens
    // already handed out keep reading whether cancellation was requested before.
    void Dispose();

    // A source that is also cancelled when any of the given tokens is (at once if one already is).
    static CancellationTokenSource CreateLinkedTokenSource(std::initializer_list<CancellationToken> tokens);
    static CancellationTokenSource CreateLinkedTokenSource(const CancellationToken& a, const CancellationToken& b) {
        return CreateLinkedTokenSource({a, b});
    }

private:
    std::shared_ptr<detail::CancelState> state_;
};

// A token cancelled when the component is destroyed (alone, or with its object), right after its
// OnDestroy. Repeated calls return the same token. A null or already dying component gives a cancelled token.
CancellationToken GetCancellationTokenOnDestroy(Component* component);
// The same for a GameObject (cancelled when it or a parent is destroyed).
CancellationToken GetCancellationTokenOnDestroy(GameObject* gameObject);

}  // namespace engine
