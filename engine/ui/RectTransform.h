#pragma once
// The transform of interface objects: a rectangle placed relative to the parent's rectangle.
//
// anchorMin/anchorMax are fractions of the parent's rectangle (equal anchors pin a point; different anchors
// stretch); sizeDelta is the size beyond the span of the anchors; pivot (fractions of the own rectangle) is the
// point that sits at anchoredPosition from the anchor reference point, and the point the object rotates and
// scales about. rect is the rectangle in the object's own space (its origin at the pivot).
//
// The Transform stays the single source of positions: setting anchoredPosition moves localPosition, and
// moving localPosition (or position) changes anchoredPosition. When a parent's rectangle changes, every child
// keeps its anchored values and its localPosition follows at once. SetParent(parent, false) keeps the anchored
// values; SetParent(parent, true) keeps the world position.
//
// Add it with GameObject::AddComponent<RectTransform>(): the object's Transform turns into a RectTransform in
// place, keeping its identity (address, instance id, handles, running tweens) and its local values.
#include "engine/core/Transform.h"

namespace engine {

class RectTransform : public Transform {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    RectTransform() = default;

    Vector2 anchorMin() const;
    void SetAnchorMin(Vector2 v);
    Vector2 anchorMax() const;
    void SetAnchorMax(Vector2 v);
    // Both anchors at once (one change of the rectangle).
    void SetAnchors(Vector2 min, Vector2 max);
    Vector2 pivot() const;
    void SetPivot(Vector2 v);
    Vector2 sizeDelta() const;
    void SetSizeDelta(Vector2 v);
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 v);
    Vector3 anchoredPosition3D() const;
    void SetAnchoredPosition3D(Vector3 v);
    // The lower-left corner relative to the lower-left anchor, and the upper-right corner relative to the
    // upper-right anchor.
    Vector2 offsetMin() const;
    void SetOffsetMin(Vector2 v);
    Vector2 offsetMax() const;
    void SetOffsetMax(Vector2 v);

    // The rectangle in local space (origin at the pivot).
    Rect rect() const;
    // Corners in local / world space: bottom-left, top-left, top-right, bottom-right.
    void GetLocalCorners(Vector3 corners[4]) const;
    void GetWorldCorners(Vector3 corners[4]) const;

    // Makes the size along the axis `size`, keeping the anchors (sizeDelta takes the difference).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Pins the rectangle to one edge of the parent: anchors on that edge, `inset` from it, `size` long.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // The parent's rectangle (empty at the origin when the parent is not a RectTransform).
    Rect parentRect() const;
    // Bumped whenever this rectangle's size or position in its own space changes (layout and graphics
    // compare it to see if they must rebuild).
    uint64_t rectVersion() const {
        EnsureSynced();
        return rectVersion_;
    }

protected:
    void OnTransformChanged() override;
    void OnParentChanged(bool worldPositionStays) override;

private:
    Vector2 AnchorReference(const Rect& parent) const;
    Rect ComputeRect(const Rect& parent) const;
    RectTransform* ParentRectTransform() const;
    // Brings the cached rectangle and anchored position in step with the current parent.
    void EnsureSynced() const;
    // Recomputes rect and localPosition from the anchored values; children follow.
    void Refresh();
    void SyncChildren();
    void WriteLocalPosition(Vector2 xy);

    Vector2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.0f, 100.0f};
    mutable Vector2 anchoredPosition_;
    mutable Rect rect_;
    mutable uint64_t rectVersion_ = 1;
    mutable const Transform* syncedParent_ = nullptr;
    mutable Vector3 lastLocal_;  // the localPosition after the last sync or write
    mutable bool synced_ = false;
    bool writing_ = false;
};

}  // namespace engine
