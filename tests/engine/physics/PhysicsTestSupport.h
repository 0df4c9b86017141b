#pragma once
// Small builders for physics tests: bodies with one shape, and a behaviour that writes down every contact
// it hears about.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace physics_test {

using namespace engine;

inline Rigidbody2D* AddBody(GameObject* go, RigidbodyType2D type = RigidbodyType2D::Dynamic) {
    auto* rb = go->AddComponent<Rigidbody2D>();
    rb->SetBodyType(type);
    rb->SetAngularDrag(0);
    return rb;
}

inline GameObject* Ball(const std::string& name, Vector2 at, float radius = 0.5f) {
    auto* go = GameObject::Create(name);
    go->transform()->SetPosition({at.x, at.y, 0});
    go->AddComponent<CircleCollider2D>()->SetRadius(radius);
    AddBody(go);
    return go;
}

// A static box with no body: it lives on the physics world's static side.
inline GameObject* Block(const std::string& name, Vector2 centre, Vector2 size, bool trigger = false) {
    auto* go = GameObject::Create(name);
    go->transform()->SetPosition({centre.x, centre.y, 0});
    auto* box = go->AddComponent<BoxCollider2D>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return go;
}

// Writes "<kind> <other object>" for every contact event; an optional hook runs inside the callback.
struct Recorder : Behaviour, IPhysics2DCallbacks {
    std::vector<std::string> log;
    std::vector<Collision2D> collisions;  // the enter events, as received
    std::function<void(const std::string& kind)> hook;

    void Note(const std::string& kind, Collider2D* other) {
        log.push_back(kind + " " + (other ? other->gameObject()->name() : "?"));
        if (!hook) return;
        auto h = hook;  // the hook may destroy this recorder
        h(kind);
    }
    void OnTriggerEnter2D(Collider2D* other) override { Note("trigger-enter", other); }
    void OnTriggerExit2D(Collider2D* other) override { Note("trigger-exit", other); }
    void OnCollisionEnter2D(const Collision2D& c) override {
        collisions.push_back(c);
        Note("collision-enter", c.collider);
    }
    void OnCollisionExit2D(const Collision2D& c) override { Note("collision-exit", c.collider); }
};

}  // namespace physics_test
