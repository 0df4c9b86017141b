/*
 * The component's side of a Box2D body. Settings are kept in fields and passed on at once when a
 * body exists, so they can be set before enabling and outlast disabling; AddBody creates the body
 * from them. Getters that depend on shapes or pose call Prepare first, so pending colliders and
 * transform moves count. Angles are degrees at the interface and radians inside, and ApplyMass
 * must follow whatever makes Box2D recompute the mass.
 */
#include "engine/physics/Rigidbody2D.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/internal/PhysicsWorld2D.h"

namespace engine {

using physics_detail::FromB2;
using physics_detail::kDegToRad;
using physics_detail::kRadToDeg;
using physics_detail::PhysicsOf;
using physics_detail::BodyTypeOf;
using physics_detail::ToB2;

b2BodyType physics_detail::BodyTypeOf(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Dynamic: return b2_dynamicBody;
        case RigidbodyType2D::Kinematic: return b2_kinematicBody;
        case RigidbodyType2D::Static: return b2_staticBody;
    }
    return b2_dynamicBody;
}

Rigidbody2D::~Rigidbody2D() {
    // Covers a component destroyed without being disabled first; after OnDisable body_ is null and
    // nothing happens.
    if (body_ && world_)
        if (auto* pw = world_->FindService<physics_detail::PhysicsWorld2D>()) pw->RemoveBody(this);
}

void Rigidbody2D::OnEnable() {
    world_ = &world();  // the object's own world, whichever is current
    PhysicsOf(world_).AddBody(this);
}

void Rigidbody2D::OnDisable() {
    if (body_ && world_) PhysicsOf(world_).RemoveBody(this);
}

// Puts the chosen mass and centre on top of what the shapes give.
void Rigidbody2D::ApplyMass() {
    if (!body_) return;
    b2Body* b = ToB2(body_);
    if (b->GetType() != b2_dynamicBody) return;
    // Starting from the shapes' values each time keeps repeated calls from scaling the inertia
    // twice.
    b->ResetMassData();
    // Box2D 2.4 leaves a body with no shapes (or only chains) at mass 0, where gravity cannot move it; it
    // weighs 1 kg here, as a body with a mass of its own would.
    const bool massless = b->GetMass() == 0;
    if (autoMass_ && !hasCenter_ && !massless) return;
    b2MassData md;
    b->GetMassData(&md);
    if (massless) md.mass = 1;
    // Inertia about the centre of mass, scaled with the mass, then moved to the chosen centre.
    float centreInertia = md.I - md.mass * b2Dot(md.center, md.center);
    if (!autoMass_) {
        centreInertia *= mass_ / md.mass;
        md.mass = mass_;
    }
    if (hasCenter_) md.center = physics_detail::ToB2(center_);
    md.I = centreInertia + md.mass * b2Dot(md.center, md.center);
    b->SetMassData(&md);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D t) {
    type_ = t;
    if (body_) {
        // SetType makes Box2D recompute the mass from the shapes, hence the ApplyMass after it.
        ToB2(body_)->SetType(BodyTypeOf(t));
        ApplyMass();
    }
}

void Rigidbody2D::SetSimulated(bool s) {
    simulated_ = s;
    if (body_) ToB2(body_)->SetEnabled(s);
}

float Rigidbody2D::mass() const {
    // Without a body there are no shapes to weigh, so an automatic mass reads 0.
    if (!body_) return autoMass_ ? 0.0f : mass_;
    PhysicsOf(world_).Prepare();
    return ToB2(body_)->GetMass();
}

void Rigidbody2D::SetMass(float kg) {
    mass_ = kg;
    // A mass set by hand ends automatic mass until SetUseAutoMass(true).
    autoMass_ = false;
    ApplyMass();
}

void Rigidbody2D::SetUseAutoMass(bool a) {
    autoMass_ = a;
    ApplyMass();
}

float Rigidbody2D::inertia() const {
    if (!body_) return 0;
    PhysicsOf(world_).Prepare();
    b2Body* b = ToB2(body_);
    // Takes the offset of the centre of mass out again, as Box2D reports inertia about the origin.
    return b->GetInertia() - b->GetMass() * b2Dot(b->GetLocalCenter(), b->GetLocalCenter());
}

Vector2 Rigidbody2D::centerOfMass() const {
    if (!body_) return center_;
    PhysicsOf(world_).Prepare();
    return FromB2(ToB2(body_)->GetLocalCenter());
}

void Rigidbody2D::SetCenterOfMass(Vector2 local) {
    center_ = local;
    hasCenter_ = true;
    ApplyMass();
}

Vector2 Rigidbody2D::worldCenterOfMass() const {
    if (!body_) return position();
    PhysicsOf(world_).Prepare();
    return FromB2(ToB2(body_)->GetWorldCenter());
}

void Rigidbody2D::SetGravityScale(float s) {
    gravityScale_ = s;
    if (body_) ToB2(body_)->SetGravityScale(s);
}

void Rigidbody2D::SetDrag(float d) {
    drag_ = d;
    if (body_) ToB2(body_)->SetLinearDamping(d);
}

void Rigidbody2D::SetAngularDrag(float d) {
    angularDrag_ = d;
    if (body_) ToB2(body_)->SetAngularDamping(d);
}

void Rigidbody2D::SetFreezeRotation(bool f) {
    freezeRotation_ = f;
    if (body_) ToB2(body_)->SetFixedRotation(f);
}

// While a body exists, its own velocity counts and the field may be stale; RemoveBody brings the
// field up to date.
Vector2 Rigidbody2D::velocity() const { return body_ ? FromB2(ToB2(body_)->GetLinearVelocity()) : velocity_; }

void Rigidbody2D::SetVelocity(Vector2 v) {
    velocity_ = v;
    if (body_) ToB2(body_)->SetLinearVelocity(physics_detail::ToB2(v));
}

float Rigidbody2D::angularVelocity() const {
    return (body_ ? ToB2(body_)->GetAngularVelocity() : angularVelocity_) * kRadToDeg;
}

void Rigidbody2D::SetAngularVelocity(float degPerSecond) {
    // The field holds radians, as AddBody hands it to Box2D unconverted.
    angularVelocity_ = degPerSecond * kDegToRad;
    if (body_) ToB2(body_)->SetAngularVelocity(angularVelocity_);
}

Vector2 Rigidbody2D::position() const {
    if (body_) {
        PhysicsOf(world_).Prepare();
        return FromB2(ToB2(body_)->GetPosition());
    }
    return Vector2(transform()->position());
}

float Rigidbody2D::rotation() const {
    if (body_) {
        PhysicsOf(world_).Prepare();
        return ToB2(body_)->GetAngle() * kRadToDeg;
    }
    Quaternion q = transform()->rotation();
    return 2.0f * std::atan2(q.z, q.w) * kRadToDeg;
}

void Rigidbody2D::SetPosition(Vector2 p) {
    Vector3 now = transform()->position();
    transform()->SetPosition({p.x, p.y, now.z});
    if (body_) {
        b2Body* b = ToB2(body_);
        b->SetTransform({p.x, p.y}, b->GetAngle());
        // Body and transform already agree; noting the version keeps Teleport from applying the
        // move a second time.
        syncedVersion_ = transform()->version();
    }
}

void Rigidbody2D::SetRotation(float degrees) {
    // A quaternion holds half the angle: 90° gives z = w = 0.7071.
    float half = degrees * kDegToRad * 0.5f;
    transform()->SetRotation({0, 0, std::sin(half), std::cos(half)});
    if (body_) {
        b2Body* b = ToB2(body_);
        b->SetTransform(b->GetPosition(), degrees * kDegToRad);
        syncedVersion_ = transform()->version();
    }
}

// Without a body the push is lost, not stored. A force acts over the next step, an impulse changes
// the velocity at once, and both wake the body.
void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    if (!body_) return;
    b2Body* b = ToB2(body_);
    if (mode == ForceMode2D::Force)
        b->ApplyForceToCenter(physics_detail::ToB2(force), true);
    else
        b->ApplyLinearImpulseToCenter(physics_detail::ToB2(force), true);
}

void Rigidbody2D::AddRelativeForce(Vector2 force, ForceMode2D mode) {
    if (!body_) return;
    PhysicsOf(world_).Prepare();  // the body's axes as its transform has them now
    // Turned by 90°, a body pushed along its own (1, 0) is pushed along (0, 1) in the world.
    AddForce(FromB2(ToB2(body_)->GetWorldVector(physics_detail::ToB2(force))), mode);
}

void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode) {
    if (!body_) return;
    // The turning effect depends on the distance from the centre of mass, so shapes and pose must
    // be current.
    PhysicsOf(world_).Prepare();
    b2Body* b = ToB2(body_);
    if (mode == ForceMode2D::Force)
        b->ApplyForce(physics_detail::ToB2(force), physics_detail::ToB2(worldPoint), true);
    else
        b->ApplyLinearImpulse(physics_detail::ToB2(force), physics_detail::ToB2(worldPoint), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!body_) return;
    b2Body* b = ToB2(body_);
    if (mode == ForceMode2D::Force)
        b->ApplyTorque(torque, true);
    else
        b->ApplyAngularImpulse(torque, true);
}

void Rigidbody2D::WakeUp() {
    if (body_) ToB2(body_)->SetAwake(true);
}
void Rigidbody2D::Sleep() {
    if (body_) ToB2(body_)->SetAwake(false);
}
// Without a body the answer is false, so it does not prove that the body is moving.
bool Rigidbody2D::IsSleeping() const { return body_ && !ToB2(body_)->IsAwake(); }

}  // namespace engine
