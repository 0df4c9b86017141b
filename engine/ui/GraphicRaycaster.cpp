/*
 * Finds which graphics of one canvas lie under the pointer. Raycast has CanvasWalk flatten the
 * hierarchy afresh, drops items by flags and clip rectangle, then carries the pointer into each
 * remaining graphic's local space to test its rectangle and shape. The item index serves as depth,
 * which orders the hits.
 */
#include "engine/ui/GraphicRaycaster.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/internal/CanvasWalk.h"

namespace engine {

GraphicRaycaster::GraphicRaycaster() : walk_(std::make_unique<ui_detail::CanvasWalk>()) {}
// Defined here because the header only forward-declares CanvasWalk, and unique_ptr needs the
// complete type to delete it.
GraphicRaycaster::~GraphicRaycaster() = default;

Canvas* GraphicRaycaster::canvas() const { return GetComponent<Canvas>(); }

// A nested canvas takes the order of the canvas that draws it. Without a canvas, or with a
// negative render order, the result falls just below the interface range.
int GraphicRaycaster::sortOrderPriority() const {
    Canvas* c = canvas();
    if (!c || c->renderOrder() < 0) return kInterfacePriority - 1;
    return kInterfacePriority + c->drawingCanvas()->renderOrder();
}

int GraphicRaycaster::renderOrderPriority() const { return sortOrderPriority(); }

void GraphicRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& out) {
    Canvas* c = canvas();
    if (!c || !c->isActiveAndEnabled()) return;
    Canvas* drawing = c->drawingCanvas();
    if (drawing != c) return;  // a nested canvas that is part of its parent's tree: the parent's raycaster hits it
    walk_->Run(*c);
    Vector2 sp = eventData.position;
    Camera* cam = c->eventCamera();
    const float z0 = walk_->projective ? -1.0f : 0.0f, z1 = 1.0f;
    hits_.clear();
    for (size_t i = 0; i < walk_->items.size(); ++i) {
        const ui_detail::WalkItem& w = walk_->items[i];
        Graphic* g = w.graphic;
        if (!g->raycastTarget() || g->cull() || !w.blocksRaycasts) continue;
        if (w.raycastClip >= 0 && !walk_->clips[static_cast<size_t>(w.raycastClip)].Contains(sp)) continue;
        RectTransform* rt = g->rectTransform();
        if (!rt) continue;
        // The pointer's line of sight in the graphic's own space, crossed with its plane (z = 0).
        Matrix4x4 toScreen = walk_->worldToScreen * w.localToWorld;
        // Two screen points at different depths, mapped back through the inverse, give the line of
        // sight in local space.
        Matrix4x4 inv = toScreen.inverse();
        Vector3 a = walk_->projective ? inv.MultiplyPoint({sp.x, sp.y, z0}) : inv.MultiplyPoint3x4({sp.x, sp.y, z0});
        Vector3 b = walk_->projective ? inv.MultiplyPoint({sp.x, sp.y, z1}) : inv.MultiplyPoint3x4({sp.x, sp.y, z1});
        float dz = b.z - a.z;
        if (std::abs(dz) < 1e-12f) continue;  // seen edge-on
        if (ignoreReversed_ && cam) {
            // A graphic faces the viewer when its local +z points along the camera's forward
            // direction.
            Vector3 normal = w.localToWorld.MultiplyVector({0, 0, 1});
            if (Vector3::Dot(normal, cam->transform()->forward()) < 0) continue;  // facing away
        }
        // Solves a.z + t * dz = 0: with a.z = 2 and b.z = -6, dz is -8 and t is 0.25.
        float t = -a.z / dz;
        Vector3 local = a + (b - a) * t;
        Vector2 lp{local.x, local.y};
        if (!rt->rect().Contains(lp) || !g->IsRaycastLocationValid(lp)) continue;
        RaycastResult r;
        r.gameObject = g->gameObject();
        r.module = this;
        r.depth = static_cast<int>(i);
        r.sortingOrder = c->sortingOrder();
        r.screenPosition = sp;
        r.worldPosition = w.localToWorld.MultiplyPoint3x4(local);
        // Depth along the camera's forward axis, not straight-line distance; 0 without a camera.
        r.distance = cam ? Vector3::Dot(r.worldPosition - cam->transform()->position(), cam->transform()->forward()) : 0.0f;
        if (cam && r.distance < 0) continue;  // behind the camera
        hits_.push_back(r);
    }
    // Only this canvas's hits are sorted; results already in out keep their places.
    std::sort(hits_.begin(), hits_.end(), [](const RaycastResult& x, const RaycastResult& y) { return x.depth > y.depth; });
    out.insert(out.end(), hits_.begin(), hits_.end());
}

}  // namespace engine
