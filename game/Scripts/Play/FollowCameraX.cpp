/*
 * Copies the main camera's x into this object's position, keeping y and z; without a main camera
 * the object stays put.
 */
#include "Scripts/Play/FollowCameraX.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace Play {

void FollowCameraX::LateUpdate() {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    engine::Vector3 p = transform()->position();
    p.x = cam->transform()->position().x;
    transform()->SetPosition(p);
}

}  // namespace Play
