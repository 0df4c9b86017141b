#pragma once
// The drivable car templates: one per assets/cars/<car>/car.json, built to the vehicle controller's
// template contract (body, two sprung wheels, the car's colliders, the two engine sources, the driver, the
// painted body under its sprite mask and the sticker container).
#include <memory>
#include <string>

#include "engine/core/Prefab.h"

namespace engine {
class Sprite;
}

namespace content {

// Page pixels per metre: the 1024-pixel page of every car makes a car about 4 m long.
inline constexpr float kCarPixelsPerMetre = 256.0f;
// The body's mass: heavy enough that the 600 N push and the 6000 N·m motors climb every slope of the
// levels without lifting the nose past the tilt limit.
inline constexpr float kCarBodyMass = 60.0f;
inline constexpr float kCarWheelMass = 6.0f;
// The wheel springs: soft enough to soak the bumps of the road, damped so the car settles in one bounce.
inline constexpr float kCarSuspensionFrequency = 4.0f;  // Hz
inline constexpr float kCarSuspensionDamping = 0.7f;
inline constexpr float kCarWheelFriction = 1.0f;

// Adds the sorting layer "Car" (the car's pictures and stickers) to the world's list when it is missing.
void EnsureCarSortingLayer();

// carDir holds car.json; body is the car's plain body picture (the painted one replaces it when dressed).
engine::PrefabPtr MakeDrivableCar(const std::string& carDir, const std::string& name, std::shared_ptr<engine::Sprite> body);

}  // namespace content
