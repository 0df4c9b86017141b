#pragma once
// The drivable car: turns the current gear into a push on the body and the motors of the two wheel joints,
// keeps the body from tilting past MaxAxisAngle, pulls the car towards the finger while the child drags it,
// and raises the engine loop's pitch with the car's speed. It sits on the root of every car template.
//
// Template contract: the root carries the body's Rigidbody2D, two AudioSources (the engine loop first, the
// engine start second), the two WheelJoint2Ds (front first, rear second; each joint's connected body is a
// wheel with its own body and sprite renderer) and the colliders that identify the car to the level.
#include "Scripts/Play/Listeners.h"
#include "engine/core/Component.h"
#include "engine/input/EventSystem.h"
#include "engine/physics/WheelJoint2D.h"

namespace engine {
class AudioSource;
class Rigidbody2D;
class SkeletonAnimation;
class SpriteRenderer;
class Transform;
}  // namespace engine

class VehicleController final : public engine::Behaviour, public engine::IDragHandler, public engine::IEndDragHandler {
public:
    enum class Gear : int { Forward = 0, Neutral = 1, Backward = 2, Stop = 3 };

    // Editor-set references, read before the component starts (by the dressing and the paint step).
    engine::SkeletonAnimation* SkeletonAnimation() const { return skeletonAnimation; }
    engine::Transform* SpriteContainer() const { return spriteContainer; }
    engine::SpriteRenderer* Paint() const { return paint; }
    engine::WheelJoint2D* FrontWheel() const { return frontWheel; }
    engine::WheelJoint2D* BackWheel() const { return backWheel; }

    float SpeedLimit() const { return speedLimit_; }
    void SetSpeedLimit(float v) { speedLimit_ = v; }

    void SetGear(Gear nextGear);
    // The play scene's hold buttons set the gear and drive value directly, by the same rule as SetGear.
    Gear currentGear() const { return _currGear; }
    float driveValue() const { return _speed; }
    float speedGain() const { return _speedGain; }
    void SetGearAndDrive(Gear gear, float drive) {
        _currGear = gear;
        _speed = drive;
    }
    void SetSpeed(int speed) { _speedGain = static_cast<float>(speed); }

    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;
    bool isDragging() const { return _isDragging; }
    // The fling pull of one physics step.
    void Drag();

    // Read-only views for the scene and tests.
    engine::AudioSource* engineSound() const { return _engineSound; }
    engine::AudioSource* engineOnSound() const { return _engineOnSound; }
    engine::Rigidbody2D* player() const { return _player; }
    engine::JointMotor2D frontMotor() const { return frontWheelMotor; }
    engine::JointMotor2D backMotor() const { return backWheelMotor; }

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    // Editor-set fields (public, as the template builders set them).
    float flySpeedLimit = 25;
    float AccelerationMinTrashhold = 5;
    float AccelerationMaxTrashhold = 15;
    float MaxAxisAngle = 45;
    engine::SkeletonAnimation* skeletonAnimation = nullptr;
    engine::WheelJoint2D* frontWheel = nullptr;
    engine::WheelJoint2D* backWheel = nullptr;
    engine::SpriteRenderer* paint = nullptr;
    engine::Transform* spriteContainer = nullptr;
    Gear _currGear = Gear::Neutral;
    bool IsStopDrag = false;
    Play::Listeners IsDragging;

private:
    void AxisControl();
    void Drive();
    void MotorsByGear();
    void Brake();
    void Engage();
    void Release();
    void UpdateMotors();
    void CalculateEngineSoundPitch();
    bool Broken() const { return !_player || !frontWheel || !backWheel; }

    engine::AudioSource* _engineOnSound = nullptr;
    engine::AudioSource* _engineSound = nullptr;
    float _speedGain = 600;
    float speedLimit_ = 30;
    float _velocityX = 0;
    float _speed = 0;
    engine::Rigidbody2D* _player = nullptr;
    engine::JointMotor2D frontWheelMotor{0, 0};
    engine::JointMotor2D backWheelMotor{0, 0};
    bool _isDragging = false;
};
