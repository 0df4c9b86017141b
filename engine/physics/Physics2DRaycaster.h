#pragma once
// Lets the pointer reach 2D colliders: the pointer's screen position goes through the main camera (or the
// raycaster's own camera) into the world, and every collider holding that point (a query of the physics
// world's broad phase) is a hit, the nearest to the camera first. It ranks below the interface, so the interface is asked first.
#include "engine/input/EventSystem.h"
#include "engine/render/Camera.h"

namespace engine {

class Camera;

class Physics2DRaycaster : public BaseRaycaster {
public:
    // Null: Camera::main().
    void SetEventCamera(Camera* c) { camera_ = c; }
    Camera* eventCamera() const;
    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) override;

private:
    Ref<Camera> camera_;
};

}  // namespace engine
