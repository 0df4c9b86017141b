#pragma once
// The injection container: bindings from a type asked for (the contract) to how its object is made, and the
// life of the objects it made.
//
// This header is the binding language that installers and injected classes write, and nothing more: it does
// not bring in the World, the scene manager or the frame loop. What ties a container to a running world (the
// tick hooks, the search of the loaded scenes, the project and scene contexts) lives in DiContainer.cpp,
// ProjectContext and SceneContext.
//
//     container.Bind<IDatabaseService>().To<DatabaseService>().AsSingle();
//     container.BindInterfacesTo<GarageController>().AsSingle();           // to GarageController::Interfaces
//     container.BindInterfacesAndSelfTo<Wallet>().AsSingle().WithArguments(100);
//     container.Bind<Settings>().FromInstance(&settings);                  // not owned
//     container.Bind<GarageView>().FromInstance(view);                     // a scene component
//     container.Bind<CarView>().FromComponentInNewPrefab(carPrefab).UnderTransform(garageRoot).AsSingle()
//         .OnInstantiated([](DiContainer&, CarView* v) { v->Hide(); });
//     container.Bind<IPainter>().To<SafePainter>().AsSingle().WhenInjectedInto<KidsCanvas>();
//     container.Bind<Cursor>().AsSingle().NonLazy();                      // made when the context starts
//     container.BindExecutionOrder<DatabaseService>(-10);                  // its hooks run earlier
//
// Classes say what their constructor takes and what they are with Deps and Interfaces (see Deps.h).
//
// Resolution rules:
// - Resolve<T>() finds the bindings of T in this container whose condition holds (WhenInjectedInto: the
//   object being built is of that class); when there are none it asks the parent container, and so on.
//   Bindings with a condition that holds win over bindings without one; two candidates of the same kind
//   are an error. No candidate anywhere throws InjectionError:
//       [DiContainer] Unable to resolve 'IDatabaseService' while building 'GarageController'
// - ResolveAll<T>() returns every candidate: this container's in binding order, then the parent's.
// - A circular dependency throws InjectionError naming the chain, before the stack can overflow.
// - AsSingle: one object per concrete type in this container (bindings of the same type share it);
//   AsTransient (the default for To<T>): a new object every time. Instances, prefab copies made AsSingle and
//   components found in the hierarchy are made once.
// - The container owns what it constructs and deletes it when it shuts down, newest first. It does not own
//   instances given to it; prefab copies belong to their scene (the project container's, made without a
//   parent, survive scene loads).
// - Dispose hooks run while every object is alive and may resolve. Once deleting begins, resolving from
//   this container (a destructor asking for anything, a child container reaching it) throws InjectionError:
//       [DiContainer] Unable to resolve 'IPrinter' while the container deletes its objects (...)
//   so no destructor can reach an object already deleted, nor build a new one during tear-down. Afterwards
//   the container answers "[DiContainer] Unable to resolve 'X': the container has shut down".
// - Constructor injection first (Deps), then Inject(DiContainer&) if the class has one, then OnInstantiated.
//   Components of a prefab copy are injected after they are built and before they wake (Awake).
//
// Life: ResolveRoots() makes the non-lazy objects and every object bound to a hook interface (see Hooks.h);
// Start() then runs Initialize and starts the tick hooks; Shutdown() (also run by the destructor) stops the
// ticks, runs Dispose in the reverse order of Initialize, and deletes the objects it owns.
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/di/Deps.h"
#include "engine/di/Hooks.h"
#include "engine/di/InjectionError.h"
#include "engine/di/SignalBus.h"
#include "engine/di/TypeName.h"

namespace engine {
class Scene;
}

namespace engine::di {

class DiContainer;
class TickRunner;
template <class T>
class ConcreteBinder;
template <class... Contracts>
class ContractBinder;

namespace detail {

using Caster = void* (*)(void*);
template <class To, class From>
void* CastTo(void* p) {
    return static_cast<To*>(static_cast<From*>(p));
}

struct TypeCast {
    std::type_index type;
    Caster cast;
};

// A type with its hash worked out once (hashing a type_index hashes its mangled name every time).
struct TypeKey {
    std::type_index type;
    size_t hash;
    bool operator==(const TypeKey& o) const { return hash == o.hash && type == o.type; }
};
struct TypeKeyHash {
    size_t operator()(const TypeKey& k) const noexcept { return k.hash; }
};
inline TypeKey KeyOf(std::type_index type) { return TypeKey{type, type.hash_code()}; }
template <class T>
const TypeKey& KeyOf() {
    static const TypeKey key = KeyOf(typeid(T));
    return key;
}

enum class Provider { None, Construct, Instance, Prefab, Hierarchy, Method };
enum class Scope { Transient, Single };

struct Binding {
    uint64_t seq = 0;
    std::vector<TypeCast> contracts;  // cast == nullptr until the concrete type is known
    const std::vector<TypeCast>* known = nullptr;  // further types the object can be read as
    Object* (*asObject)(void*) = nullptr;
    std::type_index concrete = typeid(void);
    Provider provider = Provider::None;
    Scope scope = Scope::Transient;
    bool nonLazy = false;
    std::vector<std::type_index> whenInjectedInto;
    std::vector<std::any> args;
    void* instance = nullptr;  // the instance given, or the one made once
    std::function<void*(DiContainer&, Binding&)> make;
    std::function<void(DiContainer&, void*)> onInstantiated;
    PrefabPtr prefabHold;
    const Prefab* prefab = nullptr;
    Ref<Transform> parent;
};

template <class T>
concept HasDeps = requires { typename T::Deps; };
template <class T>
concept HasInterfaces = requires { typename T::Interfaces; };
template <class T>
concept HasInjectMethod = requires(T& t, DiContainer& c) { t.Inject(c); };
// What the container can build with new: a class that is not abstract and not a component, with Deps or a
// default constructor.
template <class T>
concept Constructible = std::is_class_v<T> && !std::is_abstract_v<T> && !std::is_base_of_v<Component, T> &&
                        (HasDeps<T> || std::is_default_constructible_v<T>);

template <class T>
struct PointerVector : std::false_type {};
template <class T>
struct PointerVector<std::vector<T*>> : std::true_type {
    using Element = std::remove_cv_t<T>;
};

template <class... Ts>
struct TypeList {};
template <class T>
struct InterfacesOf {
    using type = TypeList<>;
};
template <HasInterfaces T>
struct InterfacesOf<T> {
    using type = T::Interfaces;
};
template <class... Ts>
struct AsTypeList;
template <class... Ts>
struct AsTypeList<Interfaces<Ts...>> {
    using type = TypeList<Ts...>;
};
template <>
struct AsTypeList<TypeList<>> {
    using type = TypeList<>;
};

// Every contract BindInterfacesTo<T> binds: T::Interfaces, then the hook interfaces T derives from.
template <class T>
std::vector<TypeCast> InterfaceCasts() {
    std::vector<TypeCast> out;
    auto add = [&out](std::type_index t, Caster c) {
        for (auto& e : out)
            if (e.type == t) return;
        out.push_back({t, c});
    };
    [&]<class... Is>(TypeList<Is...>) {
        static_assert((std::is_base_of_v<Is, T> && ...), "Every type in Interfaces must be a base of the class");
        (add(typeid(Is), &CastTo<Is, T>), ...);
    }(typename AsTypeList<typename InterfacesOf<T>::type>::type{});
    if constexpr (std::is_base_of_v<IInitializable, T>) add(typeid(IInitializable), &CastTo<IInitializable, T>);
    if constexpr (std::is_base_of_v<ITickable, T>) add(typeid(ITickable), &CastTo<ITickable, T>);
    if constexpr (std::is_base_of_v<IFixedTickable, T>) add(typeid(IFixedTickable), &CastTo<IFixedTickable, T>);
    if constexpr (std::is_base_of_v<ILateTickable, T>) add(typeid(ILateTickable), &CastTo<ILateTickable, T>);
    if constexpr (std::is_base_of_v<IDisposable, T>) add(typeid(IDisposable), &CastTo<IDisposable, T>);
    return out;
}

// The types an object of class T can be read as through Resolved::As: T, its interfaces, Object.
template <class T>
const std::vector<TypeCast>* KnownCasts() {
    static const std::vector<TypeCast> casts = [] {
        std::vector<TypeCast> v{{typeid(T), &CastTo<T, T>}};
        for (auto& c : InterfaceCasts<T>()) v.push_back(c);
        if constexpr (std::is_base_of_v<Object, T>) v.push_back({typeid(Object), &CastTo<Object, T>});
        return v;
    }();
    return &casts;
}

template <class T>
Object* AsObjectOf(void* p) {
    if constexpr (std::is_base_of_v<Object, T>)
        return static_cast<T*>(p);
    else
        return nullptr;
}

// String literals become std::string arguments; everything else is kept as its decayed type.
template <class A>
std::any MakeArgument(A&& a) {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*>)
        return std::any(std::string(a));
    else
        return std::any(D(std::forward<A>(a)));
}

// One step of the chain of objects being built (or injected) right now.
struct BuildFrame {
    std::type_index type;
    const DiContainer* container;
    const Binding* binding;
    bool constructing;  // false while a component or an existing object is being injected
};
class FrameScope {
public:
    FrameScope(std::type_index type, const DiContainer* container, const Binding* binding, bool constructing);
    ~FrameScope();
    FrameScope(const FrameScope&) = delete;
    FrameScope& operator=(const FrameScope&) = delete;
};
// The class being built or injected right now (typeid(void) at the top level).
std::type_index CurrentInjectee();

[[noreturn]] void ThrowMissingArgument(std::type_index param, std::type_index owner);

}  // namespace detail

// The result of resolving by a type value: the object as the type asked for, and as anything else it is known
// to be (its concrete class, its Interfaces, the contracts of its binding; any class through dynamic_cast when
// it is an engine Object).
class Resolved {
public:
    Resolved() = default;
    explicit operator bool() const { return ptr_ != nullptr; }
    // The object as the type asked for: static_cast it to that type.
    void* get() const { return ptr_; }
    std::type_index type() const { return type_; }
    template <class U>
    U* As() const {
        if (!ptr_) return nullptr;
        if (std::type_index(typeid(U)) == type_) return static_cast<U*>(ptr_);
        if (void* p = CastTo(typeid(U))) return static_cast<U*>(p);
        if constexpr (std::is_class_v<U>)
            if (Object* o = AsObject()) return dynamic_cast<U*>(o);
        return nullptr;
    }

private:
    friend class DiContainer;
    void* CastTo(std::type_index target) const;
    Object* AsObject() const;
    void* ptr_ = nullptr;
    void* concrete_ = nullptr;
    std::type_index type_ = typeid(void);
    const detail::Binding* binding_ = nullptr;
};

class DiContainer {
public:
    explicit DiContainer(DiContainer* parent = nullptr);
    ~DiContainer();
    DiContainer(const DiContainer&) = delete;
    DiContainer& operator=(const DiContainer&) = delete;

    DiContainer* parent() const { return parent_; }
    // The scene of a scene context's container (FromComponentInHierarchy looks there), else null.
    Scene* scene() const { return scene_; }
    void SetScene(Scene* scene) { scene_ = scene; }
    // Prefab copies made without a parent survive scene loads (the project container).
    void SetKeepsPrefabCopiesAcrossScenes(bool keep) { keepPrefabCopies_ = keep; }

    // ------------------------------------------------------------------------------------------ binding

    template <class... Contracts>
    ContractBinder<Contracts...> Bind();
    template <class T>
    ConcreteBinder<T> BindInterfacesTo();
    template <class T>
    ConcreteBinder<T> BindInterfacesAndSelfTo();
    // Bind<T>().FromInstance(instance).
    template <class T>
    ConcreteBinder<T> BindInstance(T* instance);
    // Hooks (Initialize, Tick, ..., Dispose) of objects of class T run at this order (default 0, lower first).
    template <class T>
    void BindExecutionOrder(int order) {
        executionOrders_[typeid(T)] = order;
    }
    // Declares a signal on this container's own SignalBus (SignalBusInstaller::Install puts one there).
    template <class S>
    SignalDeclarationBuilder DeclareSignal(SignalId id = {}) {
        return LocalSignalBus().DeclareSignal<S>(std::move(id));
    }

    // ------------------------------------------------------------------------------------------ resolution

    template <class T>
    T* Resolve() {
        if constexpr (std::is_same_v<std::remove_cv_t<T>, DiContainer>)
            return this;
        else
            return static_cast<T*>(ResolveErased(detail::KeyOf<T>(), true));
    }
    template <class T>
    T* TryResolve() {
        if constexpr (std::is_same_v<std::remove_cv_t<T>, DiContainer>)
            return this;
        else
            return static_cast<T*>(ResolveErased(detail::KeyOf<T>(), false));
    }
    template <class T>
    std::vector<T*> ResolveAll() {
        std::vector<void*> raw;
        ResolveAllErased(detail::KeyOf<T>(), raw);
        std::vector<T*> out;
        out.reserve(raw.size());
        for (void* p : raw) out.push_back(static_cast<T*>(p));
        return out;
    }
    // By a type value known only at run time (a window class looked up by type, for instance).
    Resolved Resolve(std::type_index type);
    Resolved TryResolve(std::type_index type);
    // Bound here or in a parent.
    template <class T>
    bool HasBinding() const {
        return HasBinding(typeid(T));
    }
    bool HasBinding(std::type_index type) const;
    bool HasLocalBinding(std::type_index type) const;

    // ------------------------------------------------------------------------------------------ building

    // A new T, not bound and not owned: its Deps come from extraArgs (by exact type) first, then from this
    // container; then Inject(DiContainer&) if it has one.
    template <class T, class... Args>
    std::unique_ptr<T> Instantiate(Args&&... extraArgs) {
        std::vector<std::any> args{detail::MakeArgument(std::forward<Args>(extraArgs))...};
        return Construct<T>(&args, nullptr);
    }
    // Calls object.Inject(*this) (field and method injection of an existing object).
    template <class T>
    void Inject(T& object) {
        static_assert(detail::HasInjectMethod<T>, "The object has no Inject(DiContainer&)");
        detail::FrameScope frame(typeid(object), this, nullptr, false);
        object.Inject(*this);
    }
    // Injects every IInjectable component of the object and its children (inactive ones too), parents first.
    void InjectGameObject(GameObject* root);
    // The same for every object of a scene (all gathered before the first is injected).
    void InjectScene(Scene* scene);
    // A new copy of the prefab, its components injected before they wake.
    GameObject* InstantiatePrefab(const Prefab& prefab, Transform* parent = nullptr);
    template <class T>
    T* InstantiatePrefabForComponent(const Prefab& prefab, Transform* parent = nullptr) {
        GameObject* go = InstantiatePrefab(prefab, parent);
        T* c = go->GetComponentInChildren<T>(true);
        if (!c)
            throw InjectionError("[DiContainer] The prefab '" + prefab.name() + "' has no component '" +
                                 TypeName<T>() + "'");
        return c;
    }

    // ------------------------------------------------------------------------------------------ life

    void ResolveRoots();
    void Start();
    void Shutdown();
    bool rootsResolved() const { return rootsResolved_; }
    bool started() const { return started_; }
    bool isShutDown() const { return shutdown_; }
    // The classes whose Initialize has run, in the order it ran (a record of the context's start).
    const std::vector<std::type_index>& initialized() const { return initialized_; }

private:
    template <class T>
    friend class ConcreteBinder;
    template <class... Cs>
    friend class ContractBinder;
    friend class TickRunner;

    struct Entry {
        detail::Binding* binding;
        size_t contract;  // index into binding->contracts
    };

    detail::Binding& NewBinding(std::vector<std::type_index> contracts);
    template <class T, class... Contracts>
    void SetConcrete(detail::Binding& b);
    template <class T>
    void SetConstructProvider(detail::Binding& b);

    void* ResolveErased(const detail::TypeKey& type, bool required);
    void ResolveAllErased(const detail::TypeKey& type, std::vector<void*>& out);
    const Entry* FindOne(const detail::TypeKey& type, std::type_index injectee) const;
    void* InstanceOf(const Entry& e);
    void* GetOrCreate(detail::Binding& b);
    // Throws if the binding (or, with none, a new object of that class) is already being built.
    void CheckCycle(std::type_index concrete, const detail::Binding* b) const;
    SignalBus& LocalSignalBus();
    // Throws when this container is deleting its objects or has shut down.
    void RefuseIfEnding(std::type_index asked) const;
    int OrderOf(std::type_index type) const;
    template <class I>
    std::vector<I*> CollectHooks();
    void RunTicks(int kind);
    void InjectTargetsNow(void* targets);
    // The first object that search finds under a root of the container's scene (or of every loaded scene);
    // throws naming the type when there is none.
    void* FindInHierarchy(std::type_index type, void* (*search)(GameObject* root));

    template <class T>
    void Own(std::unique_ptr<T> object) {
        owned_.push_back({object.release(), [](void* p) { delete static_cast<T*>(p); }});
    }

    template <class T>
    std::unique_ptr<T> Construct(std::vector<std::any>* args, const detail::Binding* binding);
    template <class T, class... Ps>
    std::unique_ptr<T> BuildFromDeps(Deps<Ps...>*, std::vector<std::any>* args);
    template <class P, class Owner>
    std::remove_cvref_t<P> Provide(std::vector<std::any>* args, uint64_t& used);

    DiContainer* parent_;
    Scene* scene_ = nullptr;
    bool keepPrefabCopies_ = false;
    std::vector<std::unique_ptr<detail::Binding>> bindings_;
    std::unordered_map<detail::TypeKey, std::vector<Entry>, detail::TypeKeyHash> byContract_;
    std::unordered_map<std::type_index, void*> singles_;
    std::unordered_map<std::type_index, int> executionOrders_;
    struct Owned {
        void* ptr;
        void (*destroy)(void*);
    };
    std::vector<Owned> owned_;
    uint64_t nextSeq_ = 0;

    std::vector<IInitializable*> initializables_;
    std::vector<ITickable*> tickables_;
    std::vector<IFixedTickable*> fixedTickables_;
    std::vector<ILateTickable*> lateTickables_;
    std::vector<IDisposable*> disposables_;
    std::vector<std::type_index> initialized_;
    TickRunner* ticker_ = nullptr;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool rootsResolved_ = false;
    bool started_ = false;
    bool shutdown_ = false;
    bool deleting_ = false;  // from the first deletion of an owned object on
    bool closed_ = false;    // everything deleted, the bindings gone
};

// ---------------------------------------------------------------------------------------------- binders

// The binding of a known concrete class T.
template <class T>
class ConcreteBinder {
public:
    ConcreteBinder& AsSingle() {
        b_->scope = detail::Scope::Single;
        return *this;
    }
    ConcreteBinder& AsTransient() {
        b_->scope = detail::Scope::Transient;
        return *this;
    }
    // Made when the context starts rather than on first use.
    ConcreteBinder& NonLazy() {
        b_->nonLazy = true;
        return *this;
    }
    // Constructor arguments by exact type; they win over resolution. String literals count as std::string.
    template <class... Args>
    ConcreteBinder& WithArguments(Args&&... args) {
        (b_->args.push_back(detail::MakeArgument(std::forward<Args>(args))), ...);
        return *this;
    }
    // The binding applies only while an object of one of these classes is being built or injected.
    template <class... Classes>
    ConcreteBinder& WhenInjectedInto() {
        (b_->whenInjectedInto.push_back(typeid(Classes)), ...);
        return *this;
    }
    // An existing object (not owned).
    ConcreteBinder& FromInstance(T* instance) {
        if (!instance) throw InjectionError("[DiContainer] FromInstance of '" + TypeName<T>() + "' was given null");
        b_->provider = detail::Provider::Instance;
        b_->scope = detail::Scope::Single;
        b_->instance = instance;
        return *this;
    }
    // A component of a new copy of the prefab (the first T on its root or children).
    ConcreteBinder& FromComponentInNewPrefab(PrefabPtr prefab) {
        b_->prefabHold = std::move(prefab);
        return FromComponentInNewPrefab(*b_->prefabHold);
    }
    ConcreteBinder& FromComponentInNewPrefab(const Prefab& prefab) {
        b_->prefab = &prefab;
        b_->provider = detail::Provider::Prefab;
        b_->make = [](DiContainer& c, detail::Binding& b) -> void* {
            return c.InstantiatePrefabForComponent<T>(*b.prefab, b.parent.get());
        };
        return *this;
    }
    // Where new prefab copies go.
    ConcreteBinder& UnderTransform(Transform* parent) {
        b_->parent = parent;
        return *this;
    }
    // A component already in the scene (the container's scene, or every loaded scene), inactive ones too.
    ConcreteBinder& FromComponentInHierarchy() {
        b_->provider = detail::Provider::Hierarchy;
        b_->scope = detail::Scope::Single;
        b_->make = [](DiContainer& c, detail::Binding&) -> void* {
            return c.FindInHierarchy(typeid(T), [](GameObject* root) -> void* {
                return root->GetComponentInChildren<T>(true);
            });
        };
        return *this;
    }
    // Made by a function: fn(DiContainer&) returns std::unique_ptr<T> (owned by the container).
    template <class Fn>
    ConcreteBinder& FromMethod(Fn fn) {
        b_->provider = detail::Provider::Method;
        b_->make = [fn = std::move(fn)](DiContainer& c, detail::Binding&) mutable -> void* {
            std::unique_ptr<T> made = fn(c);
            if (!made) throw InjectionError("[DiContainer] The method bound to '" + TypeName<T>() + "' made nothing");
            T* raw = made.get();
            c.Own(std::move(made));
            return raw;
        };
        return *this;
    }
    // Runs right after the object is made (and injected; a prefab copy after it woke).
    ConcreteBinder& OnInstantiated(std::function<void(DiContainer&, T*)> fn) {
        b_->onInstantiated = [fn = std::move(fn)](DiContainer& c, void* p) { fn(c, static_cast<T*>(p)); };
        return *this;
    }

private:
    friend class DiContainer;
    template <class... Cs>
    friend class ContractBinder;
    ConcreteBinder(DiContainer& c, detail::Binding& b) : c_(&c), b_(&b) {}
    DiContainer* c_;
    detail::Binding* b_;
};

// The binding of one or more contracts whose concrete class is not chosen yet.
template <class... Contracts>
class ContractBinder {
    using First = std::tuple_element_t<0, std::tuple<Contracts...>>;

public:
    template <class T>
    ConcreteBinder<T> To() {
        c_->template SetConcrete<T, Contracts...>(*b_);
        if constexpr (detail::Constructible<T>) c_->template SetConstructProvider<T>(*b_);
        return ConcreteBinder<T>(*c_, *b_);
    }
    template <class T>
    ConcreteBinder<T> FromInstance(T* instance) {
        return To<T>().FromInstance(instance);
    }
    ConcreteBinder<First> FromComponentInNewPrefab(PrefabPtr prefab) {
        return To<First>().FromComponentInNewPrefab(std::move(prefab));
    }
    ConcreteBinder<First> FromComponentInNewPrefab(const Prefab& prefab) {
        return To<First>().FromComponentInNewPrefab(prefab);
    }
    ConcreteBinder<First> FromComponentInHierarchy() { return To<First>().FromComponentInHierarchy(); }
    // fn(DiContainer&) returns std::unique_ptr<U>, U being the concrete class.
    template <class Fn>
    auto FromMethod(Fn fn) {
        using U = typename std::invoke_result_t<Fn&, DiContainer&>::element_type;
        auto binder = To<U>();
        binder.FromMethod(std::move(fn));
        return binder;
    }
    // The contract is its own concrete class:
    ConcreteBinder<First> AsSingle() { return To<First>().AsSingle(); }
    ConcreteBinder<First> AsTransient() { return To<First>().AsTransient(); }
    ConcreteBinder<First> NonLazy() { return To<First>().NonLazy(); }
    template <class... Args>
    ConcreteBinder<First> WithArguments(Args&&... args) {
        auto binder = To<First>();
        binder.WithArguments(std::forward<Args>(args)...);
        return binder;
    }
    template <class... Classes>
    ConcreteBinder<First> WhenInjectedInto() {
        auto binder = To<First>();
        binder.template WhenInjectedInto<Classes...>();
        return binder;
    }

private:
    friend class DiContainer;
    ContractBinder(DiContainer& c, detail::Binding& b) : c_(&c), b_(&b) {}
    DiContainer* c_;
    detail::Binding* b_;
};

// ---------------------------------------------------------------------------------------------- templates

template <class... Contracts>
ContractBinder<Contracts...> DiContainer::Bind() {
    static_assert(sizeof...(Contracts) > 0, "Bind needs at least one type");
    detail::Binding& b = NewBinding({std::type_index(typeid(Contracts))...});
    ContractBinder<Contracts...> binder(*this, b);
    // Bind<Foo>() alone means Foo itself, made anew each time (as the later calls may still change).
    using First = std::tuple_element_t<0, std::tuple<Contracts...>>;
    if constexpr (sizeof...(Contracts) == 1 && detail::Constructible<First>) {
        SetConcrete<First, First>(b);
        SetConstructProvider<First>(b);
    }
    return binder;
}

template <class T>
ConcreteBinder<T> DiContainer::BindInterfacesTo() {
    auto casts = detail::InterfaceCasts<T>();
    static_assert(detail::HasInterfaces<T> || std::is_base_of_v<IInitializable, T> ||
                      std::is_base_of_v<ITickable, T> || std::is_base_of_v<IFixedTickable, T> ||
                      std::is_base_of_v<ILateTickable, T> || std::is_base_of_v<IDisposable, T>,
                  "BindInterfacesTo<T> needs T::Interfaces (using Interfaces = engine::Interfaces<...>)");
    std::vector<std::type_index> types;
    for (auto& c : casts) types.push_back(c.type);
    detail::Binding& b = NewBinding(std::move(types));
    for (size_t i = 0; i < casts.size(); ++i) b.contracts[i].cast = casts[i].cast;
    b.concrete = typeid(T);
    b.known = detail::KnownCasts<T>();
    b.asObject = &detail::AsObjectOf<T>;
    if constexpr (detail::Constructible<T>) SetConstructProvider<T>(b);
    return ConcreteBinder<T>(*this, b);
}

template <class T>
ConcreteBinder<T> DiContainer::BindInterfacesAndSelfTo() {
    auto casts = detail::InterfaceCasts<T>();
    std::vector<std::type_index> types;
    for (auto& c : casts) types.push_back(c.type);
    types.push_back(typeid(T));
    detail::Binding& b = NewBinding(std::move(types));
    for (size_t i = 0; i < casts.size(); ++i) b.contracts[i].cast = casts[i].cast;
    b.contracts.back().cast = &detail::CastTo<T, T>;
    b.concrete = typeid(T);
    b.known = detail::KnownCasts<T>();
    b.asObject = &detail::AsObjectOf<T>;
    if constexpr (detail::Constructible<T>) SetConstructProvider<T>(b);
    return ConcreteBinder<T>(*this, b);
}

template <class T>
ConcreteBinder<T> DiContainer::BindInstance(T* instance) {
    return Bind<T>().FromInstance(instance);
}

template <class T, class... Contracts>
void DiContainer::SetConcrete(detail::Binding& b) {
    static_assert(((std::is_base_of_v<Contracts, T> || std::is_same_v<Contracts, T>) && ...),
                  "To<T>(): T must be (or derive from) every bound type");
    detail::Caster casts[] = {&detail::CastTo<Contracts, T>...};
    for (size_t i = 0; i < sizeof...(Contracts); ++i) b.contracts[i].cast = casts[i];
    b.concrete = typeid(T);
    b.known = detail::KnownCasts<T>();
    b.asObject = &detail::AsObjectOf<T>;
    b.provider = detail::Provider::None;
    b.make = nullptr;
}

template <class T>
void DiContainer::SetConstructProvider(detail::Binding& b) {
    b.provider = detail::Provider::Construct;
    b.make = [](DiContainer& c, detail::Binding& binding) -> void* {
        std::unique_ptr<T> made = c.Construct<T>(&binding.args, &binding);
        T* raw = made.get();
        c.Own(std::move(made));
        return raw;
    };
}

template <class T>
std::unique_ptr<T> DiContainer::Construct(std::vector<std::any>* args, const detail::Binding* binding) {
    static_assert(!std::is_base_of_v<Component, T>,
                  "Components are not built with new: bind them FromInstance, FromComponentInNewPrefab or "
                  "FromComponentInHierarchy");
    static_assert(!std::is_abstract_v<T>, "An abstract class cannot be built: bind it To<a concrete class>()");
    // A bound object's frame is pushed by GetOrCreate; an unbound one (Instantiate) gets its own here.
    std::optional<detail::FrameScope> own;
    if (!binding) {
        CheckCycle(typeid(T), nullptr);
        own.emplace(typeid(T), this, nullptr, true);
    }
    std::unique_ptr<T> obj;
    if constexpr (detail::HasDeps<T>) {
        obj = BuildFromDeps<T>(static_cast<typename T::Deps*>(nullptr), args);
    } else {
        static_assert(std::is_default_constructible_v<T>,
                      "The class has no default constructor: declare its parameters with using Deps = engine::Deps<...>");
        obj = std::make_unique<T>();
    }
    if constexpr (detail::HasInjectMethod<T>) obj->Inject(*this);
    return obj;
}

template <class T, class... Ps>
std::unique_ptr<T> DiContainer::BuildFromDeps(Deps<Ps...>*, std::vector<std::any>* args) {
    static_assert(sizeof...(Ps) <= 64, "Too many constructor parameters");
    static_assert((!std::is_reference_v<Ps> && ...), "Deps lists parameters by value or pointer, not reference");
    uint64_t used = 0;
    // Braced initialisation: the parameters are resolved left to right.
    std::tuple<std::remove_cvref_t<Ps>...> values{Provide<Ps, T>(args, used)...};
    (void)used;
    return std::apply([](auto&... v) { return std::make_unique<T>(std::move(v)...); }, values);
}

template <class P, class Owner>
std::remove_cvref_t<P> DiContainer::Provide(std::vector<std::any>* args, uint64_t& used) {
    using V = std::remove_cvref_t<P>;
    if (args)
        for (size_t i = 0; i < args->size(); ++i)
            if (!(used & (uint64_t{1} << i)) && (*args)[i].type() == typeid(V)) {
                used |= uint64_t{1} << i;
                return std::any_cast<V>((*args)[i]);
            }
    if constexpr (std::is_pointer_v<V>) {
        return Resolve<std::remove_cv_t<std::remove_pointer_t<V>>>();
    } else if constexpr (detail::PointerVector<V>::value) {
        auto all = ResolveAll<typename detail::PointerVector<V>::Element>();
        return V(all.begin(), all.end());
    } else {
        detail::ThrowMissingArgument(typeid(V), typeid(Owner));
    }
}

}  // namespace engine::di
