/*
 * Keeps a duplicate-free list of virtual cameras and finds the one to show by scanning it on every
 * Live call, so a changed priority counts at once with nothing to re-sort.
 */
#include "engine/camera2d/internal/VirtualCameraRegistry.h"

#include <algorithm>

#include "engine/camera2d/VirtualCamera2D.h"

namespace engine::camera2d_detail {

uint64_t VirtualCameraRegistry::Add(VirtualCamera2D* cam) {
    if (std::find(cameras_.begin(), cameras_.end(), cam) == cameras_.end()) cameras_.push_back(cam);
    // Adding a listed camera again keeps its slot but still returns a newer stamp.
    return ++next_;
}

void VirtualCameraRegistry::Remove(VirtualCamera2D* cam) {
    cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), cam), cameras_.end());
}

VirtualCamera2D* VirtualCameraRegistry::Live() const {
    VirtualCamera2D* best = nullptr;
    for (VirtualCamera2D* c : cameras_) {
        if (!c->isActiveAndEnabled()) continue;
        if (!best || c->priority() > best->priority() ||
            (c->priority() == best->priority() && c->activationOrder() > best->activationOrder()))
            best = c;
    }
    return best;
}

}  // namespace engine::camera2d_detail
