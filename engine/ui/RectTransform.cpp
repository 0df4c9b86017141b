#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

RectTransform* RectTransform::ParentRectTransform() const { return dynamic_cast<RectTransform*>(parent()); }

Rect RectTransform::parentRect() const {
    RectTransform* p = ParentRectTransform();
    return p ? p->rect() : Rect{};
}

Vector2 RectTransform::AnchorReference(const Rect& parent) const {
    Vector2 a{anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x,
              anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y};
    return {parent.x + parent.width * a.x, parent.y + parent.height * a.y};
}

Rect RectTransform::ComputeRect(const Rect& parent) const {
    Vector2 size{parent.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
                 parent.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::EnsureSynced() const {
    if (synced_ && syncedParent_ == parent()) return;
    auto* self = const_cast<RectTransform*>(this);
    Rect pr = parentRect();  // brings the parents in step first
    Vector3 lp = localPosition();
    if (!synced_) {
        // A new RectTransform (a plain Transform turned into one) keeps the position it was given.
        anchoredPosition_ = Vector2(lp) - AnchorReference(pr);
        rect_ = ComputeRect(pr);
        ++rectVersion_;
        synced_ = true;
        syncedParent_ = parent();
        lastLocal_ = lp;
        // Rect children laid out against the plain transform this was lay out again against its rectangle.
        for (Transform* c : children())
            if (auto* rt = dynamic_cast<RectTransform*>(c)) rt->syncedParent_ = nullptr;
        return;
    }
    // The parent changed kind without a change notice (it turned into a rect transform): keep the anchored
    // values.
    syncedParent_ = parent();
    self->Refresh();
}

void RectTransform::SyncChildren() {
    for (Transform* c : children())
        if (auto* rt = dynamic_cast<RectTransform*>(c)) rt->EnsureSynced();
}

void RectTransform::WriteLocalPosition(Vector2 xy) {
    Vector3 lp = localPosition();
    if (lp.x != xy.x || lp.y != xy.y) {
        writing_ = true;
        SetLocalPosition({xy.x, xy.y, lp.z});
        writing_ = false;
    }
    lastLocal_ = localPosition();
}

void RectTransform::Refresh() {
    // Children learn their anchored values against the rectangle they sit in now, before it changes.
    SyncChildren();
    Rect pr = parentRect();
    Rect r = ComputeRect(pr);
    WriteLocalPosition(AnchorReference(pr) + anchoredPosition_);
    if (!(r == rect_)) {
        rect_ = r;
        ++rectVersion_;
        for (Transform* c : children())
            if (auto* rt = dynamic_cast<RectTransform*>(c)) rt->Refresh();
    }
}

void RectTransform::OnTransformChanged() {
    if (writing_) return;
    if (!synced_) {
        EnsureSynced();
        return;
    }
    // While SetParent runs, wait for its end (OnParentChanged) to know which values it kept.
    if (syncedParent_ != parent()) return;
    Vector3 lp = localPosition();
    if (!(lp == lastLocal_)) {
        anchoredPosition_ = Vector2(lp) - AnchorReference(parentRect());
        lastLocal_ = lp;
    }
}

void RectTransform::OnParentChanged(bool worldPositionStays) {
    if (!synced_) return;  // the first sync takes the position as it is
    syncedParent_ = parent();
    if (worldPositionStays) {
        // The world position was kept: the anchored position follows from where the object now stands.
        Vector3 lp = localPosition();
        anchoredPosition_ = Vector2(lp) - AnchorReference(parentRect());
        lastLocal_ = lp;
    }
    // Either way the rectangle is laid out again in the new parent (without a world position to keep, the
    // anchored values stay and the object moves to them).
    Refresh();
}

Vector2 RectTransform::anchorMin() const { return anchorMin_; }
Vector2 RectTransform::anchorMax() const { return anchorMax_; }
Vector2 RectTransform::pivot() const { return pivot_; }
Vector2 RectTransform::sizeDelta() const { return sizeDelta_; }

void RectTransform::SetAnchorMin(Vector2 v) {
    EnsureSynced();
    if (v == anchorMin_) return;
    anchorMin_ = v;
    Refresh();
}

void RectTransform::SetAnchorMax(Vector2 v) {
    EnsureSynced();
    if (v == anchorMax_) return;
    anchorMax_ = v;
    Refresh();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    EnsureSynced();
    if (min == anchorMin_ && max == anchorMax_) return;
    anchorMin_ = min;
    anchorMax_ = max;
    Refresh();
}

void RectTransform::SetPivot(Vector2 v) {
    EnsureSynced();
    if (v == pivot_) return;
    pivot_ = v;
    Refresh();
}

void RectTransform::SetSizeDelta(Vector2 v) {
    EnsureSynced();
    if (v == sizeDelta_) return;
    sizeDelta_ = v;
    Refresh();
}

Vector2 RectTransform::anchoredPosition() const {
    EnsureSynced();
    return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    EnsureSynced();
    anchoredPosition_ = v;
    WriteLocalPosition(AnchorReference(parentRect()) + v);
}

Vector3 RectTransform::anchoredPosition3D() const {
    EnsureSynced();
    return {anchoredPosition_.x, anchoredPosition_.y, localPosition().z};
}

void RectTransform::SetAnchoredPosition3D(Vector3 v) {
    EnsureSynced();
    Vector3 lp = localPosition();
    if (lp.z != v.z) {
        writing_ = true;
        SetLocalPosition({lp.x, lp.y, v.z});
        writing_ = false;
    }
    SetAnchoredPosition({v.x, v.y});
}

Vector2 RectTransform::offsetMin() const {
    EnsureSynced();
    return anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot_);
}

Vector2 RectTransform::offsetMax() const {
    EnsureSynced();
    return anchoredPosition_ + Vector2::Scale(sizeDelta_, Vector2::one() - pivot_);
}

void RectTransform::SetOffsetMin(Vector2 v) {
    Vector2 d = v - offsetMin();
    sizeDelta_ -= d;
    anchoredPosition_ += Vector2::Scale(d, Vector2::one() - pivot_);
    Refresh();
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 d = v - offsetMax();
    sizeDelta_ += d;
    anchoredPosition_ += Vector2::Scale(d, pivot_);
    Refresh();
}

Rect RectTransform::rect() const {
    EnsureSynced();
    return rect_;
}

void RectTransform::GetLocalCorners(Vector3 corners[4]) const {
    Rect r = rect();
    corners[0] = {r.xMin(), r.yMin(), 0};
    corners[1] = {r.xMin(), r.yMax(), 0};
    corners[2] = {r.xMax(), r.yMax(), 0};
    corners[3] = {r.xMax(), r.yMin(), 0};
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    GetLocalCorners(corners);
    Matrix4x4 m = localToWorldMatrix();
    for (int i = 0; i < 4; ++i) corners[i] = m.MultiplyPoint3x4(corners[i]);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    EnsureSynced();
    int a = static_cast<int>(axis);
    Rect pr = parentRect();
    float parentSize = a == 0 ? pr.width : pr.height;
    Vector2 sd = sizeDelta_;
    At(sd, a) = size - parentSize * (At(anchorMax_, a) - At(anchorMin_, a));
    SetSizeDelta(sd);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    EnsureSynced();
    int a = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    bool end = edge == Edge::Top || edge == Edge::Right;
    float anchor = end ? 1.0f : 0.0f;
    At(anchorMin_, a) = anchor;
    At(anchorMax_, a) = anchor;
    At(sizeDelta_, a) = size;
    float p = At(pivot_, a);
    At(anchoredPosition_, a) = end ? -inset - size * (1.0f - p) : inset + size * p;
    Refresh();
}

}  // namespace engine
