#include "engine/core/World.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {
World* g_current = nullptr;

}  // namespace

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
    : clock_(std::move(clock)), pool_(std::make_unique<ObjectPool>(true)), previous_(g_current) {
    if (!clock_) clock_ = std::make_shared<SystemClock>();
    g_current = this;
    time_.lastNow = time_.startNow = clock_->Now();
    scenes_ = std::make_unique<SceneManager>(*this);
}

World::~World() {
    // Scenes first (their objects may still talk to services), then services, newest first.
    for (Scene* s : scenes_->LoadedScenes()) RunLogged([&] { DestroySceneObjects(s); });
    if (scenes_->dontDestroyOnLoadScene()) RunLogged([&] { DestroySceneObjects(scenes_->dontDestroyOnLoadScene()); });
    // Objects created with no scene at all (should not happen) go too.
    pool_->DestroyAll();
    while (!serviceOrder_.empty()) {
        auto svc = std::move(serviceOrder_.back());
        serviceOrder_.pop_back();
        for (auto it = services_.begin(); it != services_.end(); ++it)
            if (it->second == svc.get()) {
                services_.erase(it);
                break;
            }
        svc.reset();
    }
    scenes_.reset();
    g_current = previous_;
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
    if (b->awoken_ || b->destroying_) return;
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
    for (auto& r : list) {
        Behaviour* b = r.get();
        if (!b || !go->activeInHierarchy()) continue;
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
    for (auto& r : list)
        if (Behaviour* b = r.get(); b && b->enabledCalled_) CallDisable(b);
    gameObjectDeactivated.Invoke(go);
}

void World::OnBehaviourEnabledChanged(Behaviour* b) {
    GameObject* go = b->gameObject();
    if (!go || !go->pool_->lifecycle() || !b->awoken_ || !go->activeInHierarchy()) return;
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

static void CollectPreOrder(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (auto* child : go->transform()->children()) CollectPreOrder(child->gameObject(), out);
}

static void RunListeners(std::vector<std::function<void()>>& ls) {
    auto copy = std::move(ls);
    ls.clear();
    for (auto& fn : copy) RunLogged(fn);
}

void World::DestroyComponentNow(Component* c) {
    if (c->destroying_) return;
    GameObject* go = c->gameObject_;
    c->destroying_ = true;
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        bool life = go->pool_->lifecycle();
        if (life && b->enabledCalled_) CallDisable(b);
        if (life && b->awoken_) RunLogged([&] { b->OnDestroy(); });
        RemoveFromUpdate(b);
    }
    RunListeners(c->destroyListeners_);
    auto& comps = go->components_;
    for (auto it = comps.begin(); it != comps.end(); ++it)
        if (it->get() == c) {
            std::unique_ptr<Component> dying = std::move(*it);
            comps.erase(it);
            break;
        }
}

void World::DestroyGameObjectNow(GameObject* go) {
    if (go->destroying_) return;
    std::vector<GameObject*> all;
    CollectPreOrder(go, all);
    for (auto* g : all) g->destroying_ = true;
    bool life = go->pool_->lifecycle();
    if (life) {
        for (auto* g : all)
            if (g->activeInHierarchy())
                for (auto& c : g->components_)
                    if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->enabledCalled_) CallDisable(b);
        for (auto* g : all)
            for (auto& c : g->components_)
                if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->awoken_) RunLogged([&] { b->OnDestroy(); });
    }
    for (auto* g : all) {
        for (auto& c : g->components_) {
            c->destroying_ = true;
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) RemoveFromUpdate(b);
            RunListeners(c->destroyListeners_);
        }
        RunListeners(g->destroyListeners_);
    }
    go->transform_->DetachFromParent();
    if (go->scene_) std::erase(go->scene_->roots_, go);
    ObjectPool* pool = go->pool_;
    for (auto it = all.rbegin(); it != all.rend(); ++it) pool->Release(*it);
}

void World::DestroySceneObjects(Scene* scene) {
    auto roots = scene->roots_;
    for (auto* r : roots) DestroyGameObjectNow(r);
    scene->roots_.clear();
}

void World::ProcessDeferredDestroy() {
    for (int guard = 0; guard < 16 && !destroyQueue_.empty(); ++guard) {
        std::vector<Ref<Object>> batch;
        batch.swap(destroyQueue_);
        for (auto& r : batch)
            if (Object* o = r.get()) DestroyNow(o);
    }
}

// ---------------------------------------------------------------------------------------------- the frame

void World::RunStarts() {
    // Start may enable further behaviours; they start in the same pass.
    while (!startQueue_.empty()) {
        auto batch = std::move(startQueue_);
        startQueue_.clear();
        for (auto* b : batch) {
            if (b->started_ || !b->isActiveAndEnabled()) continue;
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
