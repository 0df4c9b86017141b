#pragma once
// A prefab is a builder function plus an inspectable instance of it that is never placed in a scene and never
// wakes up: code may read a prefab's components without instantiating it. Instantiate runs the builder anew.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {

class ObjectPool;

class Prefab {
public:
    using Builder = std::function<void(GameObject& root)>;
    Prefab(std::string name, Builder build);
    ~Prefab();
    Prefab(const Prefab&) = delete;
    Prefab& operator=(const Prefab&) = delete;

    const std::string& name() const { return name_; }
    // The inspectable instance (built on first use).
    GameObject& asset() const;
    template <class T>
    T* GetComponent() const {
        return asset().GetComponent<T>();
    }
    const Builder& builder() const { return build_; }

private:
    std::string name_;
    Builder build_;
    mutable std::unique_ptr<ObjectPool> pool_;
    mutable GameObject* asset_ = nullptr;
};

using PrefabPtr = std::shared_ptr<Prefab>;
inline PrefabPtr MakePrefab(std::string name, Prefab::Builder build) {
    return std::make_shared<Prefab>(std::move(name), std::move(build));
}

// Builds a new copy under parent (keeping the prefab's local values). beforeWake runs after the copy is
// built and before any of its behaviours wake up (injection uses it). Returns null when a callback of the
// waking destroyed the copy at once.
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr,
                        const std::function<void(GameObject&)>& beforeWake = {});
GameObject* Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent = nullptr,
                        const std::function<void(GameObject&)>& beforeWake = {});
template <class T>
T* Instantiate(const Prefab& prefab, Transform* parent = nullptr) {
    GameObject* go = Instantiate(prefab, parent);
    return go ? go->GetComponent<T>() : nullptr;
}

}  // namespace engine
