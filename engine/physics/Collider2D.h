#pragma once
// 2D colliders: a box, a circle, a convex polygon or an open edge chain in their object's space, with an
// offset, the trigger flag, a density and a surface material. A collider belongs to the nearest enabled
// Rigidbody2D on its object or a parent; one with no body lives on a static body of its own that follows its
// transform. Shapes are built when the collider is enabled and rebuilt when a shape value changes (before
// the next step or query); disabling the collider takes it out of the world at once.
//
// OverlapPoint and bounds answer from the transforms directly, without the physics world.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Physics2D.h"

namespace engine {

class World;
class Rigidbody2D;
namespace physics_detail {
struct Body;
struct Fixture;
class PhysicsWorld2D;
class ShapeSink;
}  // namespace physics_detail

class Collider2D : public Behaviour {
public:
    ~Collider2D() override;

    Vector2 offset() const { return offset_; }
    void SetOffset(Vector2 o);
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool t);
    // kg/m²; counts towards the body's mass while it uses auto mass.
    float density() const { return density_; }
    void SetDensity(float d);
    PhysicsMaterial2D material() const { return material_; }
    void SetMaterial(PhysicsMaterial2D m);
    float friction() const { return material_.friction; }
    float bounciness() const { return material_.bounciness; }

    // The body this collider moves with (null while it is static).
    Rigidbody2D* attachedRigidbody() const;

    // Whether the world point lies inside the shape (edges included).
    virtual bool OverlapPoint(Vector2 worldPoint) const = 0;
    // The world-space box around the shape.
    virtual Bounds bounds() const = 0;

    // Every enabled collider on an active object whose shape holds the point, in the order they were enabled
    // (the physics world's query).
    static std::vector<Collider2D*> OverlapPointAll(Vector2 worldPoint);

    void OnEnable() override;
    void OnDisable() override;

protected:
    // The point in the shape's own frame (object space, less the offset).
    Vector2 ToShape(Vector2 worldPoint) const;
    // A shape value changed: rebuild before the next step or query.
    void ShapeChanged();

private:
    friend class physics_detail::PhysicsWorld2D;
    friend class Rigidbody2D;
    // Describes the shape in the collider's object space (offset included).
    virtual void Describe(physics_detail::ShapeSink& sink) const = 0;

    Vector2 offset_;
    bool isTrigger_ = false;
    float density_ = 1;
    PhysicsMaterial2D material_;

    World* world_ = nullptr;
    bool registered_ = false;
    bool dirty_ = false;
    uint64_t order_ = 0;  // when it was enabled, for query order
    int builtLayer_ = 0;
    physics_detail::Fixture* fixture_ = nullptr;
    Rigidbody2D* body_ = nullptr;              // the body the fixture is on, or null
    physics_detail::Body* ownBody_ = nullptr;  // the static body of a collider with no Rigidbody2D
    uint64_t syncedVersion_ = 0;
};

class BoxCollider2D final : public Collider2D {
public:
    Vector2 size() const { return size_; }
    void SetSize(Vector2 s) {
        size_ = s;
        ShapeChanged();
    }
    bool OverlapPoint(Vector2 worldPoint) const override;
    Bounds bounds() const override;

private:
    void Describe(physics_detail::ShapeSink& sink) const override;
    Vector2 size_{1, 1};
};

class CircleCollider2D final : public Collider2D {
public:
    float radius() const { return radius_; }
    void SetRadius(float r) {
        radius_ = r;
        ShapeChanged();
    }
    bool OverlapPoint(Vector2 worldPoint) const override;
    Bounds bounds() const override;

private:
    void Describe(physics_detail::ShapeSink& sink) const override;
    float radius_ = 0.5f;
};

// A convex polygon of 3 to 8 points (Box2D's limit); a concave outline is replaced by its convex hull.
class PolygonCollider2D final : public Collider2D {
public:
    const std::vector<Vector2>& points() const { return points_; }
    void SetPoints(std::vector<Vector2> p) {
        points_ = std::move(p);
        ShapeChanged();
    }
    bool OverlapPoint(Vector2 worldPoint) const override;
    Bounds bounds() const override;

private:
    void Describe(physics_detail::ShapeSink& sink) const override;
    std::vector<Vector2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

// An open chain of segments, solid on the left of its direction: ground drawn left to right is solid from
// above. Wheels roll smoothly across its inner vertices. Optional adjacent points beyond each end smooth the
// joins with a neighbouring chain. It has no inside, so OverlapPoint is always false.
class EdgeCollider2D final : public Collider2D {
public:
    const std::vector<Vector2>& points() const { return points_; }
    void SetPoints(std::vector<Vector2> p) {
        points_ = std::move(p);
        ShapeChanged();
    }
    void SetAdjacentStartPoint(bool use, Vector2 p = {}) {
        useStart_ = use;
        start_ = p;
        ShapeChanged();
    }
    void SetAdjacentEndPoint(bool use, Vector2 p = {}) {
        useEnd_ = use;
        end_ = p;
        ShapeChanged();
    }
    bool OverlapPoint(Vector2) const override { return false; }
    Bounds bounds() const override;

private:
    void Describe(physics_detail::ShapeSink& sink) const override;
    std::vector<Vector2> points_{{-0.5f, 0}, {0.5f, 0}};
    bool useStart_ = false, useEnd_ = false;
    Vector2 start_, end_;
};

}  // namespace engine
