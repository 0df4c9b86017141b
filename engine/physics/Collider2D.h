#pragma once
// 2D colliders as shapes in their object's space: a box (size, offset) or a circle (radius, offset), with
// the trigger flag. They answer whether a world point lies inside them and give their world bounds, which
// is all the pointer needs; rigid bodies, contacts and triggers come with the physics world.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Collider2D : public Behaviour {
public:
    Vector2 offset() const { return offset_; }
    void SetOffset(Vector2 o) { offset_ = o; }
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool t) { isTrigger_ = t; }

    // Whether the world point lies inside the shape (edges included).
    virtual bool OverlapPoint(Vector2 worldPoint) const = 0;
    // The world-space box around the shape.
    virtual Bounds bounds() const = 0;

    // Every enabled collider on an active object whose shape holds the point, in the order they were added.
    static std::vector<Collider2D*> OverlapPointAll(Vector2 worldPoint);

    void OnEnable() override;
    void OnDisable() override;

protected:
    // The point in the shape's own frame (object space, less the offset).
    Vector2 ToShape(Vector2 worldPoint) const;

private:
    Vector2 offset_;
    bool isTrigger_ = false;
};

class BoxCollider2D final : public Collider2D {
public:
    Vector2 size() const { return size_; }
    void SetSize(Vector2 s) { size_ = s; }
    bool OverlapPoint(Vector2 worldPoint) const override;
    Bounds bounds() const override;

private:
    Vector2 size_{1, 1};
};

class CircleCollider2D final : public Collider2D {
public:
    float radius() const { return radius_; }
    void SetRadius(float r) { radius_ = r; }
    bool OverlapPoint(Vector2 worldPoint) const override;
    Bounds bounds() const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
