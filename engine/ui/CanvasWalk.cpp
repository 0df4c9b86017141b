/*
 * Flattens a canvas's hierarchy into a list of graphics, parents before children, so list order is
 * draw order. Clip rectangles and mask ranges sit in side arrays that items refer to by index,
 * with -1 for none. Run resets the arrays and starts the recursion; Visit hands group state, clips
 * and mask depth down by value, so a branch cannot affect its siblings.
 */
#include "engine/ui/internal/CanvasWalk.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui_detail {

namespace {
bool On(const Behaviour* b) { return b->enabled() && !b->IsDestroying(); }

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    // Disjoint rectangles give size zero, never a negative one.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}
}  // namespace

void CanvasWalk::Run(Canvas& canvas) {
    items.clear();
    clips.clear();
    masks.clear();
    worldToScreen = canvas.WorldToScreenMatrix(&projective);
    Transform* root = canvas.transform();
    // Starts at the parent because Visit folds in the root's own groups; starting at the root
    // would count them twice.
    CanvasGroup::State state = root->parent() ? CanvasGroup::Evaluate(root->parent()) : CanvasGroup::State{};
    Visit(root, root->localToWorldMatrix(), state, -1, -1, 0, true);
}

// The result is axis-aligned, so a rotated rectangle grows: a 100 by 100 square turned 45 degrees
// gives about 141 by 141.
Rect CanvasWalk::ScreenBounds(const Matrix4x4& localToWorld, const Rect& r) const {
    Matrix4x4 m = worldToScreen * localToWorld;
    Vector3 c[4] = {{r.xMin(), r.yMin(), 0}, {r.xMin(), r.yMax(), 0}, {r.xMax(), r.yMax(), 0}, {r.xMax(), r.yMin(), 0}};
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (auto& p : c) {
        Vector3 s = projective ? m.MultiplyPoint(p) : m.MultiplyPoint3x4(p);
        x0 = std::min(x0, s.x);
        y0 = std::min(y0, s.y);
        x1 = std::max(x1, s.x);
        y1 = std::max(y1, s.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Each stored rectangle is already cut by its ancestors, so testing one index is enough.
int CanvasWalk::PushClip(int parent, const Rect& r) {
    clips.push_back(parent >= 0 ? Intersect(clips[static_cast<size_t>(parent)], r) : r);
    return static_cast<int>(clips.size()) - 1;
}

void CanvasWalk::Visit(Transform* t, const Matrix4x4& m, CanvasGroup::State state, int clip, int raycastClip,
                       int maskDepth, bool isRoot) {
    GameObject* go = t->gameObject();
    if (!go->activeSelf() || go->IsDestroying()) return;
    const auto& comps = go->components();
    // The root is exempt, or a canvas that overrides sorting would skip itself.
    if (!isRoot)
        for (auto& c : comps)
            if (auto* cv = dynamic_cast<Canvas*>(c.get()); cv && !cv->IsDestroying() && (!cv->enabled() || cv->overrideSorting()))
                return;  // a switched-off canvas shows nothing; one that overrides sorting draws on its own
    for (auto& c : comps)
        if (auto* g = dynamic_cast<CanvasGroup*>(c.get()); g && On(g)) g->Apply(state);

    int maskIndex = -1;
    Mask* mask = nullptr;
    RectMask2D* rectMask = nullptr;
    for (auto& c : comps) {
        if (auto* mk = dynamic_cast<Mask*>(c.get()); mk && On(mk)) mask = mk;
        if (auto* rm = dynamic_cast<RectMask2D*>(c.get()); rm && On(rm)) rectMask = rm;
    }
    for (auto& c : comps) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || !On(g)) continue;
        int own = -1;
        // Only the first enabled graphic on the object carries the mask. Its index is taken before
        // the push, so the range starts at that graphic.
        if (mask && maskIndex < 0) {
            maskIndex = own = static_cast<int>(masks.size());
            masks.push_back({static_cast<int>(items.size()), 0, maskDepth + 1, mask->showMaskGraphic()});
        }
        items.push_back({g, m, state.alpha, state.blocksRaycasts, clip, raycastClip, maskDepth, own});
    }

    auto* rt = dynamic_cast<RectTransform*>(t);
    // A RectMask2D narrows drawing and pointer clips; a Mask alone narrows just the pointer clip.
    if (rt && (rectMask || maskIndex >= 0)) {
        Rect screen = ScreenBounds(m, rt->rect());
        if (rectMask) {
            clip = PushClip(clip, screen);
            raycastClip = PushClip(raycastClip, screen);
        } else {
            raycastClip = PushClip(raycastClip, screen);
        }
    }
    int childDepth = maskIndex >= 0 ? maskDepth + 1 : maskDepth;
    for (Transform* child : t->children()) {
        Matrix4x4 cm = m * Matrix4x4::TRS(child->localPosition(), child->localRotation(), child->localScale());
        Visit(child, cm, state, clip, raycastClip, childDepth, false);
    }
    // The end is exclusive. The entry is looked up again by index because nested masks may have
    // reallocated the array.
    if (maskIndex >= 0) masks[static_cast<size_t>(maskIndex)].endItem = static_cast<int>(items.size());
}

}  // namespace engine::ui_detail
