#pragma once
// How the level's world objects tell the car from everything else that touches them.
//
// The car test: the touching collider's own object carries the car's controller (only the colliders on the
// car's root object pass; its wheels do not). The wheel-joint test: the touching object carries a wheel
// joint, which only the car's root object (with the body's rigid body) does.
#include "engine/core/GameObject.h"

#include "VehicleController.h"

namespace level_block {
// The component that makes an object the car.
using CarController = ::VehicleController;
}  // namespace level_block

namespace engine {
class Collider2D;
struct Collision2D;
}  // namespace engine

namespace level_block {

// The car test on a trigger entry.
bool IsCar(const engine::Collider2D* entering);
// The wheel-joint test on a trigger entry (the entering collider's own object).
bool HasWheelJoint(const engine::Collider2D* entering);
// The wheel-joint test on a collision (the other collider's body's object, or the collider's own object
// when it has no body).
bool HasWheelJoint(const engine::Collision2D& collision);
// The object a collision's wheel-joint test looks at.
engine::GameObject* TouchingObject(const engine::Collision2D& collision);

}  // namespace level_block
