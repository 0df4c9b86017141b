/*
 * Turns the virtual cameras of a world into one view on a real camera. Each update moves the
 * enabled virtual cameras, asks the registry which one is live, starts a blend or a cut if that
 * changed, and writes the result to the camera's transform and size. shown_ carries the last view
 * from one update to the next, which lets a blend start from what is on screen.
 */
#include "engine/camera2d/CameraBrain2D.h"

#include <algorithm>

#include "engine/camera2d/internal/VirtualCameraRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace engine {

using camera2d_detail::VirtualCameraRegistry;

// The duration is read afresh on each call, so changing it during a blend rescales the progress,
// and setting it to 0 ends the blend at the next update. At 0.5 s of 2 s this gives 0.25.
float CameraBrain2D::blendProgress() const {
    if (!blending_) return 1.0f;
    return blendDuration_ > 0 ? std::min(blendTime_ / blendDuration_, 1.0f) : 1.0f;
}

Camera* CameraBrain2D::OutputCamera() const { return GetComponent<Camera>(); }

void CameraBrain2D::OnEnable() {
    auto& reg = world().Service<VirtualCameraRegistry>();
    if (std::find(reg.brains.begin(), reg.brains.end(), this) == reg.brains.end()) reg.brains.push_back(this);
}

void CameraBrain2D::OnDisable() {
    if (auto* reg = world().FindService<VirtualCameraRegistry>())
        reg->brains.erase(std::remove(reg->brains.begin(), reg->brains.end(), this), reg->brains.end());
}

void CameraBrain2D::LateUpdate() { ManualUpdate(Time::deltaTime()); }

void CameraBrain2D::ManualUpdate(float dt) {
    Camera* cam = OutputCamera();
    auto& reg = world().Service<VirtualCameraRegistry>();
    const float aspect = cam ? cam->aspect() : 1.0f;

    // A snapshot: a camera's update may switch cameras on or off.
    cameras_.assign(reg.cameras().begin(), reg.cameras().end());
    for (VirtualCamera2D* c : cameras_)
        if (c->isActiveAndEnabled()) c->UpdateCameraState(dt, aspect);

    // Asked only after the updates, so a camera switched on or off by them already counts in this
    // frame.
    VirtualCamera2D* live = reg.Live();
    VirtualCamera2D* previous = active_.get();
    if (live != previous) {
        if (!live) {
            // shown_ is kept, so the next live camera blends from the last view. No event runs for
            // losing the live camera.
            active_ = nullptr;
            blending_ = false;
        } else if (!shownOnce_) {
            // The first live camera: nothing to blend from.
            active_ = live;
            blending_ = false;
            shownOnce_ = true;
            cameraActivated.Invoke(live, nullptr);
        } else {
            // From a camera that was shown whole, keep following it; from the middle of a blend (or a camera
            // that has gone), start from what is on screen now.
            if (previous && !blending_) from_ = previous;
            else from_ = nullptr;
            // Needed even when from_ is set: if the outgoing camera was switched off, from_ is
            // dropped below and the blend starts from this view.
            fromSnapshot_ = shown_;
            active_ = live;
            blendTime_ = 0;
            blending_ = blendDuration_ > 0;
            // Runs before the view is recomputed, so a listener that reads shownState() still gets
            // the previous one.
            cameraActivated.Invoke(live, previous);
        }
    }

    VirtualCamera2D* to = active_.get();
    if (!to) return;  // nothing live: the view stays as it is
    CameraState2D target = to->state();
    if (blending_) {
        // Time is added in the same update that starts the blend, so with 2 s and a step of 0.02 s
        // the first blended view is at t = 0.01.
        blendTime_ += dt;
        VirtualCamera2D* from = from_.get();
        if (from && !from->isActiveAndEnabled()) from = nullptr;
        // Refreshed while the outgoing camera is enabled. Once it goes off, its last state stays
        // as the start for the rest of the blend, even if it is enabled again.
        if (from) fromSnapshot_ = from->state();
        else from_ = nullptr;
        const float t = blendProgress();
        if (t >= 1.0f) {
            blending_ = false;
            from_ = nullptr;
            shown_ = target;
        } else {
            const float e = Easing::Evaluate(blendEase_, t);
            // Unclamped, so an ease that goes beyond 0..1 can overshoot the target.
            shown_.position = Vector2::LerpUnclamped(fromSnapshot_.position, target.position, e);
            shown_.orthographicSize = Mathf::LerpUnclamped(fromSnapshot_.orthographicSize, target.orthographicSize, e);
        }
    } else {
        shown_ = target;
    }

    if (cam) {
        Transform* tr = cam->transform();
        Vector3 p = tr->position();
        if (p.x != shown_.position.x || p.y != shown_.position.y) tr->SetPosition({shown_.position.x, shown_.position.y, p.z});
        cam->SetOrthographicSize(shown_.orthographicSize);
    }
}

}  // namespace engine
