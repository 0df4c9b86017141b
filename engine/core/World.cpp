#include "engine/core/World.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <stdexcept>
#include <string>
#include <unordered_set>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {
World* g_current = nullptr;
// Every live world, oldest first: when the current one ends, the newest that is left becomes current.
std::vector<World*> g_worlds;
std::atomic<int> g_nextServiceSlot{0};
}  // namespace

int detail::NextWorldServiceSlot() { return g_nextServiceSlot++; }

// ---------------------------------------------------------------------------------------------- ObjectPool

ObjectPool::~ObjectPool() { DestroyAll(); }

GameObject* ObjectPool::Make(std::string name) {
    objects_.push_back(std::unique_ptr<GameObject>(new GameObject(std::move(name))));
    objects_.back()->pool_ = this;
    return objects_.back().get();
}

void ObjectPool::Release(GameObject* go) {
    for (auto& p : objects_)
        if (p.get() == go) {
            p.reset();
            dirty_ = true;
            return;
        }
}

void ObjectPool::Compact() {
    if (!dirty_) return;
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& p) { return !p; });
    dirty_ = false;
}

void ObjectPool::DestroyAll() {
    // Children before parents, so no object outlives its parent's pointer to it.
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) it->reset();
    objects_.clear();
}

// ---------------------------------------------------------------------------------------------- World

World::World(std::shared_ptr<Clock> clock)
    : clock_(std::move(clock)), pool_(std::make_unique<ObjectPool>(true, this)) {
    if (!clock_) clock_ = std::make_shared<SystemClock>();
    g_worlds.push_back(this);
    g_current = this;
    time_.lastNow = time_.startNow = clock_->Now();
    scenes_ = std::make_unique<SceneManager>(*this);
}

World::~World() {
    // The world is current while it ends, so that what its objects' callbacks reach is its own.
    World* outer = g_current;
    g_current = this;
    // Scenes first (their objects may still talk to services), then services, newest first.
    for (Scene* s : scenes_->LoadedScenes()) RunLogged([&] { DestroySceneObjects(s); });
    if (scenes_->dontDestroyOnLoadScene()) RunLogged([&] { DestroySceneObjects(scenes_->dontDestroyOnLoadScene()); });
    // Objects created with no scene at all (should not happen) go too.
    pool_->DestroyAll();
    tearingDown_ = true;
    while (!serviceOrder_.empty()) {
        OwnedService svc = std::move(serviceOrder_.back());
        serviceOrder_.pop_back();
        services_[svc.slot] = nullptr;
        svc.service.reset();
    }
    scenes_.reset();
    g_worlds.erase(std::find(g_worlds.begin(), g_worlds.end(), this));
    // Worlds may end in any order: another world that was current stays current.
    g_current = outer != this ? outer : (g_worlds.empty() ? nullptr : g_worlds.back());
}

World& World::Current() {
    if (!g_current) throw std::logic_error("[World] No world is running");
    return *g_current;
}
World* World::CurrentOrNull() { return g_current; }

World::HookId World::AddHook(Phase phase, std::function<void()> fn, int order) {
    HookId id = ++nextHook_;
    int p = static_cast<int>(phase);
    if (runningPhase_ == p) {
        // The phase is running: the new hook joins when it has finished (from the next run on).
        pendingHooks_.push_back({p, Hook{id, order, std::move(fn)}});
        return id;
    }
    InsertHook(p, Hook{id, order, std::move(fn)});
    return id;
}

void World::InsertHook(int phase, Hook hook) {
    auto& v = hooks_[phase];
    auto pos = std::upper_bound(v.begin(), v.end(), hook.order, [](int o, const Hook& h) { return o < h.order; });
    v.insert(pos, std::move(hook));
}

void World::RemoveHook(HookId id) {
    for (auto& v : hooks_)
        for (auto& h : v)
            if (h.id == id) h.id = 0;
    for (auto& [phase, h] : pendingHooks_)
        if (h.id == id) h.id = 0;
}

void World::RunPhase(Phase p) {
    int index = static_cast<int>(p);
    auto& v = hooks_[index];
    runningPhase_ = index;
    for (size_t i = 0; i < v.size(); ++i) {
        if (v[i].id == 0) continue;
        auto fn = v[i].fn;  // a copy: the hook may remove itself while it runs
        RunLogged(fn);
    }
    runningPhase_ = -1;
    std::erase_if(v, [](const Hook& h) { return h.id == 0; });
    if (!pendingHooks_.empty()) {
        auto pending = std::move(pendingHooks_);
        pendingHooks_.clear();
        for (auto& [phase, h] : pending)
            if (h.id != 0) InsertHook(phase, std::move(h));
    }
}

// ---------------------------------------------------------------------------------------------- life cycle

void World::OnComponentAdded(Behaviour* b) {
    if (suspendDepth_ > 0) {
        wakeQueue_.push_back(b);
        return;
    }
    if (b->gameObject()->activeInHierarchy()) WakeBehaviour(b);
}

void World::WakeBehaviour(Behaviour* b) {
    // A component added to an object whose destruction has begun never wakes; it goes with the object.
    if (b->awoken_ || b->destroying_ || b->gameObject()->destroying_) return;
    b->awoken_ = true;
    b->updateIndex_ = static_cast<int>(update_.size());
    update_.push_back(b);
    Ref<Behaviour> alive(b);
    RunLogged([&] { b->Awake(); });
    if (alive && b->enabled_ && b->gameObject()->activeInHierarchy() && !b->enabledCalled_) CallEnable(b);
}

void World::CallEnable(Behaviour* b) {
    b->enabledCalled_ = true;
    if (!b->started_ && std::find(startQueue_.begin(), startQueue_.end(), b) == startQueue_.end())
        startQueue_.push_back(b);
    RunLogged([&] { b->OnEnable(); });
}

void World::CallDisable(Behaviour* b) {
    b->enabledCalled_ = false;
    RunLogged([&] { b->OnDisable(); });
}

void World::OnActivated(GameObject* go) {
    if (!go->pool_->lifecycle()) return;
    // Copy: callbacks may add components.
    std::vector<Ref<Behaviour>> list;
    for (auto& c : go->components_)
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) list.emplace_back(b);
    Ref<GameObject> self(go);
    for (auto& r : list) {
        Behaviour* b = r.get();
        // A callback may have destroyed the object (then every handle is empty) or switched it off again.
        if (!b || !self || !go->activeInHierarchy() || go->destroying_) continue;
        if (!b->awoken_) {
            if (suspendDepth_ > 0) {
                if (std::find(wakeQueue_.begin(), wakeQueue_.end(), r) == wakeQueue_.end()) wakeQueue_.push_back(r);
            } else {
                WakeBehaviour(b);
            }
        } else if (b->enabled_ && !b->enabledCalled_) {
            CallEnable(b);
        }
    }
}

void World::OnDeactivated(GameObject* go) {
    if (!go->pool_->lifecycle()) return;
    std::vector<Ref<Behaviour>> list;
    for (auto& c : go->components_)
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) list.emplace_back(b);
    Ref<GameObject> self(go);
    for (auto& r : list)
        if (Behaviour* b = r.get(); b && b->enabledCalled_) CallDisable(b);
    if (self) gameObjectDeactivated.Invoke(go);
}

void World::OnBehaviourEnabledChanged(Behaviour* b) {
    GameObject* go = b->gameObject();
    if (!go || !go->pool_->lifecycle() || !b->awoken_ || !go->activeInHierarchy() || go->destroying_) return;
    if (b->enabled_ && !b->enabledCalled_) CallEnable(b);
    if (!b->enabled_ && b->enabledCalled_) CallDisable(b);
}

void World::SuspendLifecycle() { ++suspendDepth_; }

void World::ResumeLifecycle() {
    if (suspendDepth_ == 0) return;
    if (--suspendDepth_ > 0) return;
    while (!wakeQueue_.empty()) {
        std::vector<Ref<Behaviour>> batch;
        batch.swap(wakeQueue_);
        std::stable_sort(batch.begin(), batch.end(), [](const Ref<Behaviour>& a, const Ref<Behaviour>& b) {
            int oa = a ? a->ExecutionOrder() : 0, ob = b ? b->ExecutionOrder() : 0;
            return oa < ob;
        });
        for (auto& r : batch)
            if (Behaviour* b = r.get(); b && b->gameObject()->activeInHierarchy()) WakeBehaviour(b);
    }
}

void World::RemoveFromUpdate(Behaviour* b) {
    if (b->updateIndex_ >= 0 && b->updateIndex_ < static_cast<int>(update_.size()) && update_[b->updateIndex_] == b) {
        update_[b->updateIndex_] = nullptr;
        updateDirty_ = true;
    }
    b->updateIndex_ = -1;
    std::erase(startQueue_, b);
}

void World::CompactUpdateList() {
    if (!updateDirty_) return;
    std::erase(update_, nullptr);
    for (size_t i = 0; i < update_.size(); ++i) update_[i]->updateIndex_ = static_cast<int>(i);
    updateDirty_ = false;
}

// ---------------------------------------------------------------------------------------------- destruction

void World::MarkDestroy(Object* obj) {
    if (obj) destroyQueue_.emplace_back(obj);
}

void World::DestroyNow(Object* obj) {
    if (!obj) return;
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        DestroyGameObjectNow(go);
    } else if (auto* t = dynamic_cast<Transform*>(obj)) {
        (void)t;
        Debug::LogError("Destroying the Transform component is not permitted; destroy the GameObject instead");
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
        DestroyComponentNow(c);
    }
}

static void RunListeners(std::vector<std::function<void()>>& ls) {
    // Moved out first: a listener may add listeners (they run in a later round) or free the owner.
    auto copy = std::move(ls);
    ls.clear();
    for (auto& fn : copy) RunLogged(fn);
}

// Handles to a snapshot of an object's components: callbacks may add or destroy components meanwhile.
static std::vector<Ref<Component>> SnapshotComponents(const GameObject* go) {
    std::vector<Ref<Component>> out;
    out.reserve(go->components().size());
    for (auto& c : go->components()) out.emplace_back(c.get());
    return out;
}

void World::DestroyComponentNow(Component* c) {
    if (c->destroying_) return;
    GameObject* go = c->gameObject_;
    if (go->destroying_) return;  // it goes with its object, whose destruction is under way
    Ref<Component> self(c);
    c->destroying_ = true;
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        bool life = go->pool_->lifecycle();
        if (life && b->enabledCalled_) CallDisable(b);
        // A callback may have destroyed the whole object at once: then the component is gone with it.
        if (!self) return;
        if (life && b->awoken_ && !b->destroyCalled_) {
            b->destroyCalled_ = true;
            RunLogged([&] { b->OnDestroy(); });
            if (!self) return;
        }
        RemoveFromUpdate(b);
    }
    RunListeners(c->destroyListeners_);
    if (!self) return;
    auto& comps = go->components_;
    for (auto it = comps.begin(); it != comps.end(); ++it)
        if (it->get() == c) {
            std::unique_ptr<Component> dying = std::move(*it);
            comps.erase(it);
            break;
        }
}

namespace {
// The objects of go's subtree that this destruction has not taken yet, in pre-order. A subtree that another
// destruction (further up the call stack) already owns is left to it.
void CollectDying(GameObject* g, const std::unordered_set<const GameObject*>& mine, std::vector<GameObject*>& fresh) {
    if (!mine.contains(g)) {
        if (g->IsDestroying()) return;
        fresh.push_back(g);
    }
    for (auto* child : g->transform()->children()) CollectDying(child->gameObject(), mine, fresh);
}
constexpr int kMaxDestroyRounds = 16;
}  // namespace

void World::DestroyGameObjectNow(GameObject* go) {
    if (go->destroying_) return;
    const bool life = go->pool_->lifecycle();
    // Every callback below may add, destroy or re-parent objects and components. Each round walks the
    // subtree anew and takes what is new (children made meanwhile, components added meanwhile); per-behaviour
    // flags make sure nothing is called twice. Lists are walked through handles, never through live vectors.
    std::vector<GameObject*> members;  // pre-order within each round; none is freed before the end
    std::unordered_set<const GameObject*> mine;
    int round = 0;
    for (;; ++round) {
        std::vector<GameObject*> fresh;
        CollectDying(go, mine, fresh);
        for (auto* g : fresh) {
            g->destroying_ = true;
            mine.insert(g);
            members.push_back(g);
        }
        bool worked = !fresh.empty();
        if (life) {
            for (auto* g : members)
                for (auto& r : SnapshotComponents(g))
                    if (auto* b = dynamic_cast<Behaviour*>(r.get()); b && b->enabledCalled_) {
                        CallDisable(b);
                        worked = true;
                    }
            for (auto* g : members)
                for (auto& r : SnapshotComponents(g))
                    if (auto* b = dynamic_cast<Behaviour*>(r.get()); b && b->awoken_ && !b->destroyCalled_) {
                        b->destroyCalled_ = true;
                        worked = true;
                        RunLogged([&] { b->OnDestroy(); });
                    }
        }
        for (auto* g : members) {
            for (auto& r : SnapshotComponents(g)) {
                Component* c = r.get();
                if (!c) continue;
                if (!c->destroying_) {
                    c->destroying_ = true;
                    worked = true;
                }
                if (auto* b = dynamic_cast<Behaviour*>(c)) RemoveFromUpdate(b);
                if (!c->destroyListeners_.empty()) {
                    worked = true;
                    RunListeners(c->destroyListeners_);
                }
            }
            if (!g->destroyListeners_.empty()) {
                worked = true;
                RunListeners(g->destroyListeners_);
            }
        }
        if (!worked) break;
        if (round + 1 == kMaxDestroyRounds) {
            Debug::LogError("[World] Destroying '" + go->name() + "' kept creating work for " +
                            std::to_string(kMaxDestroyRounds) + " rounds; the rest is freed without callbacks");
            break;
        }
    }
    // Cut the dying objects loose from whatever is not dying with them: re-parented members leave their new
    // parent, subtrees owned by another destruction (and, after the round cap, late children) stay alive.
    for (auto* g : members) {
        Transform* t = g->transform_;
        if (t->parent_ && !mine.contains(t->parent_->gameObject())) {
            t->DetachFromParent();
        } else if (!t->parent_ && g->scene_) {
            std::erase(g->scene_->roots_, g);
        }
        for (size_t i = t->children_.size(); i-- > 0;) {
            Transform* child = t->children_[i];
            if (mine.contains(child->gameObject())) continue;
            child->DetachFromParent();
            if (!child->gameObject()->destroying_ && child->gameObject()->scene_)
                child->gameObject()->scene_->roots_.push_back(child->gameObject());
        }
    }
    for (auto it = members.rbegin(); it != members.rend(); ++it) (*it)->pool_->Release(*it);
}

void World::DestroySceneObjects(Scene* scene) {
    // OnDestroy may create objects in the scene that is going: they go too.
    for (int round = 0; round < kMaxDestroyRounds && !scene->roots_.empty(); ++round) {
        std::vector<Ref<GameObject>> roots(scene->roots_.begin(), scene->roots_.end());
        for (auto& r : roots)
            if (GameObject* g = r.get()) DestroyGameObjectNow(g);
        std::erase_if(scene->roots_, [](GameObject* g) { return g->destroying_; });
    }
    if (!scene->roots_.empty())
        Debug::LogError("[World] Scene '" + scene->name() + "' still had " + std::to_string(scene->roots_.size()) +
                        " root objects after " + std::to_string(kMaxDestroyRounds) + " rounds of destruction");
    scene->roots_.clear();
}

void World::ProcessDeferredDestroy() {
    for (int round = 0; round < kMaxDestroyRounds && !destroyQueue_.empty(); ++round) {
        std::vector<Ref<Object>> batch;
        batch.swap(destroyQueue_);
        for (auto& r : batch)
            if (Object* o = r.get()) DestroyNow(o);
    }
    if (destroyQueue_.empty()) return;
    // Destruction that keeps queueing more destruction: the rest waits for the next frame's end.
    std::erase_if(destroyQueue_, [](const Ref<Object>& r) { return !r; });
    Debug::LogWarning("[World] Deferred destruction stopped after " + std::to_string(kMaxDestroyRounds) +
                      " rounds; " + std::to_string(destroyQueue_.size()) +
                      " objects were left for the end of the next frame");
}

// ---------------------------------------------------------------------------------------------- the frame

void World::RunStarts() {
    // Start may enable further behaviours; they start in the same pass.
    while (!startQueue_.empty()) {
        // Handles: a Start may destroy a behaviour that is later in the batch.
        std::vector<Ref<Behaviour>> batch(startQueue_.begin(), startQueue_.end());
        startQueue_.clear();
        for (auto& r : batch) {
            Behaviour* b = r.get();
            if (!b || b->started_ || !b->isActiveAndEnabled()) continue;
            b->started_ = true;
            RunLogged([&] { b->Start(); });
        }
    }
}

void World::Frame() {
    World* saved = g_current;
    g_current = this;
    TimeState& t = time_;
    double now = clock_->Now();
    double raw = std::max(0.0, now - t.lastNow);
    t.lastNow = now;
    t.unscaledDeltaTime = static_cast<float>(raw);
    t.deltaTime = static_cast<float>(std::min<double>(raw, t.maximumDeltaTime) * t.timeScale);
    ++t.frameCount;
    t.time += t.deltaTime;
    t.unscaledTime += raw;
    t.realtime = now - t.startNow;

    scenes_->ProcessFrameStart();
    RunPhase(Phase::Input);

    // Fixed steps from the accumulator of scaled time.
    const double step = t.fixedDeltaTime;
    t.fixedAccumulator += t.deltaTime;
    int steps = 0;
    while (t.fixedAccumulator + 1e-9 >= step && steps < t.maxFixedStepsPerFrame) {
        t.fixedAccumulator -= step;
        if (t.fixedAccumulator < 0) t.fixedAccumulator = 0;
        ++steps;
        t.inFixedStep = true;
        t.fixedTime += step;
        RunStarts();
        size_t n = update_.size();
        for (size_t i = 0; i < n; ++i)
            if (Behaviour* b = update_[i]; b && b->started_ && b->isActiveAndEnabled())
                RunLogged([&] { b->FixedUpdate(); });
        RunPhase(Phase::FixedUpdate);
        RunPhase(Phase::Physics);
        RunPhase(Phase::PostPhysics);
        t.inFixedStep = false;
    }
    if (t.fixedAccumulator >= step) t.fixedAccumulator = std::fmod(t.fixedAccumulator, step);
    lastFixedSteps_ = steps;

    RunStarts();
    {
        size_t n = update_.size();
        for (size_t i = 0; i < n; ++i)
            if (Behaviour* b = update_[i]; b && b->started_ && b->isActiveAndEnabled()) RunLogged([&] { b->Update(); });
    }
    RunPhase(Phase::Update);
    RunPhase(Phase::Tween);
    {
        size_t n = update_.size();
        for (size_t i = 0; i < n; ++i)
            if (Behaviour* b = update_[i]; b && b->started_ && b->isActiveAndEnabled())
                RunLogged([&] { b->LateUpdate(); });
    }
    RunPhase(Phase::LateUpdate);
    RunPhase(Phase::Render);
    RunPhase(Phase::EndOfFrame);
    ProcessDeferredDestroy();
    CompactUpdateList();
    pool_->Compact();
    g_current = saved ? saved : this;
}

}  // namespace engine
