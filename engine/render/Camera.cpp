/*
 * Registers a camera with the render pipeline while it is enabled, and converts between world,
 * viewport and screen points. Screen points become viewport fractions through pixelRect, and
 * viewport points become world points through CameraSpacePoint and the transform; the way back
 * undoes the same steps. The matrices and the point conversions are worked out separately from the
 * same size, field of view and aspect, so a change to one must be matched in the other.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Texture.h"

namespace engine {

Camera::~Camera() {
    if (pipeline_) pipeline_->Remove(this);
}

void Camera::OnEnable() {
    // Kept so that OnDisable and the destructor leave the pipeline that was joined, whichever is
    // current by then. OnDisable nulls it, so the destructor does not remove the camera a second
    // time.
    pipeline_ = RenderPipeline::Current();
    if (pipeline_) pipeline_->Add(this);
}

void Camera::OnDisable() {
    if (pipeline_) pipeline_->Remove(this);
    pipeline_ = nullptr;
}

Camera* Camera::main() {
    World* w = World::CurrentOrNull();
    if (!w) return nullptr;
    auto* p = w->FindService<RenderPipeline>();
    if (!p) return nullptr;
    Camera* first = nullptr;
    // A tagged camera wins even when it comes later: with an untagged one first and a tagged one
    // second, both enabled, the second is returned.
    for (Camera* c : p->cameras()) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->gameObject()->tag() == "MainCamera") return c;
        if (!first) first = c;
    }
    return first;
}

std::vector<Camera*> Camera::allCameras() {
    World* w = World::CurrentOrNull();
    auto* p = w ? w->FindService<RenderPipeline>() : nullptr;
    return p ? p->cameras() : std::vector<Camera*>{};
}

int Camera::allCamerasCount() {
    World* w = World::CurrentOrNull();
    auto* p = w ? w->FindService<RenderPipeline>() : nullptr;
    return p ? static_cast<int>(p->cameras().size()) : 0;
}

Vector2Int Camera::targetSize() const {
    if (target_) return {target_->width(), target_->height()};
    return {Screen::width(), Screen::height()};
}

Rect Camera::pixelRect() const {
    Vector2Int s = targetSize();
    // The edges are clamped, not the size, so the part outside the target is cut off: x 0.75 with
    // width 0.5 on a target 800 wide gives x 600 and width 200.
    float x0 = Mathf::Clamp01(rect_.x), y0 = Mathf::Clamp01(rect_.y);
    float x1 = Mathf::Clamp01(rect_.xMax()), y1 = Mathf::Clamp01(rect_.yMax());
    float w = static_cast<float>(s.x), h = static_cast<float>(s.y);
    return {x0 * w, y0 * h, std::max(0.0f, x1 - x0) * w, std::max(0.0f, y1 - y0) * h};
}

int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

float Camera::aspect() const {
    if (aspect_ > 0) return aspect_;
    Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    Transform* t = transform();
    Matrix4x4 flip;
    flip.at(2, 2) = -1.0f;
    // Scale is fixed at one so that a scaled transform does not stretch the view. The flip acts
    // after the inverse: a point 10 in front ends up at z -10.
    return flip * Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one()).inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    float a = aspect();
    if (orthographic_) {
        float h = orthographicSize_, w = h * a;
        return Matrix4x4::Ortho(-w, w, -h, h, near_, far_);
    }
    return Matrix4x4::Perspective(fieldOfView_, a, near_, far_);
}

// Camera space with z forward, from a viewport point whose z is the distance in front of the camera.
Vector3 Camera::CameraSpacePoint(Vector3 v) const {
    float nx = v.x * 2.0f - 1.0f, ny = v.y * 2.0f - 1.0f;
    float a = aspect();
    if (orthographic_) return {nx * orthographicSize_ * a, ny * orthographicSize_, v.z};
    // Half the view's height at distance 1: 60 degrees gives about 0.577, so at depth 10 the top
    // edge lies about 5.77 above the axis.
    float t = std::tan(fieldOfView_ * Mathf::Deg2Rad * 0.5f);
    // A negative depth puts the point behind the camera on the same line, so x and y change sign too.
    return {nx * t * a * v.z, ny * t * v.z, v.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    Transform* t = transform();
    return t->position() + t->rotation() * CameraSpacePoint(v);
}

Vector3 Camera::WorldToViewportPoint(Vector3 w) const {
    Transform* t = transform();
    Vector3 c = t->rotation().Inverse() * (w - t->position());
    float a = aspect();
    float nx, ny;
    if (orthographic_) {
        nx = c.x / (orthographicSize_ * a);
        ny = c.y / orthographicSize_;
    } else {
        float tn = std::tan(fieldOfView_ * Mathf::Deg2Rad * 0.5f);
        // Keeps the division finite for a point in the camera's own plane, with the sign kept so
        // that it stays on its side. The z returned is still the real c.z.
        float z = std::fabs(c.z) < 1e-6f ? (c.z < 0 ? -1e-6f : 1e-6f) : c.z;
        nx = c.x / (z * tn * a);
        ny = c.y / (z * tn);
    }
    return {nx * 0.5f + 0.5f, ny * 0.5f + 0.5f, c.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    Rect r = pixelRect();
    return {r.width > 0 ? (s.x - r.x) / r.width : 0.0f, r.height > 0 ? (s.y - r.y) / r.height : 0.0f, s.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 w) const { return ViewportToScreenPoint(WorldToViewportPoint(w)); }
Vector3 Camera::ScreenToWorldPoint(Vector3 s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }

Ray Camera::ViewportPointToRay(Vector3 v) const {
    // In perspective the direction is measured from the camera to this near-plane point, so it
    // needs a near distance other than 0.
    Vector3 origin = ViewportToWorldPoint({v.x, v.y, near_});
    if (orthographic_) return {origin, transform()->forward()};
    return {origin, (origin - transform()->position()).normalized()};
}

Ray Camera::ScreenPointToRay(Vector3 s) const { return ViewportPointToRay(ScreenToViewportPoint(s)); }

void Camera::Render() {
    if (auto* p = RenderPipeline::Current()) p->RenderCamera(*this);
}

}  // namespace engine
