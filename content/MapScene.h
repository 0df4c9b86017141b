#pragma once
// The "Map" scene: the map picture with its figure, six place buttons and Home.

namespace content {
void BuildMapScene();
}  // namespace content
