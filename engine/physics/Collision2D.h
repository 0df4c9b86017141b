#pragma once
// What a contact tells the objects involved, and the interface a behaviour implements to hear about it.
//
// Events are collected while Box2D steps and delivered after the step, in Phase::PostPhysics, on the main
// thread: first every enter and exit of that step in the order Box2D reported them. A callback may create,
// destroy, enable or disable anything; an event whose collider (or receiving behaviour) has been destroyed
// meanwhile is skipped. A pair of colliders enters once and exits once however many pieces of an edge
// chain the other one touches.
#include "engine/core/Math.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class GameObject;

struct ContactPoint2D {
    Vector2 point;
    Vector2 normal;  // from the other collider towards this one's
};

// A contact as one side sees it: `collider` is the other side's collider, `otherCollider` this side's own
// (the names the usual engines use). `gameObject` is the other side's body object (or its collider's object
// when it has no body).
struct Collision2D {
    Collider2D* collider = nullptr;
    Collider2D* otherCollider = nullptr;
    Rigidbody2D* rigidbody = nullptr;
    Rigidbody2D* otherRigidbody = nullptr;
    GameObject* gameObject = nullptr;
    // Velocity of the other side relative to this one at the contact, when the contact began.
    Vector2 relativeVelocity;
    int contactCount = 0;  // 0 on exit
    ContactPoint2D contacts[2];
    ContactPoint2D GetContact(int i) const { return contacts[i]; }
};

// Implemented by a behaviour (next to Behaviour) to receive the contacts of the colliders on its object and,
// for a body's object, of every collider attached to that body. Only enabled behaviours on active objects
// receive them.
class IPhysics2DCallbacks {
public:
    virtual ~IPhysics2DCallbacks() = default;
    virtual void OnTriggerEnter2D(Collider2D* other) { (void)other; }
    virtual void OnTriggerExit2D(Collider2D* other) { (void)other; }
    virtual void OnCollisionEnter2D(const Collision2D& collision) { (void)collision; }
    virtual void OnCollisionExit2D(const Collision2D& collision) { (void)collision; }
};

}  // namespace engine
