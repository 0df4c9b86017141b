/*
 * Drives a two-wheeled physics body by gear, and lets the player pull it about with the pointer.
 * SetGear and the drag handlers only store state; FixedUpdate acts on it in each physics step
 * unless the vehicle is broken. There AxisControl comes first, because it reads the horizontal
 * velocity that Drive and the engine pitch use.
 */
#include "VehicleController.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"

using engine::Vector2;
using engine::Vector3;

void VehicleController::Awake() {
    auto sources = gameObject()->GetComponents<engine::AudioSource>();
    if (sources.size() < 2) return;  // a broken template: no engine sounds
    _engineSound = sources[0];
    _engineOnSound = sources[1];
    _engineSound->SetLoop(true);
    _engineSound->Play();
    _engineOnSound->Play();
}

void VehicleController::Start() {
    // The first joint found becomes the front wheel, the second the back one. The motor methods
    // use both, so the vehicle needs two joints.
    auto joints = gameObject()->GetComponentsInChildren<engine::WheelJoint2D>();
    frontWheel = joints.size() > 0 ? joints[0] : nullptr;
    backWheel = joints.size() > 1 ? joints[1] : nullptr;
    _player = gameObject()->GetComponent<engine::Rigidbody2D>();
    AccelerationMinTrashhold = speedLimit_ / 3.0f;
    AccelerationMaxTrashhold = speedLimit_ / 1.5f;
    frontWheelMotor.maxMotorTorque = _speedGain * 10.0f;
    backWheelMotor.maxMotorTorque = _speedGain * 10.0f;
}

void VehicleController::SetGear(Gear nextGear) {
    if (nextGear == _currGear) return;
    _currGear = nextGear;
    switch (nextGear) {
        case Gear::Backward: _speed = -_speedGain; break;
        case Gear::Neutral: _speed = 0; break;
        case Gear::Forward: _speed = _speedGain; break;
        case Gear::Stop: break;
    }
}

void VehicleController::OnDrag(engine::PointerEventData&) { _isDragging = true; }
void VehicleController::OnEndDrag(engine::PointerEventData&) { _isDragging = false; }

void VehicleController::FixedUpdate() {
    if (Broken()) return;
    AxisControl();
    Drive();
    if (_isDragging && !IsStopDrag) Drag();
    MotorsByGear();
    CalculateEngineSoundPitch();
}

void VehicleController::AxisControl() {
    _velocityX = _player->velocity().x;
    float angle = _player->rotation();
    // Tilt is held within the limit on both sides, and the torque turns the body back towards
    // level.
    if (angle > MaxAxisAngle) {
        _player->SetRotation(MaxAxisAngle);
        _player->AddTorque(-200.0f);
    } else if (angle < -MaxAxisAngle) {
        _player->SetRotation(-MaxAxisAngle);
        _player->AddTorque(200.0f);
    }
}

void VehicleController::Drive() {
    // Beyond the speed limit, in either direction, the body gets no push.
    if (_velocityX >= -speedLimit_ && _velocityX <= speedLimit_) _player->AddRelativeForce({_speed, 0});
}

// Runs each physics step while the drag lasts, so a pointer held still keeps pulling. Listeners
// are told even when there is no main camera.
void VehicleController::Drag() {
    IsDragging.Invoke();
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    Vector2 pointer = engine::Input::mousePosition();
    float camZ = cam->transform()->position().z;
    // The pointer is mirrored through the screen centre: on a screen 1920 wide, x = 500 becomes
    // 1420.
    Vector3 screen{static_cast<float>(engine::Screen::width()) - pointer.x,
                   static_cast<float>(engine::Screen::height()) - pointer.y, camZ};
    Vector3 target = cam->ScreenToWorldPoint(screen);
    Vector2 body = _player->position();
    // The impulse is five times the distance: a target 2 units to the right gives 10.
    Vector2 pull{0.5f * 10.0f * (target.x - body.x), 0.5f * 10.0f * (target.y - body.y)};
    _player->AddForce(pull, engine::ForceMode2D::Impulse);
    Vector2 v = _player->velocity();
    float len = std::sqrt(v.x * v.x + v.y * v.y);
    // Scales the velocity down but keeps its direction: (6, 8) with a limit of 5 becomes (3, 4).
    if (len > flySpeedLimit) _player->SetVelocity({v.x / len * flySpeedLimit, v.y / len * flySpeedLimit});
}

void VehicleController::MotorsByGear() {
    // Read afresh, since Drag may have changed the velocity in this step. With a speed limit of 30
    // the thresholds are 10 and 20: in Forward the wheels brake below -10, are driven from -10 up
    // to 20 and roll freely from 20 on; Backward mirrors this.
    float v = _player->velocity().x;
    float a = AccelerationMinTrashhold, b = AccelerationMaxTrashhold;
    switch (_currGear) {
        case Gear::Stop: Brake(); break;
        case Gear::Forward:
            if (v < -a) Brake();
            else if (v < b) Engage();
            else Release();
            break;
        case Gear::Backward:
            if (v > a) Brake();
            else if (v > -b) Engage();
            else Release();
            break;
        case Gear::Neutral: Release(); break;
    }
}

void VehicleController::UpdateMotors() {
    frontWheel->SetMotor(frontWheelMotor);
    backWheel->SetMotor(backWheelMotor);
}

// A running motor with target speed 0 holds the wheels back, whereas Release switches the motors
// off.
void VehicleController::Brake() {
    frontWheelMotor.motorSpeed = 0;
    backWheelMotor.motorSpeed = 0;
    UpdateMotors();
    frontWheel->SetUseMotor(true);
    backWheel->SetUseMotor(true);
}

void VehicleController::Engage() {
    // The motor speed has the opposite sign to the push Drive gives the body.
    frontWheelMotor.motorSpeed = -_speed;
    backWheelMotor.motorSpeed = -_speed;
    UpdateMotors();
    frontWheel->SetUseMotor(true);
    backWheel->SetUseMotor(true);
}

void VehicleController::Release() {
    UpdateMotors();
    frontWheel->SetUseMotor(false);
    backWheel->SetUseMotor(false);
}

void VehicleController::CalculateEngineSoundPitch() {
    if (!_engineSound) return;
    // The sign is dropped, so reversing sounds like driving forward: half the limit gives pitch
    // 1.75, the limit and above 2.5.
    float ratio = std::min(std::fabs(_velocityX / speedLimit_), 1.0f);
    _engineSound->SetPitch(1.0f + 1.5f * ratio);
}
