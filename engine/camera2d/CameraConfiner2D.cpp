/*
 * Holds a view inside a box by clamping its centre on x and y separately, and passes the centre
 * through while the confiner or its box is off.
 */
#include "engine/camera2d/CameraConfiner2D.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"

namespace engine {

bool CameraConfiner2D::isConfining() const {
    BoxCollider2D* box = shape_.get();
    return isActiveAndEnabled() && box && box->isActiveAndEnabled();
}

namespace {
// For a box from 0 to 10 and half 3, a centre of 1 becomes 3 and 9 becomes 7; with half 6 it
// becomes 5.
float ConfineAxis(float c, float half, float lo, float hi) {
    if (hi - lo <= 2 * half) return (lo + hi) * 0.5f;  // the view is wider than the box: centre it
    if (c - half < lo) return lo + half;
    if (c + half > hi) return hi - half;
    return c;
}
}  // namespace

Vector2 CameraConfiner2D::Confine(Vector2 centre, Vector2 halfExtents) const {
    if (!isConfining()) return centre;
    Bounds b = shape_->bounds();
    Vector3 lo = b.min(), hi = b.max();
    return {ConfineAxis(centre.x, halfExtents.x, lo.x, hi.x), ConfineAxis(centre.y, halfExtents.y, lo.y, hi.y)};
}

}  // namespace engine
