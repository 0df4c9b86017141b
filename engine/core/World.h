#pragma once
// The running game: the clock, frame time, the frame loop's phases, every live object and the scene
// manager. One World is current at a time (the game's, or a test's).
//
// One frame: scene loads due → input → fixed steps (as many as the accumulator holds: FixedUpdate and fixed
// hooks, the physics step, physics callbacks) → Start of new behaviours, Update, update hooks (tickables,
// coroutines and tasks) → tweens → LateUpdate → rendering → end-of-frame hooks → deferred destruction.
#include <functional>
#include <memory>
#include <cstddef>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace engine {

class GameObject;
class Behaviour;
class Object;

enum class Phase {
    Input,
    FixedUpdate,  // per fixed step, after the behaviours' FixedUpdate
    Physics,      // per fixed step: the physics world steps
    PostPhysics,  // per fixed step: trigger and collision callbacks
    Update,       // after the behaviours' Update
    Tween,
    LateUpdate,   // after the behaviours' LateUpdate
    Render,
    EndOfFrame,
    Count
};

// Owns a set of GameObjects. The world's pool holds scene objects; each prefab has one for its asset.
class ObjectPool {
public:
    // A prefab's pool belongs to no world.
    explicit ObjectPool(bool lifecycle, World* world = nullptr) : lifecycle_(lifecycle), world_(world) {}
    ~ObjectPool();
    bool lifecycle() const { return lifecycle_; }
    World* world() const { return world_; }
    GameObject* Make(std::string name);
    void Release(GameObject* go);  // frees the object (not its children)
    void Compact();
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    void DestroyAll();

private:
    bool lifecycle_;
    World* world_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    bool dirty_ = false;
};

// A per-world singleton that a module keeps (tweens, tasks, the project context...). Destroyed in reverse
// order of creation, after the scenes.
class WorldService {
public:
    virtual ~WorldService() = default;
};

namespace detail {
// A small index per service type, handed out on first use, so a world finds its services without hashing.
int NextWorldServiceSlot();
template <class T>
std::size_t WorldServiceSlot() {
    static const int slot = NextWorldServiceSlot();
    return static_cast<std::size_t>(slot);
}
}  // namespace detail

struct TimeState {
    double time = 0, unscaledTime = 0, realtime = 0, fixedTime = 0, levelLoadTime = 0;
    float deltaTime = 0, unscaledDeltaTime = 0, timeScale = 1, fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    int maxFixedStepsPerFrame = 8;
    int frameCount = 0;
    bool inFixedStep = false;
    double fixedAccumulator = 0;
    double lastNow = 0, startNow = 0;
};

class World {
public:
    explicit World(std::shared_ptr<Clock> clock);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The current world; throws when there is none.
    static World& Current();
    static World* CurrentOrNull();

    Clock& clock() const { return *clock_; }
    TimeState& time() { return time_; }
    SceneManager& scenes() { return *scenes_; }
    ObjectPool& pool() { return *pool_; }

    // Runs one frame.
    void Frame();
    // How many fixed steps the last frame ran.
    int lastFixedSteps() const { return lastFixedSteps_; }

    using HookId = uint64_t;
    // Adds a callback to a phase; lower order runs first, then the order of adding.
    HookId AddHook(Phase phase, std::function<void()> fn, int order = 0);
    void RemoveHook(HookId id);

    // The world's service of type T, built from World& on first use. Services die with the world, newest
    // first, after its scenes; nothing outside the world caches them.
    template <class T>
    T& Service() {
        const std::size_t slot = detail::WorldServiceSlot<T>();
        if (slot < services_.size() && services_[slot]) return static_cast<T&>(*services_[slot]);
        auto owned = std::make_unique<T>(*this);  // may itself ask for other services
        T& ref = *owned;
        if (slot >= services_.size()) services_.resize(slot + 1, nullptr);
        services_[slot] = owned.get();
        serviceOrder_.push_back({slot, std::move(owned)});
        return ref;
    }
    template <class T>
    T* FindService() const {
        const std::size_t slot = detail::WorldServiceSlot<T>();
        return slot < services_.size() ? static_cast<T*>(services_[slot]) : nullptr;
    }
    // True once the world's end has destroyed its scenes and is destroying its services.
    bool tearingDown() const { return tearingDown_; }

    // Life cycle, used by GameObject and the scene manager.
    void OnComponentAdded(Behaviour* b);
    void OnActivated(GameObject* go);    // became active in the hierarchy
    void OnDeactivated(GameObject* go);  // stopped being active in the hierarchy
    void OnBehaviourEnabledChanged(Behaviour* b);
    // Holds back Awake/OnEnable while a scene or a prefab instance is being built; the outermost Resume
    // wakes everything created meanwhile, in execution order, then creation order.
    void SuspendLifecycle();
    void ResumeLifecycle();
    bool lifecycleSuspended() const { return suspendDepth_ > 0; }
    void MarkDestroy(Object* obj);
    void DestroyNow(Object* obj);
    // Destroys every object of a scene at once.
    void DestroySceneObjects(Scene* scene);
    void ResetLevelLoadTime() { time_.levelLoadTime = time_.time; }

    // Fired for every object that stops being active in the hierarchy, after its behaviours' OnDisable.
    Event<void(GameObject*)> gameObjectDeactivated;

    // Objects of every loaded scene, in creation order.
    template <class Fn>
    void ForEachSceneObject(Fn&& fn);

private:
    void RunPhase(Phase p);
    struct Hook;
    void InsertHook(int phase, Hook hook);
    void RunStarts();
    void WakeBehaviour(Behaviour* b);
    void CallEnable(Behaviour* b);
    void CallDisable(Behaviour* b);
    void DestroyGameObjectNow(GameObject* go);
    void DestroyComponentNow(class Component* c);
    void RemoveFromUpdate(Behaviour* b);
    void ProcessDeferredDestroy();
    void CompactUpdateList();

    std::shared_ptr<Clock> clock_;
    TimeState time_;
    std::unique_ptr<ObjectPool> pool_;
    std::unique_ptr<SceneManager> scenes_;

    struct Hook {
        HookId id;
        int order;
        std::function<void()> fn;
    };
    std::vector<Hook> hooks_[static_cast<int>(Phase::Count)];
    std::vector<std::pair<int, Hook>> pendingHooks_;  // added while their phase ran
    int runningPhase_ = -1;
    HookId nextHook_ = 0;

    std::vector<Behaviour*> update_;       // woken behaviours, with holes
    std::vector<Behaviour*> startQueue_;   // enabled but not yet started
    std::vector<Ref<Behaviour>> wakeQueue_;  // held back while suspended
    std::vector<Ref<Object>> destroyQueue_;
    bool updateDirty_ = false;
    int suspendDepth_ = 0;
    int lastFixedSteps_ = 0;

    std::vector<WorldService*> services_;  // by service slot
    struct OwnedService {
        std::size_t slot;
        std::unique_ptr<WorldService> service;
    };
    std::vector<OwnedService> serviceOrder_;  // in order of creation
    bool tearingDown_ = false;
};

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {
template <class Fn>
void World::ForEachSceneObject(Fn&& fn) {
    const auto& objs = pool_->objects();
    for (size_t i = 0; i < objs.size(); ++i)
        if (objs[i] && !objs[i]->IsDestroying()) fn(objs[i].get());
}

// The objects of type T in loaded scenes (active ones unless includeInactive), in creation order.
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    World::Current().ForEachSceneObject([&](GameObject* go) {
        if (!includeInactive && !go->activeInHierarchy()) return;
        for (auto* c : go->GetComponents<T>()) out.push_back(c);
    });
    return out;
}
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    T* found = nullptr;
    World::Current().ForEachSceneObject([&](GameObject* go) {
        if (found || (!includeInactive && !go->activeInHierarchy())) return;
        found = go->GetComponent<T>();
    });
    return found;
}
}  // namespace engine
