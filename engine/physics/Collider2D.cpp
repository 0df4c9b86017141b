/*
 * Connects collider shape values to the physics world and answers single-shape point and bounds
 * questions from the transform alone. Enabling registers the collider; after that most setters
 * only mark it dirty, and Describe passes the current values to a ShapeSink when the shape is
 * built. Point tests bring the world point into the shape's frame, whereas bounds carry the
 * shape's points out to world space.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/internal/PhysicsWorld2D.h"

namespace engine {

using physics_detail::PhysicsOf;

Collider2D::~Collider2D() {
    // Normally gone with OnDisable; a collider destroyed without it still leaves the physics world.
    if (registered_ && world_)
        if (auto* pw = world_->FindService<physics_detail::PhysicsWorld2D>()) pw->RemoveCollider(this);
}

void Collider2D::OnEnable() {
    world_ = &world();  // the object's own world, whichever is current
    PhysicsOf(world_).AddCollider(this);
}

void Collider2D::OnDisable() {
    if (registered_ && world_) PhysicsOf(world_).RemoveCollider(this);
}

// While the collider is not registered there is nothing to mark; the new value waits in its field
// until the shape is built.
void Collider2D::ShapeChanged() {
    if (registered_ && world_) PhysicsOf(world_).MarkDirty(this);
}

void Collider2D::SetOffset(Vector2 o) {
    offset_ = o;
    ShapeChanged();
}
void Collider2D::SetIsTrigger(bool t) {
    isTrigger_ = t;
    ShapeChanged();
}
void Collider2D::SetDensity(float d) {
    density_ = d;
    ShapeChanged();
}
void Collider2D::SetMaterial(PhysicsMaterial2D m) {
    material_ = m;
    // Friction and restitution can be set on the live fixture, so this setter asks for no rebuild.
    if (fixture_) {
        b2Fixture* f = physics_detail::ToB2(fixture_);
        f->SetFriction(m.friction);
        f->SetRestitution(m.bounciness);
    }
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    // body_ may be out of date while a change is pending, so Prepare runs first.
    if (dirty_ && registered_ && world_) PhysicsOf(world_).Prepare();
    return body_;
}

std::vector<Collider2D*> Collider2D::OverlapPointAll(Vector2 worldPoint) {
    return PhysicsOf(nullptr).QueryPoint(worldPoint);
}

Vector2 Collider2D::ToShape(Vector2 worldPoint) const {
    // The object's own z keeps the point in its plane. For an unrotated, unscaled object at x 3
    // with offset 1, world x 4.5 becomes local 1.5, then 0.5.
    Vector3 local = transform()->InverseTransformPoint({worldPoint.x, worldPoint.y, transform()->position().z});
    return Vector2{local.x, local.y} - offset_;
}

static Bounds PointsBounds(const Transform* t, Vector2 offset, const std::vector<Vector2>& pts) {
    // Starts from the first point, so pts must not be empty. Each point is transformed singly to
    // allow for rotation: a unit square turned by 45 degrees gives a box about 1.41 wide.
    Bounds b{t->TransformPoint({offset.x + pts[0].x, offset.y + pts[0].y, 0}), {}};
    for (Vector2 p : pts) b.Encapsulate(t->TransformPoint({offset.x + p.x, offset.y + p.y, 0}));
    return b;
}

static std::vector<Vector2> Offset(const std::vector<Vector2>& pts, Vector2 o) {
    std::vector<Vector2> out(pts);
    for (Vector2& p : out) p += o;
    return out;
}

// ---------------------------------------------------------------------------------------------- box

bool BoxCollider2D::OverlapPoint(Vector2 worldPoint) const {
    Vector2 p = ToShape(worldPoint);
    // The small margin keeps points on an edge inside despite rounding.
    return std::fabs(p.x) <= size_.x * 0.5f + 1e-5f && std::fabs(p.y) <= size_.y * 0.5f + 1e-5f;
}

Bounds BoxCollider2D::bounds() const {
    Vector2 h = size_ * 0.5f;
    return PointsBounds(transform(), offset(), {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}});
}

void BoxCollider2D::Describe(physics_detail::ShapeSink& sink) const {
    sink.Box(offset(), size_ * 0.5f);
}

// ---------------------------------------------------------------------------------------------- circle

bool CircleCollider2D::OverlapPoint(Vector2 worldPoint) const {
    return ToShape(worldPoint).sqrMagnitude() <= radius_ * radius_ + 1e-5f;
}

Bounds CircleCollider2D::bounds() const {
    float r = radius_;
    return PointsBounds(transform(), offset(), {{-r, -r}, {r, -r}, {r, r}, {-r, r}});
}

void CircleCollider2D::Describe(physics_detail::ShapeSink& sink) const { sink.Circle(offset(), radius_); }

// ---------------------------------------------------------------------------------------------- polygon

bool PolygonCollider2D::OverlapPoint(Vector2 worldPoint) const {
    if (points_.size() < 3) return false;
    Vector2 p = ToShape(worldPoint);
    // Inside a convex outline: on the same side of every edge (either winding).
    int sign = 0;
    for (size_t i = 0; i < points_.size(); ++i) {
        Vector2 a = points_[i], b = points_[(i + 1) % points_.size()];
        // The sign tells the side of edge a-b. With the default square, (2, 0) gives 0.5 for the
        // bottom edge but -1.5 for the right one, so it is outside.
        float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        // On the line through this edge the point has no side, so the other edges decide.
        if (std::fabs(cross) <= 1e-6f) continue;
        int s = cross > 0 ? 1 : -1;
        if (sign != 0 && s != sign) return false;
        sign = s;
    }
    return true;
}

Bounds PolygonCollider2D::bounds() const {
    return points_.empty() ? Bounds{transform()->position(), {}} : PointsBounds(transform(), offset(), points_);
}

void PolygonCollider2D::Describe(physics_detail::ShapeSink& sink) const { sink.Polygon(Offset(points_, offset())); }

// ---------------------------------------------------------------------------------------------- edge

Bounds EdgeCollider2D::bounds() const {
    return points_.empty() ? Bounds{transform()->position(), {}} : PointsBounds(transform(), offset(), points_);
}

void EdgeCollider2D::Describe(physics_detail::ShapeSink& sink) const {
    Vector2 s = start_ + offset(), e = end_ + offset();
    // s and e end with this call, so the sink must not keep their addresses; null means no
    // adjacent point.
    sink.Chain(Offset(points_, offset()), useStart_ ? &s : nullptr, useEnd_ ? &e : nullptr);
}

}  // namespace engine
