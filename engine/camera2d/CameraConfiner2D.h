#pragma once
// Keeps the view of the virtual camera on the same object inside a box collider. It acts while it is
// enabled and the box collider is enabled on an active object; switching either off lets the camera follow
// freely again (with its damping, from where the confiner held it). Along an axis where the view is larger
// than the box, the view is centred on the box.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"

namespace engine {

class CameraConfiner2D final : public Behaviour {
public:
    BoxCollider2D* boundingShape() const { return shape_.get(); }
    void SetBoundingShape(BoxCollider2D* box) { shape_ = box; }

    // Whether it holds the view now (it and its box are switched on).
    bool isConfining() const;
    // The centre nearest to `centre` whose view of the given half extents lies inside the box (the box's
    // world-space bounds); `centre` itself while not confining.
    Vector2 Confine(Vector2 centre, Vector2 halfExtents) const;

private:
    Ref<BoxCollider2D> shape_;
};

}  // namespace engine
