#pragma once
namespace content {
// The play scene: the car's spawn and the level's start, the two virtual cameras over a perspective main
// camera at negative z, the camera confiner, the hold buttons, the home button, the finger hint, the snow
// and the block templates of the six places.
void BuildPlayScene();
}  // namespace content
