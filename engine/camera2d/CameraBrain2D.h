#pragma once
// Drives a real camera from the virtual cameras of its world. Once per frame, in LateUpdate after the other
// behaviours (scaled game time, so it stands still at time scale 0), it updates every enabled virtual camera,
// picks the live one (the highest priority; ties go to the one switched on last) and writes what it shows
// into the camera on its object: the x and y of the transform (z is kept) and the orthographic size.
//
// When the live camera changes, the view blends from what was shown to the new camera over blendDuration
// seconds along blendEase (ease in-out by default). The outgoing camera keeps moving during the blend while
// it stays enabled; a blend interrupted by another change starts from the view shown at that moment. The
// brain's first live camera, or a blend duration of 0, cuts at once. With no live camera the view is left
// alone; the next live one blends from it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/camera2d/VirtualCamera2D.h"
#include "engine/tween/Ease.h"

namespace engine {

class Camera;

class CameraBrain2D final : public Behaviour {
public:
    float blendDuration() const { return blendDuration_; }
    void SetBlendDuration(float seconds) { blendDuration_ = seconds; }
    Ease blendEase() const { return blendEase_; }
    void SetBlendEase(Ease e) { blendEase_ = e; }

    // The camera shown now (the incoming one while blending); null when none is live.
    VirtualCamera2D* activeVirtualCamera() const { return active_.get(); }
    bool isBlending() const { return blending_; }
    // How far the running blend is, 0..1 in time (before the ease); 1 when not blending.
    float blendProgress() const;
    // What the brain showed at its last update.
    CameraState2D shownState() const { return shown_; }

    // Runs when the live camera changes: the new one, then the one it replaces (null for the first).
    Event<void(VirtualCamera2D*, VirtualCamera2D*)> cameraActivated;

    // Runs late: after the game's own LateUpdate work (the targets have moved for this frame).
    int ExecutionOrder() const override { return 10000; }
    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;
    // Runs the brain's update now with the given time step (tests and tools; LateUpdate calls it).
    void ManualUpdate(float dt);

private:
    Camera* OutputCamera() const;

    float blendDuration_ = 2.0f;
    Ease blendEase_ = Ease::InOutCubic;
    Ref<VirtualCamera2D> active_;
    Ref<VirtualCamera2D> from_;      // the outgoing camera while it stays enabled
    CameraState2D fromSnapshot_;     // the outgoing view when there is no outgoing camera to follow
    bool blending_ = false;
    bool shownOnce_ = false;  // some camera has been shown: later changes blend from the view on screen
    float blendTime_ = 0;
    CameraState2D shown_;
    std::vector<VirtualCamera2D*> cameras_;  // scratch: this frame's cameras
};

}  // namespace engine
