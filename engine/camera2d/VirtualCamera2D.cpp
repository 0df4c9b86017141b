/*
 * Moves a virtual camera after its target with a dead zone and damping, then confines the result.
 * The camera's own transform holds the position between frames: each update reads it through
 * state(), moves it and writes it back, so confinement feeds into the next step. A new target or a
 * fresh enable sets snapPending_, which makes the next update with a target jump there instead of
 * easing.
 */
#include "engine/camera2d/VirtualCamera2D.h"

#include <cmath>

#include "engine/camera2d/CameraBrain2D.h"
#include "engine/camera2d/CameraConfiner2D.h"
#include "engine/camera2d/internal/VirtualCameraRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

using camera2d_detail::VirtualCameraRegistry;

// Setting the same target again does not cause a jump.
void VirtualCamera2D::SetFollow(Transform* target) {
    if (follow_.get() != target) snapPending_ = true;
    follow_ = target;
}

CameraState2D VirtualCamera2D::state() const {
    Vector3 p = transform()->position();
    return {{p.x, p.y}, orthographicSize_};
}

bool VirtualCamera2D::isLive() const {
    auto* reg = world().FindService<VirtualCameraRegistry>();
    if (!reg) return false;
    for (const CameraBrain2D* b : reg->brains)
        if (b->activeVirtualCamera() == this) return true;
    return false;
}

void VirtualCamera2D::OnEnable() {
    // A new activation value is taken on each enable, which is what lets the registry tell which
    // camera was switched on last.
    activation_ = world().Service<VirtualCameraRegistry>().Add(this);
    snapPending_ = true;
}

void VirtualCamera2D::OnDisable() {
    if (auto* reg = world().FindService<VirtualCameraRegistry>()) reg->Remove(this);
}

Vector2 VirtualCamera2D::Confine(Vector2 centre, float aspect) const {
    auto* confiner = GetComponent<CameraConfiner2D>();
    if (!confiner) return centre;
    return confiner->Confine(centre, CameraState2D{centre, orthographicSize_}.HalfExtents(aspect));
}

void VirtualCamera2D::WritePosition(Vector2 p) {
    Vector3 now = transform()->position();
    if (now.x != p.x || now.y != p.y) transform()->SetPosition({p.x, p.y, now.z});
}

// Ignores dead zone and damping. Without a target it only confines the present position, and still
// clears the pending snap.
void VirtualCamera2D::SnapToTarget(float aspect) {
    Vector2 centre = state().position;
    if (Transform* t = follow_.get()) {
        Vector3 tp = t->position();
        centre = Vector2{tp.x, tp.y} + followOffset_;
    }
    WritePosition(Confine(centre, aspect));
    snapPending_ = false;
}

namespace {
// How far along the gap outside the dead zone the camera moves in dt seconds of damping d.
float Follow(float gap, float halfDead, float d, float dt) {
    float outside = 0;
    if (gap > halfDead) outside = gap - halfDead;
    else if (gap < -halfDead) outside = gap + halfDead;
    if (outside == 0) return 0;
    if (d <= 0) return outside;
    return outside * (1.0f - std::exp(-dt / d));
}
}  // namespace

void VirtualCamera2D::UpdateCameraState(float dt, float aspect) {
    const int frame = world().time().frameCount;
    // Only the first call in a frame moves the camera, so a second brain or another ManualUpdate
    // cannot apply the damping twice; the first caller's dt and aspect win.
    if (frame == updatedFrame_) return;
    updatedFrame_ = frame;
    Transform* t = follow_.get();
    if (!t) {
        WritePosition(Confine(state().position, aspect));
        return;
    }
    if (snapPending_) {
        SnapToTarget(aspect);
        return;
    }
    Vector2 centre = state().position;
    Vector3 tp = t->position();
    Vector2 aim = Vector2{tp.x, tp.y} + followOffset_;
    Vector2 half = CameraState2D{centre, orthographicSize_}.HalfExtents(aspect);
    // The dead zone is a fraction of the half view: 0.2 with a half height of 5 lets the target
    // stray 1 unit up or down.
    Vector2 halfDead{deadZone_.x * half.x, deadZone_.y * half.y};
    centre.x += Follow(aim.x - centre.x, halfDead.x, damping_.x, dt);
    centre.y += Follow(aim.y - centre.y, halfDead.y, damping_.y, dt);
    WritePosition(Confine(centre, aspect));
}

}  // namespace engine
