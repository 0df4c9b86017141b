#pragma once
// Components live on a GameObject. A Behaviour adds an enabled flag and the life-cycle callbacks:
// Awake when its object is first active, OnEnable, Start once before its first Update, then Update and
// LateUpdate every frame and FixedUpdate every physics step; OnDisable; OnDestroy.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class World;

class Component : public Object {
public:
    ~Component() override;
    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    // The world its object lives in (the current world for a component on no object or on a prefab asset).
    World& world() const;
    const std::string& name() const;
    void SetName(std::string n) override;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Its destruction has begun (Destroy only queues it; this turns true at the end of the frame).
    bool IsDestroying() const { return destroying_; }

    // Runs when this component is destroyed (alone or with its object), after OnDestroy. Used for destroy
    // tokens and for things tied to a component's life.
    void AddDestroyListener(std::function<void()> fn) { destroyListeners_.push_back(std::move(fn)); }

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class World;
    GameObject* gameObject_ = nullptr;
    bool destroying_ = false;
    std::vector<std::function<void()>> destroyListeners_;
};

class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool e);
    // Enabled, and its object is active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Lower runs first among objects that wake up together (a scene load, one instantiation), and orders the
    // per-frame callbacks the same way.
    virtual int ExecutionOrder() const { return 0; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    bool awakeCalled() const { return awoken_; }
    bool started() const { return started_; }

private:
    friend class World;
    friend class GameObject;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
    bool destroyCalled_ = false;  // OnDestroy has run (or is running)
    int updateIndex_ = -1;        // slot in the world's update list
};

}  // namespace engine
