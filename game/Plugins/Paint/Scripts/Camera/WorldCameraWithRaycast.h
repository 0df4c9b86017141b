#pragma once
// Converts pointer screen positions to world positions through the camera that looks at the page.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Camera;
}

namespace Plugins::Paint::Scripts::Camera {

class WorldCameraWithRaycast : public engine::Behaviour {
public:
    engine::Camera* cumera = nullptr;
    // The screen point (x, y, depth 0) as a world point.
    engine::Vector3 GetWorldPosition(const engine::Vector2& screenPosition) const;
};

}  // namespace Plugins::Paint::Scripts::Camera
