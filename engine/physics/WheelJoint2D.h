#pragma once
// A wheel on a suspension: the connected body (the wheel) turns freely about the connected anchor and slides
// along the suspension axis through this object's body (the chassis), held by a spring. A motor can drive
// the wheel's turn relative to the chassis. Put it on the chassis object, next to its Rigidbody2D.
//
// Angles and angular speeds are in degrees (per second), counter-clockwise positive: a negative motor speed
// turns the wheel clockwise, which drives a car to the right.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class World;
class Rigidbody2D;
namespace physics_detail {
struct Joint;
class PhysicsWorld2D;
}  // namespace physics_detail

struct JointSuspension2D {
    float dampingRatio = 0.7f;
    float frequency = 2.0f;  // Hz
    float angle = 90.0f;     // the axis in the chassis's frame, in degrees: 90 is the chassis's up
};

struct JointMotor2D {
    float motorSpeed = 0;         // degrees per second
    float maxMotorTorque = 10000;  // N·m
};

class WheelJoint2D final : public Behaviour {
public:
    ~WheelJoint2D() override;

    // Null: the joint holds on to a fixed point of the world.
    Rigidbody2D* connectedBody() const { return connected_.get(); }
    void SetConnectedBody(Rigidbody2D* rb);
    // In this object's space.
    Vector2 anchor() const { return anchor_; }
    void SetAnchor(Vector2 a);
    // In the connected body's space; with autoConfigureConnectedAnchor (the default) it is taken from the
    // anchor's world point when the joint is made.
    Vector2 connectedAnchor() const { return connectedAnchor_; }
    void SetConnectedAnchor(Vector2 a);
    bool autoConfigureConnectedAnchor() const { return autoAnchor_; }
    void SetAutoConfigureConnectedAnchor(bool a);
    bool enableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool e);

    JointSuspension2D suspension() const { return suspension_; }
    void SetSuspension(JointSuspension2D s);
    JointMotor2D motor() const { return motor_; }
    void SetMotor(JointMotor2D m);
    bool useMotor() const { return useMotor_; }
    void SetUseMotor(bool u);

    // The wheel's turning speed relative to the chassis, degrees per second (0 while there is no joint).
    float jointSpeed() const;
    // How far the wheel sits along the suspension axis from the anchor, m.
    float jointTranslation() const;
    // The torque the motor applied over the last step of the given length, N·m.
    float GetMotorTorque(float timeStep) const;
    // Whether the Box2D joint exists (both bodies enabled).
    bool isConnected() const { return joint_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class physics_detail::PhysicsWorld2D;
    void ApplySpring();

    World* world_ = nullptr;
    bool registered_ = false;
    physics_detail::Joint* joint_ = nullptr;
    Ref<Rigidbody2D> connected_;
    Ref<Rigidbody2D> attached_;  // the chassis body the joint was made on
    Vector2 anchor_, connectedAnchor_;
    bool autoAnchor_ = true, enableCollision_ = false, useMotor_ = false;
    JointSuspension2D suspension_;
    JointMotor2D motor_;
    float springMassA_ = -1, springMassB_ = -1;  // the masses the spring was tuned for
};

}  // namespace engine
