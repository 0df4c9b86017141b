#pragma once
// A GameObject: a name, a layer, an active flag, a Transform and components. Create one with Create (in the
// active scene, or under a parent), destroy it with Destroy (end of frame) or DestroyImmediate.
#include <cstddef>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;
class ObjectPool;
class World;

class GameObject final : public Object {
public:
    // A new object at the root of the active scene, or under parent (in the parent's scene).
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    ~GameObject() override;

    Transform* transform() const { return transform_; }
    // The world this object lives in. A prefab's inspectable asset belongs to no world: it answers the
    // current one. Engine code acting on behalf of an object uses this rather than World::Current().
    World& world() const;
    Scene* scene() const;
    int layer() const { return layer_; }
    void SetLayer(int layer);
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // A new child object under this one.
    GameObject* AddChild(std::string name = "GameObject");

    template <class T, class... Args>
    T* AddComponent(Args&&... args);

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (!c->destroying_)
                if (auto* p = dynamic_cast<T*>(c.get())) return p;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->destroying_)
                if (auto* p = dynamic_cast<T*>(c.get())) out.push_back(p);
        return out;
    }
    template <class T>
    bool TryGetComponent(T*& out) const {
        out = GetComponent<T>();
        return out != nullptr;
    }
    // Depth first, this object first; inactive objects are skipped unless includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* p = GetComponent<T>()) return p;
        for (auto* child : transform_->children())
            if (auto* p = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return p;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->transform_->parent() ? g->transform_->parent()->gameObject() : nullptr)
            if (auto* p = g->GetComponent<T>()) return p;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    bool IsDestroying() const { return destroying_; }
    // A prefab's inspectable instance: never in a scene, never woken.
    bool IsPrefabAsset() const;

    void AddDestroyListener(std::function<void()> fn) { destroyListeners_.push_back(std::move(fn)); }

private:
    friend class World;
    friend class Transform;
    friend class ObjectPool;
    friend class Prefab;
    explicit GameObject(std::string name);

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (!c->destroying_)
                if (auto* p = dynamic_cast<T*>(c.get())) out.push_back(p);
        for (auto* child : transform_->children())
            child->gameObject()->template CollectInChildren<T>(out, includeInactive);
    }
    void Attach(std::unique_ptr<Component> c);
    // What a transform carries across being rebuilt in place as another transform type.
    struct TransformCarry {
        int instanceId = 0;
        std::shared_ptr<detail::Liveness> liveness;
        Transform* parent = nullptr;
        std::vector<Transform*> children;
        Vector3 localPosition, localScale;
        Quaternion localRotation;
        uint64_t version = 0;
        std::vector<std::function<void()>> destroyListeners;
    };
    // Ends the current transform's life in its storage (which stays allocated) and returns what it carried.
    TransformCarry EndTransformInPlace();
    // Gives the transform just built in that storage everything the old one carried.
    void AdoptTransform(Transform* t, TransformCarry carry);
    void RefreshActiveInHierarchy();
    static void PropagateActive(GameObject* go, std::vector<std::pair<GameObject*, bool>>& changes);
    void MoveToScene(Scene* s);
    friend void DontDestroyOnLoad(GameObject* obj);
    friend class SceneManager;

    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    ObjectPool* pool_ = nullptr;
    Scene* scene_ = nullptr;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
    std::vector<std::function<void()>> destroyListeners_;
};

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    if constexpr (std::is_base_of_v<Transform, T>) {
        // The transform becomes a T in place: same storage, same instance id, same handles. Adding the type
        // it already is returns it.
        static_assert(sizeof(T) <= Transform::kStorageBytes, "Transform::kStorageBytes must hold every transform type");
        static_assert(alignof(T) <= alignof(std::max_align_t));
        if (auto* already = dynamic_cast<T*>(transform_)) return already;
        void* storage = static_cast<void*>(transform_);
        TransformCarry carry = EndTransformInPlace();
        T* t = ::new (storage) T(std::forward<Args>(args)...);
        AdoptTransform(t, std::move(carry));
        return t;
    } else {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}

// Destroys at the end of the current frame (a GameObject with its children and components, or one
// component alone). Destroying twice is harmless.
void Destroy(Object* obj);
inline void Destroy(GameObject* obj) { Destroy(static_cast<Object*>(obj)); }
// Destroys at once.
void DestroyImmediate(Object* obj);
// Keeps a root object (or the root of the given object) alive across single-mode scene loads.
void DontDestroyOnLoad(GameObject* obj);
inline void DontDestroyOnLoad(Component* c) { DontDestroyOnLoad(c->gameObject()); }

}  // namespace engine
