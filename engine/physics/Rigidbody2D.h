#pragma once
// A rigid body: it moves its object (and the colliders on it and its children) by the physics world. After
// every step the body writes its position and rotation (about z) into its object's transform; moving the
// transform by hand (or by a tween) teleports the body before the next step or query.
//
// Values set before the body exists (the component not yet enabled) are kept and applied when it is.
// Mass comes from the colliders' density (useAutoMass, the default) until SetMass fixes it.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Physics2D.h"

namespace engine {

class World;
namespace physics_detail {
struct Body;  // the Box2D body, opaque outside the module
class PhysicsWorld2D;
}  // namespace physics_detail

class Rigidbody2D final : public Behaviour {
public:
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return type_; }
    void SetBodyType(RigidbodyType2D t);
    bool isKinematic() const { return type_ == RigidbodyType2D::Kinematic; }

    // Off: the body takes no part in the simulation (no contacts, no motion) but keeps its state.
    bool simulated() const { return simulated_; }
    void SetSimulated(bool s);

    float mass() const;
    void SetMass(float kg);  // also turns useAutoMass off
    bool useAutoMass() const { return autoMass_; }
    void SetUseAutoMass(bool a);
    float inertia() const;
    // Centre of mass in the body's own frame, and in the world.
    Vector2 centerOfMass() const;
    void SetCenterOfMass(Vector2 local);
    Vector2 worldCenterOfMass() const;

    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float s);
    float drag() const { return drag_; }
    void SetDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d);
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool f);

    Vector2 velocity() const;
    void SetVelocity(Vector2 v);
    // Degrees per second, counter-clockwise.
    float angularVelocity() const;
    void SetAngularVelocity(float degPerSecond);

    // The body's pose (its object's world position and z rotation in degrees). Setting it teleports the body
    // and its object at once.
    Vector2 position() const;
    void SetPosition(Vector2 p);
    float rotation() const;
    void SetRotation(float degrees);

    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    // The force in the body's own axes.
    void AddRelativeForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
    // N·m (Force) or N·m·s (Impulse), counter-clockwise.
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    void WakeUp();
    void Sleep();
    bool IsSleeping() const;
    bool IsAwake() const { return !IsSleeping(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class physics_detail::PhysicsWorld2D;
    friend class Collider2D;
    friend class WheelJoint2D;
    void ApplyMass();

    World* world_ = nullptr;
    physics_detail::Body* body_ = nullptr;
    uint64_t syncedVersion_ = 0;
    RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
    bool simulated_ = true;
    bool autoMass_ = true;
    bool freezeRotation_ = false;
    bool hasCenter_ = false;
    float mass_ = 1;
    Vector2 center_;
    float gravityScale_ = 1, drag_ = 0, angularDrag_ = 0.05f;
    Vector2 velocity_;
    float angularVelocity_ = 0;  // rad/s, kept while there is no body
};

}  // namespace engine
