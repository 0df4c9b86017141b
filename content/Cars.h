#pragma once
namespace content {
// Puts the game's cars into the resource folder "Cars": one car template per assets/cars/<car>/car.json,
// named so that the folder lists them by id.
void RegisterCars();
}  // namespace content
