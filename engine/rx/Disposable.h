#pragma once
// Ownership of a subscription (or of anything that must be undone once).
//
// A Disposable is a move-only handle: Dispose() runs its action once, later calls do nothing, and dropping
// the handle disposes it too. So a subscription lives exactly as long as the handle that holds it:
//
//     disposables_.Add(button.OnClick().Subscribe([this] { Open(); }));   // ends with disposables_
//     Observable<Unit>::Timer(2.0).Subscribe([this] { Hide(); }).AddTo(this);  // ends with this component
//
// A CompositeDisposable gathers handles and disposes them together; once it is disposed, anything added to it
// is disposed at once.
#include <functional>
#include <vector>

namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace engine::rx {

class CompositeDisposable;

class [[nodiscard]] Disposable {
public:
    Disposable() noexcept = default;
    explicit Disposable(std::function<void()> onDispose) : action_(std::move(onDispose)) {}
    Disposable(Disposable&& other) noexcept : action_(std::move(other.action_)) { other.action_ = nullptr; }
    // Disposes what this handle held before taking over the other one.
    Disposable& operator=(Disposable&& other) noexcept;
    Disposable(const Disposable&) = delete;
    Disposable& operator=(const Disposable&) = delete;
    ~Disposable() { Dispose(); }

    // A handle with nothing to dispose.
    static Disposable Empty() noexcept { return Disposable(); }
    // A handle that runs fn once when disposed.
    static Disposable Create(std::function<void()> fn) { return Disposable(std::move(fn)); }

    // Runs the action once; later calls do nothing.
    void Dispose() noexcept;
    // True once disposed (and for an empty handle).
    bool IsDisposed() const noexcept { return !action_; }

    // Hands the subscription to a composite (disposed with it).
    void AddTo(CompositeDisposable& composite) &&;
    // Ties the subscription to an object's life: disposed when it is destroyed (at once if it already is).
    void AddTo(Component* component) &&;
    void AddTo(GameObject* gameObject) &&;

private:
    std::function<void()> action_;
};

class CompositeDisposable {
public:
    CompositeDisposable() = default;
    CompositeDisposable(const CompositeDisposable&) = delete;
    CompositeDisposable& operator=(const CompositeDisposable&) = delete;
    ~CompositeDisposable() { Dispose(); }

    // Keeps d until the composite is cleared or disposed; once disposed, disposes d at once.
    void Add(Disposable d);
    // Disposes everything held, and everything added later.
    void Dispose() noexcept;
    // Disposes everything held but stays usable.
    void Clear() noexcept;
    bool IsDisposed() const { return disposed_; }
    // How many handles are held.
    size_t Count() const { return items_.size(); }

private:
    std::vector<Disposable> items_;
    bool disposed_ = false;
};

}  // namespace engine::rx
