#pragma once
// Signals: typed messages fired through a bus and delivered, inside the firing call, to everyone subscribed.
//
//     // in an installer
//     container.DeclareSignal<ScoreChanged>();
//     container.DeclareSignal<WindowOpened>().WithId(WindowLayer::Popup).OptionalSubscriber();
//     // anywhere with a SignalBus* (a constructor dependency)
//     auto token = bus->Subscribe<ScoreChanged>([this](const ScoreChanged& s) { Show(s.score); });
//     bus->Fire(ScoreChanged{12});
//     bus->Fire(WindowOpened{"Garage"}, WindowLayer::Popup);   // or bus->FireId(WindowLayer::Popup, ...)
//     bus->Unsubscribe(token);
//     Disposable d = bus->GetStream<ScoreChanged>().Subscribe(...);   // the same, as an rx stream
//
// Rules:
// - A declaration is a signal type plus an optional SignalId. Firing, subscribing or asking for a stream of a
//   signal looks for its declaration on this bus first, then on the parent buses (a scene's bus has the
//   project's as parent): a signal declared only in the project context and fired in a scene reaches the
//   project's subscribers; if the scene bus declares it too, the scene's declaration holds.
// - Firing (or subscribing to) an undeclared signal throws, naming the signal and its id. Firing a signal
//   nobody listens to throws too, unless it was declared with OptionalSubscriber(). TryFire does neither.
// - Handlers run in the order they subscribed. Subscribing or unsubscribing inside a handler is safe: the
//   change applies from the next fire. An exception from a handler goes to the firing caller.
// - Everything subscribed through a bus is unsubscribed when that bus is destroyed (a scene's bus at scene
//   unload), also where it went to a parent's declaration.
// - Declaring a signal twice is harmless.
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/di/SignalId.h"
#include "engine/rx/Observable.h"

namespace engine::di {

class SignalBus;

namespace detail {
struct SignalHandler {
    uint64_t id;
    std::function<void(const void*)> fn;
    bool alive = true;
};
struct SignalDeclaration {
    const std::type_info* type;
    SignalId id;
    bool optionalSubscriber = false;
    std::vector<std::shared_ptr<SignalHandler>> handlers;
    uint64_t nextId = 0;
    int depth = 0;  // fires in progress
    bool dirty = false;
};
}  // namespace detail

// What Subscribe returns, for Unsubscribe. A plain value: copying it does not subscribe twice.
struct SignalSubscription {
    std::weak_ptr<detail::SignalDeclaration> declaration;
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

// Returned by DeclareSignal; its calls shape the declaration made.
class SignalDeclarationBuilder {
public:
    SignalDeclarationBuilder& WithId(SignalId id);
    // Firing with nobody subscribed is fine for this signal.
    SignalDeclarationBuilder& OptionalSubscriber();
    SignalDeclarationBuilder& RequireSubscriber();

private:
    friend class SignalBus;
    SignalDeclarationBuilder(SignalBus& bus, const std::type_info& type, SignalId id, bool created)
        : bus_(&bus), type_(&type), id_(std::move(id)), created_(created) {}
    SignalBus* bus_;
    const std::type_info* type_;
    SignalId id_;
    bool created_;  // this builder made the declaration (so WithId may move it)
};

class SignalBus {
public:
    explicit SignalBus(SignalBus* parent = nullptr);
    ~SignalBus();
    SignalBus(const SignalBus&) = delete;
    SignalBus& operator=(const SignalBus&) = delete;

    SignalBus* parent() const { return parent_; }

    template <class S>
    SignalDeclarationBuilder DeclareSignal(SignalId id = {}) {
        return Declare(typeid(S), std::move(id));
    }
    // Declared here or on a parent bus.
    template <class S>
    bool IsDeclared(const SignalId& id = {}) const {
        return Find(typeid(S), id) != nullptr;
    }

    template <class S>
    void Fire(const S& signal, const SignalId& id = {}) {
        FireErased(typeid(S), id, &signal, false);
    }
    template <class S>
    void Fire() {
        Fire(S{});
    }
    template <class S>
    void FireId(const SignalId& id, const S& signal) {
        FireErased(typeid(S), id, &signal, false);
    }
    // Fires if declared; returns whether it was. No subscriber needed.
    template <class S>
    bool TryFire(const S& signal, const SignalId& id = {}) {
        return FireErased(typeid(S), id, &signal, true);
    }

    // handler takes (const S&) or nothing.
    template <class S, class F>
    SignalSubscription Subscribe(F&& handler, const SignalId& id = {}) {
        std::function<void(const void*)> fn;
        if constexpr (std::is_invocable_v<F&, const S&>) {
            fn = [h = std::forward<F>(handler)](const void* p) mutable { h(*static_cast<const S*>(p)); };
        } else {
            static_assert(std::is_invocable_v<F&>, "A signal handler takes (const S&) or nothing");
            fn = [h = std::forward<F>(handler)](const void*) mutable { h(); };
        }
        return SubscribeErased(typeid(S), id, std::move(fn));
    }
    void Unsubscribe(const SignalSubscription& subscription);
    // The same, checking that the subscription is one to S.
    template <class S>
    void Unsubscribe(const SignalSubscription& subscription) {
        CheckType(subscription, typeid(S));
        Unsubscribe(subscription);
    }

    // The signal as an rx stream (it never completes). Throws at once if the signal is not declared.
    template <class S>
    rx::Observable<S> GetStream(const SignalId& id = {}) {
        FindOrThrow(typeid(S), id, "Asked for the stream of");
        return rx::Observable<S>([this, alive = std::weak_ptr<int>(alive_), id](rx::Observer<S> o) -> rx::Disposable {
            if (alive.expired()) return rx::Disposable();
            SignalSubscription sub = Subscribe<S>([o = std::move(o)](const S& s) { o.OnNext(s); }, id);
            return rx::Disposable([this, alive, sub] {
                if (!alive.expired()) Unsubscribe(sub);
            });
        });
    }

    // Live handlers of the declaration that a fire of S with this id would reach.
    template <class S>
    int SubscriberCount(const SignalId& id = {}) const {
        return CountAlive(Find(typeid(S), id).get());
    }

private:
    friend class SignalDeclarationBuilder;
    struct Key {
        std::type_index type;
        SignalId id;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const { return k.type.hash_code() * 31 + k.id.Hash(); }
    };
    using DeclarationPtr = std::shared_ptr<detail::SignalDeclaration>;

    SignalDeclarationBuilder Declare(const std::type_info& type, SignalId id);
    DeclarationPtr FindLocal(const std::type_info& type, const SignalId& id) const;
    DeclarationPtr Find(const std::type_info& type, const SignalId& id) const;
    DeclarationPtr FindOrThrow(const std::type_info& type, const SignalId& id, const char* what) const;
    bool FireErased(const std::type_info& type, const SignalId& id, const void* signal, bool tryOnly);
    SignalSubscription SubscribeErased(const std::type_info& type, const SignalId& id,
                                       std::function<void(const void*)> fn);
    static int CountAlive(const detail::SignalDeclaration* d);
    static void RemoveHandler(detail::SignalDeclaration& d, uint64_t id);
    static void CheckType(const SignalSubscription& s, const std::type_info& type);

    SignalBus* parent_;
    std::unordered_map<Key, DeclarationPtr, KeyHash> declarations_;
    std::vector<SignalSubscription> subscriptions_;  // made through this bus
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace engine::di
