/*
 * Decides when UI layout must be redone, measures what objects ask for, and sizes and places
 * children in rows and columns. Controllers register with UIService on enable, and
 * RebuildOutOfDateLayouts tests each one's dirty flag and signature. A stale one sends Rebuild
 * down from its topmost group in four passes, measuring then placing per axis, and a last walk
 * records fresh signatures. The passes share state kept in the groups: the child list gathered by
 * the horizontal measuring, and the per-axis totals that placing reads. Placing an axis before
 * measuring it would therefore work from old numbers.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <climits>

#include "engine/core/GameObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIService.h"

namespace engine {

namespace {

// A component that is no Behaviour has no enabled flag, so it counts as live until it is being
// destroyed.
bool Live(const Component* c) {
    auto* b = dynamic_cast<const Behaviour*>(c);
    return !c->IsDestroying() && (!b || b->enabled());
}

// The highest layoutPriority wins and a tie goes to the larger value. A negative value is skipped
// before priorities are compared, so it cannot hide a lower element: with 80 at priority 0, an
// answer of 50 at priority 1 gives 50, but -1 at priority 1 leaves 80. With no usable answer the
// result is 0.
float GetProperty(const RectTransform* rt, float (ILayoutElement::*get)() const) {
    if (!rt) return 0.0f;
    float best = 0.0f;
    int bestPriority = INT_MIN;
    for (auto& c : rt->gameObject()->components()) {
        auto* e = dynamic_cast<ILayoutElement*>(c.get());
        if (!e || !Live(c.get())) continue;
        float v = (e->*get)();
        if (v < 0) continue;
        int p = e->layoutPriority();
        if (p > bestPriority) {
            best = v;
            bestPriority = p;
        } else if (p == bestPriority && v > best) {
            best = v;
        }
    }
    return best;
}

LayoutGroup* GroupOn(const Transform* t) {
    if (!t) return nullptr;
    for (auto& c : t->gameObject()->components())
        if (auto* g = dynamic_cast<LayoutGroup*>(c.get()); g && Live(g)) return g;
    return nullptr;
}

// The result depends on the order of the calls, so swapping two siblings changes a group's
// signature even though the same values go in.
uint64_t Mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

// The top of the chain of layout groups that rt belongs to.
RectTransform* LayoutRoot(RectTransform* rt) {
    // The climb ends at the first ancestor without a live group; groups further up belong to a
    // separate layout. With no group directly above, rt is its own root.
    RectTransform* root = rt;
    for (Transform* p = rt->parent(); p && GroupOn(p); p = p->parent())
        if (auto* prt = dynamic_cast<RectTransform*>(p)) root = prt;
    return root;
}

template <class Fn>
void ForEachLive(Transform* t, Fn&& fn) {
    for (auto& c : t->gameObject()->components())
        if (Live(c.get())) fn(c.get());
}

// Children go first because a group's totals are read from its children's elements. The walk goes
// below an object only if it carries a live group, so whatever lies under a plain object is left
// to its own root.
void CalculateInput(Transform* t, int axis) {
    if (!t->gameObject()->activeInHierarchy()) return;
    if (GroupOn(t))
        for (Transform* c : t->children()) CalculateInput(c, axis);
    ForEachLive(t, [axis](Component* c) {
        if (auto* e = dynamic_cast<ILayoutElement*>(c)) {
            if (axis == 0)
                e->CalculateLayoutInputHorizontal();
            else
                e->CalculateLayoutInputVertical();
        }
    });
}

// The object's own controllers run before its children's, since a nested group divides up the
// rectangle its parent has just given it.
void SetLayout(Transform* t, int axis) {
    if (!t->gameObject()->activeInHierarchy()) return;
    ForEachLive(t, [axis](Component* c) {
        if (auto* l = dynamic_cast<LayoutController*>(c)) {
            if (axis == 0)
                l->SetLayoutHorizontal();
            else
                l->SetLayoutVertical();
        }
    });
    if (GroupOn(t))
        for (Transform* c : t->children()) SetLayout(c, axis);
}

// Runs after all placing because signatures include rectangle versions, which placing changes.
// Recorded earlier, they would differ at the next check and cause another rebuild.
void MarkCleanTree(Transform* t) {
    ForEachLive(t, [](Component* c) {
        if (auto* l = dynamic_cast<LayoutController*>(c)) l->MarkClean();
    });
    if (GroupOn(t))
        for (Transform* c : t->children()) MarkCleanTree(c);
}

void Rebuild(RectTransform* root) {
    // The horizontal measuring must come first for another reason too: it refills each group's
    // rectChildren_, which the later passes reuse.
    CalculateInput(root, 0);
    SetLayout(root, 0);
    CalculateInput(root, 1);
    SetLayout(root, 1);
    MarkCleanTree(root);
}

}  // namespace

// ---------------------------------------------------------------------------------------------- utility

float LayoutUtility::GetMinSize(const RectTransform* rt, int axis) {
    return GetProperty(rt, axis == 0 ? &ILayoutElement::minWidth : &ILayoutElement::minHeight);
}

float LayoutUtility::GetPreferredSize(const RectTransform* rt, int axis) {
    float pref = GetProperty(rt, axis == 0 ? &ILayoutElement::preferredWidth : &ILayoutElement::preferredHeight);
    // A minimum of 80 with a preferred size of 50 gives 80, so callers can interpolate from
    // minimum to preferred without going backwards.
    return std::max(GetMinSize(rt, axis), pref);
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rt, int axis) {
    return GetProperty(rt, axis == 0 ? &ILayoutElement::flexibleWidth : &ILayoutElement::flexibleHeight);
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rt) {
    if (!rt) return;
    ForEachLive(rt, [](Component* c) {
        if (auto* l = dynamic_cast<LayoutController*>(c)) l->SetDirty();
    });
    // Climbs the same unbroken chain of groups as LayoutRoot. This only sets flags; the sizes
    // change at the next rebuild.
    for (Transform* p = rt->parent(); p; p = p->parent()) {
        LayoutGroup* g = GroupOn(p);
        if (!g) break;
        g->SetDirty();
    }
}

// Ignores the dirty flags and lays out the whole chain even if nothing is marked.
void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rt) {
    if (!rt) return;
    Rebuild(LayoutRoot(rt));
}

void ui_detail::RebuildOutOfDateLayouts(const std::vector<LayoutController*>& controllers) {
    // Rebuilding one controller also cleans the others its walk reaches, so nested groups that are
    // all dirty are normally laid out once, and the later entries fail the OutOfDate test. The
    // size is read again on every turn, so entries appended meanwhile are visited too.
    for (size_t i = 0; i < controllers.size(); ++i) {
        LayoutController* l = controllers[i];
        if (!l->isActiveAndEnabled() || !l->OutOfDate()) continue;
        auto* rt = dynamic_cast<RectTransform*>(l->transform());
        if (!rt) {
            // There is no rectangle to lay out, so it is marked clean to keep it from being picked
            // up again on the next call.
            l->MarkClean();
            continue;
        }
        Rebuild(LayoutRoot(rt));
        if (l->OutOfDate()) l->MarkClean();  // not reached by its root's walk (below an inactive object)
    }
}

// ---------------------------------------------------------------------------------------------- controller

RectTransform* LayoutController::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

void LayoutController::OnEnable() {
    if (!registered_) {
        UIService::Get().AddLayout(this);
        registered_ = true;
    }
    // Marks this controller even when it has no RectTransform; the call below also reaches its
    // siblings on the object and the groups above.
    SetDirty();
    if (auto* rt = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(rt);
}

void LayoutController::OnDisable() {
    if (registered_) {
        if (auto* s = UIService::Find()) s->RemoveLayout(this);
        registered_ = false;
    }
    // The groups above must measure again, since this controller no longer contributes to the
    // object's size.
    if (auto* rt = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(rt);
}

// Covers destruction while still registered; the service was handed a raw pointer, which would
// otherwise dangle. Find may return null, in which case there is no list to leave.
LayoutController::~LayoutController() {
    if (registered_)
        if (auto* s = UIService::Find()) s->RemoveLayout(this);
}

uint64_t LayoutController::Signature() const {
    RectTransform* rt = rectTransform();
    return rt ? Mix(1, rt->rectVersion()) : 0;
}

// ---------------------------------------------------------------------------------------------- groups

uint64_t LayoutGroup::Signature() const {
    // Mixes in each child's identity, active flag and rectangle version, so adding, removing,
    // reordering or toggling a child makes the group stale without anyone calling SetDirty. It is
    // recomputed at each check of a group that is not dirty, at a cost linear in its children.
    uint64_t h = LayoutController::Signature();
    for (Transform* c : transform()->children()) {
        h = Mix(h, reinterpret_cast<uintptr_t>(c));
        h = Mix(h, c->gameObject()->activeSelf() ? 1 : 2);
        if (auto* rt = dynamic_cast<RectTransform*>(c)) h = Mix(h, rt->rectVersion());
    }
    return h;
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
    rectChildren_.clear();
    for (Transform* c : transform()->children()) {
        auto* rt = dynamic_cast<RectTransform*>(c);
        if (!rt || !rt->gameObject()->activeInHierarchy()) continue;
        // One live LayoutElement with ignoreLayout is enough to drop the child; a disabled one has
        // no say.
        bool ignore = false;
        for (auto& comp : rt->gameObject()->components())
            if (auto* le = dynamic_cast<LayoutElement*>(comp.get()); le && Live(le) && le->ignoreLayout()) ignore = true;
        if (!ignore) rectChildren_.push_back(rt);
    }
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
    totalMin_[axis] = totalMin;
    totalPreferred_[axis] = totalPreferred;
    totalFlexible_[axis] = totalFlexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    // Relies on TextAnchor being declared row by row, three to a row. MiddleRight is 5: 5 % 3 = 2
    // gives 1 horizontally, and 5 / 3 = 1 gives 0.5 vertically.
    int a = static_cast<int>(childAlignment_);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float required = requiredSpaceWithoutPadding + (axis == 0 ? padding_.horizontal() : padding_.vertical());
    Rect r = rectTransform()->rect();
    float available = axis == 0 ? r.width : r.height;
    // For a width of 200, padding of 10 on both sides and a centred block of 100, the surplus is
    // 80 and the block starts at 10 + 40 = 50. A block too big for the space has a negative
    // surplus, so when centred it overflows on both sides.
    float surplus = available - required;
    return (axis == 0 ? padding_.left : padding_.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos) const {
    Vector2 sd = child->sizeDelta();
    SetChildAlongAxis(child, axis, pos, axis == 0 ? sd.x : sd.y);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) const {
    child->SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos, size);
}

void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform* child, int axis, float& min, float& preferred,
                                                    float& flexible) const {
    // A child whose size is not controlled reports its own size as both minimum and preferred, so
    // its cell cannot shrink below it. Force expand can still enlarge the cell, and the child is
    // then aligned inside it.
    if (!control_[axis]) {
        Vector2 sd = child->sizeDelta();
        min = axis == 0 ? sd.x : sd.y;
        preferred = min;
        flexible = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    if (forceExpand_[axis]) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    float pad = axis == 0 ? padding().horizontal() : padding().vertical();
    float totalMin = pad, totalPreferred = pad, totalFlexible = 0;
    // True when the axis runs across the group: the height of a row or the width of a column.
    // Across, the largest child decides; along, the children add up.
    bool alongOtherAxis = isVertical != (axis == 1);
    for (RectTransform* child : rectChildren_) {
        float min, preferred, flexible;
        GetChildSizes(child, axis, min, preferred, flexible);
        if (alongOtherAxis) {
            totalMin = std::max(min + pad, totalMin);
            totalPreferred = std::max(preferred + pad, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing_;
            totalPreferred += preferred + spacing_;
            totalFlexible += flexible;
        }
    }
    // The loop added a spacing after every child, one too many. Three children of 50 with spacing
    // 10 and total padding 20 give 20 + 180 - 10 = 190. An empty group has no spacing to take back
    // and asks for its padding alone.
    if (!alongOtherAxis && !rectChildren_.empty()) {
        totalMin -= spacing_;
        totalPreferred -= spacing_;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    Rect r = rectTransform()->rect();
    float size = axis == 0 ? r.width : r.height;
    float pad = axis == 0 ? padding().horizontal() : padding().vertical();
    float alignment = GetAlignmentOnAxis(axis);
    bool alongOtherAxis = isVertical != (axis == 1);
    if (alongOtherAxis) {
        float inner = size - pad;
        for (RectTransform* child : rectChildren_) {
            float min, preferred, flexible;
            GetChildSizes(child, axis, min, preferred, flexible);
            float required = std::clamp(inner, min, flexible > 0 ? size : preferred);
            float start = GetStartOffset(axis, required);
            if (control_[axis]) {
                SetChildAlongAxis(child, axis, start, required);
            } else {
                Vector2 sd = child->sizeDelta();
                // Centres or aligns the unchanged child in its cell: a child of 60 in a cell of
                // 100 at alignment 0.5 moves by 20.
                float offsetInCell = (required - (axis == 0 ? sd.x : sd.y)) * alignment;
                SetChildAlongAxis(child, axis, start + offsetInCell);
            }
        }
        return;
    }
    float pos = axis == 0 ? padding().left : padding().top;
    float itemFlexibleMultiplier = 0;
    // Space beyond the preferred total goes to the children by flexible weight, or moves the whole
    // block by the alignment if none is flexible. A surplus of 150 over weights 1 and 2 gives a
    // multiplier of 50, so they grow by 50 and 100. The totals include padding, which is
    // subtracted for GetStartOffset because that adds it again.
    float surplus = size - GetTotalPreferredSize(axis);
    if (surplus > 0) {
        if (GetTotalFlexibleSize(axis) == 0)
            pos = GetStartOffset(axis, GetTotalPreferredSize(axis) - pad);
        else
            itemFlexibleMultiplier = surplus / GetTotalFlexibleSize(axis);
    }
    // How far every child gets from minimum to preferred: a size of 150 between totals of 100 and
    // 200 gives 0.5. Below the minimum it stays 0 and the children overflow. Equal totals skip the
    // division by zero.
    float minMaxLerp = 0;
    if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis))
        minMaxLerp = Mathf::Clamp01((size - GetTotalMinSize(axis)) / (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)));
    for (RectTransform* child : rectChildren_) {
        float min, preferred, flexible;
        GetChildSizes(child, axis, min, preferred, flexible);
        float childSize = Mathf::LerpUnclamped(min, preferred, minMaxLerp) + flexible * itemFlexibleMultiplier;
        if (control_[axis]) {
            SetChildAlongAxis(child, axis, pos, childSize);
        } else {
            Vector2 sd = child->sizeDelta();
            float offsetInCell = (childSize - (axis == 0 ? sd.x : sd.y)) * alignment;
            SetChildAlongAxis(child, axis, pos + offsetInCell);
        }
        // Advances by the cell, not by the child's own size, so an uncontrolled child does not
        // shift those after it.
        pos += childSize + spacing_;
    }
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
    // Must precede CalcAlongAxis, which loops over the child list gathered here.
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
}
void HorizontalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, false); }
void HorizontalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0, false); }
void HorizontalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1, false); }

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, true);
}
void VerticalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, true); }
void VerticalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0, true); }
void VerticalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1, true); }

// ---------------------------------------------------------------------------------------------- element, fitter

void LayoutElement::MarkDirty() {
    // A LayoutElement has no dirty flag of its own, so it marks the controllers on its object and
    // the groups above, which read its values.
    if (auto* rt = dynamic_cast<RectTransform*>(transform())) LayoutRebuilder::MarkLayoutForRebuild(rt);
}
void LayoutElement::OnEnable() { MarkDirty(); }
void LayoutElement::OnDisable() { MarkDirty(); }

void ContentSizeFitter::Fit(int axis) {
    if (fit_[axis] == FitMode::Unconstrained) return;
    RectTransform* rt = rectTransform();
    if (!rt) return;
    // Reads the object's own elements, so beside a group it wraps the object around that group's
    // children. If no element gives a size, the result is 0 and the object collapses on this axis.
    float size = fit_[axis] == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis) : LayoutUtility::GetPreferredSize(rt, axis);
    rt->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

}  // namespace engine
