/*
 * Resolves objects by type from bindings, keeps single ones for reuse, injects components in
 * scenes and prefab copies, and drives the container's life from first construction to deletion. A
 * request walks from the asking container through its parents; the container that holds a matching
 * binding makes or reuses the object. A per-thread stack of build frames runs alongside, telling
 * conditional bindings who is asking, exposing cycles and giving error messages their object
 * graph. ResolveRoots builds the non-lazy objects and collects the hooks, Start initializes them
 * and joins the world's TickRunner, and Shutdown disposes and then deletes. Hooks can end the
 * container that is calling them, so the loops around them check a shared liveness flag after each
 * call.
 */
#include "engine/di/DiContainer.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/World.h"

namespace engine::di {

// ---------------------------------------------------------------------------------------------- build frames

namespace detail {

namespace {
// No threads of the game's own: one chain per thread is all there is.
thread_local std::vector<BuildFrame> t_frames;
}  // namespace

// The pop sits in the destructor, so a constructor that throws still leaves the stack balanced for
// the next resolve. Scopes must nest strictly, because the pop takes whatever frame is on top.
FrameScope::FrameScope(std::type_index type, const DiContainer* container, const Binding* binding, bool constructing) {
    t_frames.push_back(BuildFrame{type, container, binding, constructing});
}
FrameScope::~FrameScope() { t_frames.pop_back(); }

// With nothing being built the answer is typeid(void), so a direct resolve from outside matches no
// condition that names a real injectee and gets the unconditional binding.
std::type_index CurrentInjectee() { return t_frames.empty() ? std::type_index(typeid(void)) : t_frames.back().type; }

namespace {
std::string Quoted(std::type_index t) { return "'" + TypeName(t) + "'"; }

// " while building 'X'" (and the chain that led there when it is longer).
std::string WhileBuilding() {
    if (t_frames.empty()) return "";
    std::string s = " while building " + Quoted(t_frames.back().type);
    // With frames A then B the text is " while building 'B' (object graph: 'A' -> 'B')"; with A
    // alone the graph part is left out. The text is built before the throw unwinds the frames, so
    // the chain is still complete.
    if (t_frames.size() > 1) {
        s += " (object graph: ";
        for (size_t i = 0; i < t_frames.size(); ++i) s += (i ? " -> " : "") + Quoted(t_frames[i].type);
        s += ")";
    }
    return s;
}
}  // namespace

void ThrowMissingArgument(std::type_index param, std::type_index owner) {
    throw InjectionError("[DiContainer] No argument of type " + Quoted(param) + " was given for " + Quoted(owner) +
                         " (pass it with WithArguments or Instantiate)" + WhileBuilding());
}

}  // namespace detail

using detail::Binding;
using detail::Provider;
using detail::Scope;

// ---------------------------------------------------------------------------------------------- Resolved

void* Resolved::CastTo(std::type_index target) const {
    // Each cast starts from the concrete pointer, not from the pointer cast to the requested
    // contract. The binding's contracts are tried first, skipping those without a caster, then its
    // list of known types; a type in neither gives null. The binding belongs to the container, so
    // a Resolved must not be used after Shutdown has freed the bindings.
    if (!binding_) return nullptr;
    for (auto& c : binding_->contracts)
        if (c.type == target && c.cast) return c.cast(concrete_);
    if (binding_->known)
        for (auto& c : *binding_->known)
            if (c.type == target) return c.cast(concrete_);
    return nullptr;
}

// Null for an empty result, and also for a binding that carries no conversion to Object.
Object* Resolved::AsObject() const { return binding_ && binding_->asObject ? binding_->asObject(concrete_) : nullptr; }

// ---------------------------------------------------------------------------------------------- ticking

// Runs the tick hooks of every started container of a world, in the order they started (the project
// context's first). One per world.
class TickRunner final : public WorldService {
public:
    // Among the Update phase's hooks the tickables come first (frame streams and tasks follow).
    static constexpr int kUpdateOrder = -1000;

    explicit TickRunner(World& world) : world_(world) {
        // The number handed to Run is the kind that RunTicks selects its list by: 0 for Update, 1
        // for FixedUpdate, 2 for LateUpdate.
        hooks_[0] = world.AddHook(Phase::Update, [this] { Run(0); }, kUpdateOrder);
        hooks_[1] = world.AddHook(Phase::FixedUpdate, [this] { Run(1); }, kUpdateOrder);
        hooks_[2] = world.AddHook(Phase::LateUpdate, [this] { Run(2); }, kUpdateOrder);
    }
    // The hooks capture this, so they must leave the world before the runner is freed. Containers
    // that live longer get their ticker_ cleared, so that their later Shutdown does not call
    // Remove on a dead runner.
    ~TickRunner() override {
        for (auto h : hooks_) world_.RemoveHook(h);
        for (DiContainer* c : containers_)
            if (c) c->ticker_ = nullptr;
    }
    void Add(DiContainer* c) { containers_.push_back(c); }
    void Remove(DiContainer* c) {
        // The slot is blanked rather than erased because Run may be walking the list by index, and
        // erasing would shift the remaining containers and skip one. With no walk in progress the
        // holes are dropped at once.
        for (auto& p : containers_)
            if (p == c) p = nullptr;
        if (depth_ == 0) std::erase(containers_, nullptr);
    }

private:
    void Run(int kind) {
        ++depth_;
        // The count is taken up front, so a container that starts during this pass waits for the
        // next one. Indexing also survives the vector growing in the meantime.
        const size_t n = containers_.size();
        for (size_t i = 0; i < n; ++i)
            if (DiContainer* c = containers_[i]) c->RunTicks(kind);
        // Passes can nest when a tick runs another, so the outermost one alone removes the holes.
        if (--depth_ == 0) std::erase(containers_, nullptr);
    }
    World& world_;
    World::HookId hooks_[3] = {};
    std::vector<DiContainer*> containers_;
    int depth_ = 0;
};

void DiContainer::RunTicks(int kind) {
    // A tick may end this container (and free it): hold on to its liveness, not to its members.
    std::shared_ptr<bool> alive = alive_;
    // The list is the container's own member, so its size may be read again only after the check
    // below. That check tests alive first, since shutdown_ is itself a member and cannot be read
    // once the container is freed.
    auto run = [&](auto& list, auto call) {
        for (size_t i = 0; i < list.size(); ++i) {
            RunLogged([&] { call(list[i]); });
            if (!*alive || shutdown_) return;
        }
    };
    if (kind == 0) run(tickables_, [](ITickable* t) { t->Tick(); });
    if (kind == 1) run(fixedTickables_, [](IFixedTickable* t) { t->FixedTick(); });
    if (kind == 2) run(lateTickables_, [](ILateTickable* t) { t->LateTick(); });
}

// ---------------------------------------------------------------------------------------------- DiContainer

DiContainer::DiContainer(DiContainer* parent) : parent_(parent) {}

// Shutdown runs while the members are still intact. The flag drops afterwards, and loops further
// up the call stack see it through their own copy of the shared pointer.
DiContainer::~DiContainer() {
    Shutdown();
    *alive_ = false;
}

// Registers the binding under each contract before anything says how to make it; the caller fills
// in the returned reference. Bindings are held by pointer, so that reference stays valid as more
// are added. An entry stores the contract's index, by which InstanceOf later finds the caster.
Binding& DiContainer::NewBinding(std::vector<std::type_index> contracts) {
    auto b = std::make_unique<Binding>();
    b->seq = ++nextSeq_;
    for (size_t i = 0; i < contracts.size(); ++i) {
        b->contracts.push_back({contracts[i], nullptr});
        byContract_[detail::KeyOf(contracts[i])].push_back(Entry{b.get(), i});
    }
    bindings_.push_back(std::move(b));
    return *bindings_.back();
}

// Conditions are ignored here: a type bound only for certain injectees still counts as bound, even
// where a resolve would find nothing.
bool DiContainer::HasLocalBinding(std::type_index type) const {
    auto it = byContract_.find(detail::KeyOf(type));
    return it != byContract_.end() && !it->second.empty();
}

bool DiContainer::HasBinding(std::type_index type) const {
    for (const DiContainer* c = this; c; c = c->parent_)
        if (c->HasLocalBinding(type)) return true;
    return false;
}

// Picks the one binding that applies to this injectee, with a matching conditional binding beating
// unconditional ones. One match beside two plain bindings gives a count of 1 and returns the
// match; without it the two plain ones throw as ambiguous. Bindings whose condition does not match
// are passed over, so null is possible and lets the caller go on to the parent.
const DiContainer::Entry* DiContainer::FindOne(const detail::TypeKey& type, std::type_index injectee) const {
    auto it = byContract_.find(type);
    if (it == byContract_.end()) return nullptr;
    const Entry* conditional = nullptr;
    const Entry* plain = nullptr;
    int conditionalCount = 0, plainCount = 0;
    for (const Entry& e : it->second) {
        const auto& when = e.binding->whenInjectedInto;
        if (when.empty()) {
            plain = &e;
            ++plainCount;
        } else if (std::find(when.begin(), when.end(), injectee) != when.end()) {
            conditional = &e;
            ++conditionalCount;
        }
    }
    int count = conditionalCount ? conditionalCount : plainCount;
    if (count > 1)
        throw InjectionError("[DiContainer] Found " + std::to_string(count) + " bindings of '" + TypeName(type.type) + "'" +
                             detail::WhileBuilding() + " where one was expected (use ResolveAll, or a condition)");
    return conditional ? conditional : plain;
}

void* DiContainer::InstanceOf(const Entry& e) {
    Binding& b = *e.binding;
    void* concrete = GetOrCreate(b);
    detail::Caster cast = b.contracts[e.contract].cast;
    // Base classes can sit at different offsets inside an object, so the concrete pointer has to
    // be adjusted to the contract's type. A contract without a caster gets the pointer unchanged.
    return cast ? cast(concrete) : concrete;
}

void DiContainer::CheckCycle(std::type_index concrete, const Binding* b) const {
    const auto& frames = detail::t_frames;
    bool byType = !b || b->provider == Provider::Construct;
    for (size_t i = 0; i < frames.size(); ++i) {
        const auto& f = frames[i];
        // A frame matches when it is for this same binding. When the object is made by its
        // constructor, it also matches if this container is already constructing that type, which
        // catches cycles that pass through another binding or none at all.
        bool same = (b && f.binding == b) || (byType && f.constructing && f.container == this && f.type == concrete);
        if (!same) continue;
        std::string chain;
        // The chain begins at the repeated frame and leaves out whatever led to it: with frames M,
        // A, B and a new request for A it reads 'A' -> 'B' -> 'A'.
        for (size_t j = i; j < frames.size(); ++j) chain += detail::Quoted(frames[j].type) + " -> ";
        chain += detail::Quoted(concrete);
        throw InjectionError("[DiContainer] Circular dependency: " + chain);
    }
}

void* DiContainer::GetOrCreate(Binding& b) {
    if (b.instance && (b.scope == Scope::Single || b.provider == Provider::Instance)) return b.instance;
    if (b.provider == Provider::None || !b.make) {
        std::string names;
        for (auto& c : b.contracts) names += (names.empty() ? "'" : ", '") + TypeName(c.type) + "'";
        throw InjectionError("[DiContainer] The binding of " + names +
                             " says nothing about how to make it (To<T>(), FromInstance, FromComponentInNewPrefab, "
                             "FromComponentInHierarchy or FromMethod)" +
                             detail::WhileBuilding());
    }
    const bool single = b.scope == Scope::Single;
    // Single bindings that construct the same concrete type share one object through singles_. If
    // two interfaces are bound separately to X, the second finds the X made for the first and
    // copies the pointer into its own binding.
    const bool sharedSingle = single && b.provider == Provider::Construct;
    if (sharedSingle) {
        auto it = singles_.find(b.concrete);
        if (it != singles_.end()) return b.instance = it->second;
    }
    // Must come after the lookups above, since a finished single is no cycle, and before the
    // maker, which would otherwise recurse without end.
    CheckCycle(b.concrete, &b);
    void* made;
    {
        detail::FrameScope frame(b.concrete, this, &b, true);
        made = b.make(*this, b);
    }
    // The object is recorded before onInstantiated runs, so a callback that resolves the same
    // single gets this object instead of making another. Bindings that are not single record
    // nothing and make a new object on each request.
    if (single) b.instance = made;
    if (sharedSingle) singles_[b.concrete] = made;
    if (b.onInstantiated) b.onInstantiated(*this, made);
    return made;
}

// Refusal starts with deleting_, not with shutdown_, so Dispose hooks can still resolve. Resolves
// check each container they visit, so a child that reaches a parent in the middle of deletion is
// refused too.
void DiContainer::RefuseIfEnding(std::type_index asked) const {
    if (!deleting_) return;
    if (closed_)
        throw InjectionError("[DiContainer] Unable to resolve '" + TypeName(asked) + "': the container has shut down");
    throw InjectionError("[DiContainer] Unable to resolve '" + TypeName(asked) +
                         "' while the container deletes its objects (a destructor may not resolve: keep what it "
                         "needs from the constructor, or let Dispose use it)");
}

void* DiContainer::ResolveErased(const detail::TypeKey& type, bool required) {
    const std::type_index injectee = detail::CurrentInjectee();
    for (DiContainer* c = this; c; c = c->parent_) {
        c->RefuseIfEnding(type.type);
        // The maker receives c, the container holding the binding, and not the child that asked.
        // The nearest container with a usable binding wins and hides those of its parents.
        if (const Entry* e = c->FindOne(type, injectee)) return c->InstanceOf(*e);
    }
    if (!required) return nullptr;
    throw InjectionError("[DiContainer] Unable to resolve '" + TypeName(type.type) + "'" + detail::WhileBuilding());
}

// Unlike a single resolve, a matching condition does not push out the unconditional bindings: both
// kinds are added, and parents contribute after this container. No match leaves the vector as it
// was.
void DiContainer::ResolveAllErased(const detail::TypeKey& type, std::vector<void*>& out) {
    const std::type_index injectee = detail::CurrentInjectee();
    for (DiContainer* c = this; c; c = c->parent_) {
        c->RefuseIfEnding(type.type);
        auto it = c->byContract_.find(type);
        if (it == c->byContract_.end()) continue;
        // Copy: making an object may add bindings.
        std::vector<Entry> entries = it->second;
        for (const Entry& e : entries) {
            const auto& when = e.binding->whenInjectedInto;
            if (!when.empty() && std::find(when.begin(), when.end(), injectee) == when.end()) continue;
            out.push_back(c->InstanceOf(e));
        }
    }
}

Resolved DiContainer::TryResolve(std::type_index type) {
    const std::type_index injectee = detail::CurrentInjectee();
    const detail::TypeKey key = detail::KeyOf(type);
    for (DiContainer* c = this; c; c = c->parent_) {
        c->RefuseIfEnding(type);
        if (const Entry* e = c->FindOne(key, injectee)) {
            Resolved r;
            // The concrete pointer is kept beside the cast one because CastTo and AsObject need it
            // to reach the object's other types.
            r.concrete_ = c->GetOrCreate(*e->binding);
            detail::Caster cast = e->binding->contracts[e->contract].cast;
            r.ptr_ = cast ? cast(r.concrete_) : r.concrete_;
            r.type_ = type;
            r.binding_ = e->binding;
            return r;
        }
    }
    return Resolved();
}

Resolved DiContainer::Resolve(std::type_index type) {
    Resolved r = TryResolve(type);
    if (!r) throw InjectionError("[DiContainer] Unable to resolve '" + TypeName(type) + "'" + detail::WhileBuilding());
    return r;
}

SignalBus& DiContainer::LocalSignalBus() {
    RefuseIfEnding(typeid(SignalBus));
    // Parents are not searched, so a container without its own bus gets an error even when its
    // parent has one.
    auto it = byContract_.find(detail::KeyOf<SignalBus>());
    if (it == byContract_.end() || it->second.empty())
        throw InjectionError("[DiContainer] Signals are declared on a container with a SignalBus: call "
                             "SignalBusInstaller::Install(container) first");
    return *static_cast<SignalBus*>(InstanceOf(it->second.front()));
}

// The nearest container that sets an order for the exact type wins, and a type with no order
// anywhere counts as 0.
int DiContainer::OrderOf(std::type_index type) const {
    for (const DiContainer* c = this; c; c = c->parent_) {
        auto it = c->executionOrders_.find(type);
        if (it != c->executionOrders_.end()) return it->second;
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------- injection

namespace {
using InjectTargets = std::vector<std::pair<Ref<Component>, IInjectable*>>;
// Each raw IInjectable pointer is paired with a Ref to its component; the pointer may be used only
// while that Ref still tests true.
void CollectInjectables(GameObject* root, InjectTargets& out) {
    for (Component* c : root->GetComponentsInChildren<Component>(true))
        if (auto* inj = dynamic_cast<IInjectable*>(c)) out.emplace_back(c, inj);
}
}  // namespace

void DiContainer::InjectTargetsNow(void* targetsPtr) {
    auto& targets = *static_cast<InjectTargets*>(targetsPtr);
    for (auto& [ref, inj] : targets) {
        if (!ref) continue;  // destroyed by an earlier injection
        // Marked as not constructing and given no binding, so CheckCycle does not take injection
        // into an existing component for building one. The frame still names the component's real
        // type, which conditional bindings match against.
        detail::FrameScope frame(typeid(*inj), this, nullptr, false);
        inj->Inject(*this);
    }
}

void DiContainer::InjectGameObject(GameObject* root) {
    if (!root) return;
    // A snapshot first: injecting may create or destroy objects.
    InjectTargets targets;
    CollectInjectables(root, targets);
    InjectTargetsNow(&targets);
}

void DiContainer::InjectScene(Scene* scene) {
    if (!scene) return;
    InjectTargets targets;
    // Targets from all the roots are gathered before the first Inject call, so objects created by
    // an injection are not picked up here.
    for (GameObject* root : scene->GetRootGameObjects()) CollectInjectables(root, targets);
    InjectTargetsNow(&targets);
}

void* DiContainer::FindInHierarchy(std::type_index type, void* (*search)(GameObject* root)) {
    auto inScene = [search](Scene* s) -> void* {
        for (GameObject* root : s->GetRootGameObjects())
            if (void* found = search(root)) return found;
        return nullptr;
    };
    // A container tied to a scene searches that scene alone. Otherwise the loaded scenes are tried
    // in turn and the first hit wins, which needs a current world.
    if (scene_) {
        if (void* found = inScene(scene_)) return found;
    } else {
        for (Scene* s : World::Current().scenes().LoadedScenes())
            if (void* found = inScene(s)) return found;
    }
    throw InjectionError("[DiContainer] No '" + TypeName(type) + "' in the scene hierarchy");
}

GameObject* DiContainer::InstantiatePrefab(const Prefab& prefab, Transform* parent) {
    GameObject* go = engine::Instantiate(prefab, parent, [this](GameObject& root) { InjectGameObject(&root); });
    // Only a copy without a parent is marked; one placed under a parent is left to its parent's
    // lifetime.
    if (!parent && keepPrefabCopies_) DontDestroyOnLoad(go);
    return go;
}

// ---------------------------------------------------------------------------------------------- life

template <class I>
std::vector<I*> DiContainer::CollectHooks() {
    struct Item {
        I* object;
        int order;
    };
    std::vector<Item> items;
    auto it = byContract_.find(detail::KeyOf<I>());
    if (it != byContract_.end()) {
        std::vector<Entry> entries = it->second;  // binding order
        for (const Entry& e : entries) {
            I* p = static_cast<I*>(InstanceOf(e));
            // One object can be reached through several bindings, and without this check its hook
            // would run once for each.
            if (std::any_of(items.begin(), items.end(), [p](const Item& x) { return x.object == p; })) continue;
            items.push_back({p, OrderOf(typeid(*p))});
        }
    }
    // The sort is stable, so equal orders keep binding order: objects bound with orders 0, -5, 0
    // run as second, first, third.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.order < b.order; });
    std::vector<I*> out;
    out.reserve(items.size());
    for (auto& x : items) out.push_back(x.object);
    return out;
}

void DiContainer::ResolveRoots() {
    if (rootsResolved_ || shutdown_) return;
    // Set before anything is built, so a constructor that leads back here returns at once.
    rootsResolved_ = true;
    // Bindings may be added while objects are made: walk by index.
    for (size_t i = 0; i < bindings_.size(); ++i)
        if (bindings_[i]->nonLazy) GetOrCreate(*bindings_[i]);
    // Collecting creates the objects as well, so a lazy binding to a hook interface is built here
    // too. Only this container's bindings are looked at; parents run their own hooks.
    initializables_ = CollectHooks<IInitializable>();
    tickables_ = CollectHooks<ITickable>();
    fixedTickables_ = CollectHooks<IFixedTickable>();
    lateTickables_ = CollectHooks<ILateTickable>();
    disposables_ = CollectHooks<IDisposable>();
}

void DiContainer::Start() {
    if (started_ || shutdown_) return;
    ResolveRoots();
    started_ = true;
    std::shared_ptr<bool> alive = alive_;
    for (size_t i = 0; i < initializables_.size(); ++i) {
        IInitializable* hook = initializables_[i];
        // The type is noted before the call, because Initialize may end the container and free the
        // object.
        initialized_.push_back(typeid(*hook));
        RunLogged([&] { hook->Initialize(); });
        if (!*alive || shutdown_) return;
    }
    // Ticking begins after all the Initialize calls, and a container with nothing to tick never
    // joins the runner.
    if (tickables_.empty() && fixedTickables_.empty() && lateTickables_.empty()) return;
    if (World* w = World::CurrentOrNull()) {
        ticker_ = &w->Service<TickRunner>();
        ticker_->Add(this);
    }
}

void DiContainer::Shutdown() {
    if (shutdown_) return;
    // Set first, so a Dispose hook or destructor that calls Shutdown again returns immediately,
    // and a tick or initialize loop in progress stops at its next check.
    shutdown_ = true;
    if (ticker_) {
        ticker_->Remove(this);
        ticker_ = nullptr;
    }
    // Dispose in the reverse order of Initialize: what started first ends last.
    for (auto it = disposables_.rbegin(); it != disposables_.rend(); ++it) RunLogged([&] { (*it)->Dispose(); });
    initializables_.clear();
    tickables_.clear();
    fixedTickables_.clear();
    lateTickables_.clear();
    disposables_.clear();
    // Newest first, so nothing outlives what it was built from. From here on resolving is refused: an
    // object's destructor could otherwise be handed one already deleted, or make a new one.
    deleting_ = true;
    while (!owned_.empty()) {
        Owned o = owned_.back();
        // Taken off the list before its destructor runs, so the list never holds an object whose
        // deletion has begun.
        owned_.pop_back();
        RunLogged([&] { o.destroy(o.ptr); });
    }
    singles_.clear();
    // The entries point into the bindings, so the index is emptied before the bindings are freed.
    byContract_.clear();
    bindings_.clear();
    closed_ = true;
}

}  // namespace engine::di
