#pragma once
// Keeps its object level with the main camera across (x only), after the camera has moved this frame: the
// play scene's sky, which stays behind the car however far it drives.
#include "engine/core/Component.h"

namespace Play {

class FollowCameraX final : public engine::Behaviour {
public:
    // After the camera brain (10000), which places the camera in LateUpdate.
    int ExecutionOrder() const override { return 20000; }
    void LateUpdate() override;
};

}  // namespace Play
