/*
 * Keeps a wheel joint's settings and carries them over to the Box2D joint while there is one.
 * Enabling registers the component with its own world's physics, which makes the joint later.
 * Setters store their value first, so they work before a joint exists. Values fixed at creation
 * then drop the joint, while motor and spring values go to the live one and wake both bodies.
 */
#include "engine/physics/WheelJoint2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/internal/PhysicsWorld2D.h"

namespace engine {

using physics_detail::kDegToRad;
using physics_detail::kRadToDeg;
using physics_detail::PhysicsOf;
using physics_detail::ToB2;

WheelJoint2D::~WheelJoint2D() {
    // The physics service may already be gone here, so it is looked up and tested for null.
    if (registered_ && world_)
        if (auto* pw = world_->FindService<physics_detail::PhysicsWorld2D>()) pw->RemoveJoint(this);
}

void WheelJoint2D::OnEnable() {
    world_ = &world();  // the object's own world, whichever is current
    PhysicsOf(world_).AddJoint(this);  // made at the next step or query, once both bodies exist
}

void WheelJoint2D::OnDisable() {
    if (registered_ && world_) PhysicsOf(world_).RemoveJoint(this);
}

// Values fixed when Box2D makes the joint: changing them makes it again.
static void Remake(WheelJoint2D* j, World* world, bool registered) {
    if (registered && world) PhysicsOf(world).DestroyJoint(j);
}

void WheelJoint2D::SetConnectedBody(Rigidbody2D* rb) {
    connected_ = rb;
    Remake(this, world_, registered_);
}
void WheelJoint2D::SetAnchor(Vector2 a) {
    anchor_ = a;
    Remake(this, world_, registered_);
}
void WheelJoint2D::SetConnectedAnchor(Vector2 a) {
    connectedAnchor_ = a;
    autoAnchor_ = false;
    Remake(this, world_, registered_);
}
void WheelJoint2D::SetAutoConfigureConnectedAnchor(bool a) {
    autoAnchor_ = a;
    Remake(this, world_, registered_);
}
void WheelJoint2D::SetEnableCollision(bool e) {
    enableCollision_ = e;
    Remake(this, world_, registered_);
}

void WheelJoint2D::SetSuspension(JointSuspension2D s) {
    // The angle sets the axis, which needs a new joint; frequency and damping can be retuned on
    // the live one.
    bool axisChanged = s.angle != suspension_.angle;
    suspension_ = s;
    if (axisChanged)
        Remake(this, world_, registered_);
    else
        springMassA_ = -1;  // tuned again below
    ApplySpring();
}

void WheelJoint2D::ApplySpring() {
    if (!joint_) return;
    b2WheelJoint* j = ToB2(joint_);
    float ma = j->GetBodyA()->GetMass(), mb = j->GetBodyB()->GetMass();
    // The tuning depends on both masses, so it is redone only when one has changed. The -1 from
    // SetSuspension equals no real mass and forces it.
    if (ma == springMassA_ && mb == springMassB_) return;
    springMassA_ = ma;
    springMassB_ = mb;
    float stiffness = 0, damping = 0;
    // Stiffness is the reduced mass times (2π·frequency)²: 4 kg and 1 kg reduce to 0.8 kg, so 2 Hz
    // gives about 126 N/m, and a ratio of 0.7 gives damping of about 14 N·s/m.
    b2LinearStiffness(stiffness, damping, suspension_.frequency, suspension_.dampingRatio, j->GetBodyA(), j->GetBodyB());
    j->SetStiffness(stiffness);
    j->SetDamping(damping);
    j->GetBodyA()->SetAwake(true);
    j->GetBodyB()->SetAwake(true);
}

void WheelJoint2D::SetMotor(JointMotor2D m) {
    motor_ = m;
    if (joint_) {
        b2WheelJoint* j = ToB2(joint_);
        j->SetMotorSpeed(m.motorSpeed * kDegToRad);
        j->SetMaxMotorTorque(m.maxMotorTorque);
        j->GetBodyA()->SetAwake(true);
        j->GetBodyB()->SetAwake(true);
    }
}

void WheelJoint2D::SetUseMotor(bool u) {
    useMotor_ = u;
    if (!joint_) return;
    b2WheelJoint* j = ToB2(joint_);
    j->EnableMotor(u);
    j->GetBodyA()->SetAwake(true);
    j->GetBodyB()->SetAwake(true);
}

float WheelJoint2D::jointSpeed() const { return joint_ ? ToB2(joint_)->GetJointAngularSpeed() * kRadToDeg : 0.0f; }
float WheelJoint2D::jointTranslation() const { return joint_ ? ToB2(joint_)->GetJointTranslation() : 0.0f; }
float WheelJoint2D::GetMotorTorque(float timeStep) const {
    // Box2D takes the inverse step: 0.02 s becomes 50. A zero step gives 0 instead of a division
    // by zero.
    return joint_ && timeStep > 0 ? ToB2(joint_)->GetMotorTorque(1.0f / timeStep) : 0.0f;
}

}  // namespace engine
