/*
 * Ends a subscription's life by running its undo action, either directly or when the owner it was
 * added to goes away. Composites and destroy listeners both finish in Disposable::Dispose, which
 * empties the handle before it calls out.
 */
#include "engine/rx/Disposable.h"

#include <memory>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace engine::rx {

Disposable& Disposable::operator=(Disposable&& other) noexcept {
    if (this != &other) {
        Dispose();
        action_ = std::move(other.action_);
        // A moved-from std::function may still hold something; clearing it keeps the action from
        // running twice.
        other.action_ = nullptr;
    }
    return *this;
}

void Disposable::Dispose() noexcept {
    if (!action_) return;
    // The action runs from a local, so it may dispose or even destroy this handle while running.
    auto action = std::move(action_);
    action_ = nullptr;
    try {
        action();
    } catch (...) {
        Debug::LogException(std::current_exception());
    }
}

void Disposable::AddTo(CompositeDisposable& composite) && { composite.Add(std::move(*this)); }

void Disposable::AddTo(Component* component) && {
    if (!component || component->IsDestroying()) {
        Dispose();
        return;
    }
    // Shared ownership makes the listener copyable, which a lambda holding the move-only handle
    // would not be.
    auto held = std::make_shared<Disposable>(std::move(*this));
    component->AddDestroyListener([held] { held->Dispose(); });
}

void Disposable::AddTo(GameObject* gameObject) && {
    if (!gameObject || gameObject->IsDestroying()) {
        Dispose();
        return;
    }
    auto held = std::make_shared<Disposable>(std::move(*this));
    gameObject->AddDestroyListener([held] { held->Dispose(); });
}

void CompositeDisposable::Add(Disposable d) {
    if (disposed_) {
        d.Dispose();
        return;
    }
    if (d.IsDisposed()) return;
    items_.push_back(std::move(d));
}

void CompositeDisposable::Dispose() noexcept {
    // Set first, so handles added by the running actions are disposed at once.
    disposed_ = true;
    Clear();
}

void CompositeDisposable::Clear() noexcept {
    // Disposing may add to this composite (or clear it again): work on a list of our own.
    auto items = std::move(items_);
    items_.clear();
    for (auto& d : items) d.Dispose();
}

}  // namespace engine::rx
