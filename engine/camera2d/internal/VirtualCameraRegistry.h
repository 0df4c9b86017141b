#pragma once
// The enabled virtual cameras of one world, in the order they were switched on (a World service).
#include <cstdint>
#include <vector>

#include "engine/core/World.h"

namespace engine {
class VirtualCamera2D;
}

namespace engine::camera2d_detail {

class VirtualCameraRegistry final : public WorldService {
public:
    explicit VirtualCameraRegistry(World&) {}
    // Adds the camera and returns its activation stamp (larger = switched on later).
    uint64_t Add(VirtualCamera2D* cam);
    void Remove(VirtualCamera2D* cam);
    const std::vector<VirtualCamera2D*>& cameras() const { return cameras_; }
    // The live camera: the highest priority, ties to the latest activation; null when none is enabled.
    VirtualCamera2D* Live() const;
    // The brains that show cameras of this world, so a camera can tell whether it is live.
    std::vector<const class CameraBrain2D*> brains;

private:
    std::vector<VirtualCamera2D*> cameras_;
    uint64_t next_ = 0;
};

}  // namespace engine::camera2d_detail
