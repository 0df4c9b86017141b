/*
 * Builds prefab copies by running the builder on a new GameObject while the world's lifecycle is
 * suspended, so the builder and beforeWake finish before it resumes. The inspectable instance is
 * instead made once, on demand, in a pool of its own. The positioned overload sets the pose
 * through beforeWake, ahead of the caller's callback.
 */
#include "engine/core/Prefab.h"

#include "engine/core/Debug.h"
#include "engine/core/World.h"

namespace engine {

Prefab::Prefab(std::string name, Builder build) : name_(std::move(name)), build_(std::move(build)) {}

Prefab::~Prefab() = default;

GameObject& Prefab::asset() const {
    if (!asset_) {
        pool_ = std::make_unique<ObjectPool>(false);
        asset_ = pool_->Make(name_);
        if (build_) build_(*asset_);
    }
    return *asset_;
}

GameObject* Instantiate(const Prefab& prefab, Transform* parent, const std::function<void(GameObject&)>& beforeWake) {
    World& w = parent ? parent->gameObject()->world() : World::Current();
    w.SuspendLifecycle();
    GameObject* go = nullptr;
    try {
        go = GameObject::Create(prefab.name() + "(Clone)", parent);
        if (prefab.builder()) prefab.builder()(*go);
        if (beforeWake) beforeWake(*go);
    } catch (...) {
        // Keeps each suspend paired with a resume even when the builder throws.
        w.ResumeLifecycle();
        throw;
    }
    // Taken before resuming, since a raw pointer could not show that the copy was destroyed.
    Ref<GameObject> made(go);
    w.ResumeLifecycle();
    return made.get();  // null when a callback of the waking destroyed the copy at once
}

GameObject* Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent,
                        const std::function<void(GameObject&)>& beforeWake) {
    return Instantiate(prefab, parent, [&](GameObject& go) {
        go.transform()->SetPosition(position);
        go.transform()->SetRotation(rotation);
        if (beforeWake) beforeWake(go);
    });
}

}  // namespace engine
