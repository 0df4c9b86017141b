#include "engine/physics/Collider2D.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// The enabled colliders of a world, in the order they were switched on.
struct ColliderSet : WorldService {
    explicit ColliderSet(World&) {}
    std::vector<Collider2D*> colliders;
};
ColliderSet& Set() { return World::Current().Service<ColliderSet>(); }
}  // namespace

void Collider2D::OnEnable() { Set().colliders.push_back(this); }
void Collider2D::OnDisable() { std::erase(Set().colliders, this); }

std::vector<Collider2D*> Collider2D::OverlapPointAll(Vector2 worldPoint) {
    std::vector<Collider2D*> out;
    for (Collider2D* c : Set().colliders)
        if (c->isActiveAndEnabled() && c->OverlapPoint(worldPoint)) out.push_back(c);
    return out;
}

Vector2 Collider2D::ToShape(Vector2 worldPoint) const {
    Vector3 local = transform()->InverseTransformPoint({worldPoint.x, worldPoint.y, transform()->position().z});
    return Vector2{local.x, local.y} - offset_;
}

bool BoxCollider2D::OverlapPoint(Vector2 worldPoint) const {
    Vector2 p = ToShape(worldPoint);
    return std::fabs(p.x) <= size_.x * 0.5f + 1e-5f && std::fabs(p.y) <= size_.y * 0.5f + 1e-5f;
}

static Bounds CornersBounds(const Transform* t, Vector2 offset, Vector2 half) {
    Bounds b{t->TransformPoint({offset.x - half.x, offset.y - half.y, 0}), {}};
    for (Vector2 c : {Vector2{half.x, -half.y}, Vector2{half.x, half.y}, Vector2{-half.x, half.y}})
        b.Encapsulate(t->TransformPoint({offset.x + c.x, offset.y + c.y, 0}));
    return b;
}

Bounds BoxCollider2D::bounds() const { return CornersBounds(transform(), offset(), size_ * 0.5f); }

bool CircleCollider2D::OverlapPoint(Vector2 worldPoint) const {
    return ToShape(worldPoint).sqrMagnitude() <= radius_ * radius_ + 1e-5f;
}

Bounds CircleCollider2D::bounds() const { return CornersBounds(transform(), offset(), {radius_, radius_}); }

}  // namespace engine
