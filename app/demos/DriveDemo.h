#pragma once
namespace app::demos {
// A car from the game's content driving over one place's level blocks: the car body picture on a dynamic
// body with two motor-driven wheels on wheel joints, the blocks' ground as edge chains drawn with the road
// and fill pictures, their decor, loose boxes to push, and two virtual cameras (a close one while the car is
// slow, a wider one while it is fast) that follow the car inside a confiner box around the level. Holding
// the right half of the screen drives forwards, the left half backwards; letting go lets the wheels roll.
// `doodledrive --headless --demo drive --script FILE --screenshot-every N DIR`.
void BuildDriveDemoScene();

// The place and the car the demo is built from (assets/places/<place>/, assets/cars/<car>/).
inline constexpr const char* kDriveDemoPlace = "Farm";
inline constexpr const char* kDriveDemoCar = "jeep";
// Names of the objects tests and tools look for.
inline constexpr const char* kDriveDemoCarName = "Car";
inline constexpr const char* kDriveDemoBoxName = "Box";
inline constexpr int kDriveDemoBoxCount = 30;
}  // namespace app::demos
