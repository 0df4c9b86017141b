/*
 * Projects the pointer into the world, asks the physics world for the colliders at that x and y,
 * and appends one result per collider the camera may see. Results keep the query's order; the
 * distance and sorting values filled in here are what a caller can rank them by.
 */
#include "engine/physics/Physics2DRaycaster.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/internal/PhysicsWorld2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayer.h"

namespace engine {

Camera* Physics2DRaycaster::eventCamera() const { return camera_ ? camera_.get() : Camera::main(); }

void Physics2DRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& out) {
    Camera* cam = eventCamera();
    if (!cam) return;
    Vector3 world = cam->ScreenToWorldPoint({eventData.position.x, eventData.position.y, 0});
    Vector3 camPos = cam->transform()->position();
    // The physics world's broad phase finds the shapes under the point (this raycaster's own world).
    for (Collider2D* c : physics_detail::PhysicsOf(nullptr).QueryPoint({world.x, world.y})) {
        // Layer 3 tests mask value 8; colliders on layers the camera leaves out are not hit.
        if (!(cam->cullingMask() & (1u << c->gameObject()->layer()))) continue;
        RaycastResult r;
        r.gameObject = c->gameObject();
        r.module = this;
        r.worldPosition = {world.x, world.y, c->transform()->position().z};
        r.screenPosition = eventData.position;
        // Depth along z alone: a camera at z -10 and a collider at z 2 give 12.
        r.distance = std::fabs(c->transform()->position().z - camPos.z);
        // What is drawn in front is hit first.
        if (auto* renderer = c->GetComponent<Renderer>()) {
            r.sortingLayer = SortingLayer::GetLayerValueFromID(renderer->sortingLayerID());
            r.sortingOrder = renderer->sortingOrder();
        }
        out.push_back(r);
    }
}

}  // namespace engine
