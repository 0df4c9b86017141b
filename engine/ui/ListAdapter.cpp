/*
 * Turns a scroll offset kept in motion_ into a small set of bound, positioned item holders. Drag
 * handlers, setters and LateUpdate change motion_; RefreshViews then works out which slots are in
 * range, releases holders outside it, binds holders to the empty slots and places them. A slot is
 * a place along the axis: in a loop it may be negative or pass the item count, and the item index
 * is the slot modulo that count. holders_ owns the holders, while shown_, spare_ and scratch_ only
 * point into it. Until Start has run, counts and offsets are stored but no holder is made.
 */
#include "engine/ui/ListAdapter.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"

namespace engine {

// ------------------------------------------------------------------------------------------ item holder

void ItemViewHolder::Init(const Prefab& itemTemplate, RectTransform* parent, int index, bool activateRoot,
                          bool callCollectViews) {
    GameObject* go = Instantiate(itemTemplate, parent);
    if (!go) throw std::runtime_error("[ListAdapter] The item template destroyed its own copy");
    root_ = go;
    itemIndex = index;
    // root_ and itemIndex are set by now, so a CollectViews override can use both.
    if (go->activeSelf() != activateRoot) go->SetActive(activateRoot);
    if (callCollectViews) CollectViews();
}

// This is the one place that sets rect_. A subclass override that skips the base call leaves it
// null, and Place then returns without positioning the item.
void ItemViewHolder::CollectViews() {
    GameObject* go = root_.get();
    rect_ = go ? go->AddComponent<RectTransform>() : nullptr;  // turns the root's transform into one if needed
}

// ------------------------------------------------------------------------------------------ the adapter

namespace {
// The sign that turns a pointer's move along the axis into list travel: a horizontal list advances when the
// finger goes left, a vertical one when it goes up.
float TravelSign(ListOrientation o) { return o == ListOrientation::Horizontal ? -1.0f : 1.0f; }
}  // namespace

float ListAdapterBase::PadStart() const {
    return params_.orientation == ListOrientation::Horizontal ? params_.padding.left : params_.padding.top;
}
float ListAdapterBase::PadEnd() const {
    return params_.orientation == ListOrientation::Horizontal ? params_.padding.right : params_.padding.bottom;
}

// Falls back from the viewport to the adapter's own rectangle, then to the content. With none of
// them the length is 0.
float ListAdapterBase::ViewLength() const {
    RectTransform* vp = params_.viewport ? params_.viewport : dynamic_cast<RectTransform*>(transform());
    if (!vp) vp = params_.content;
    if (!vp) return 0;
    Rect r = vp->rect();
    return params_.orientation == ListOrientation::Horizontal ? r.width : r.height;
}

float ListAdapterBase::ContentLength() const {
    if (count_ == 0) return PadStart() + PadEnd();
    // Each stride carries one spacing, but none follows the last item, so one is taken off. Three
    // items of 100 with spacing 10 and padding 5 at both ends give 5 + 330 - 10 + 5 = 330.
    return PadStart() + static_cast<float>(count_) * Stride() - params_.spacing + PadEnd();
}

void ListAdapterBase::UpdateRange() {
    const float view = ViewLength();
    motion_.settings = params_.motion;
    motion_.SetRange(ContentLength() - view, view);
    // The loop period leaves out the padding: the last item is followed by one spacing and then
    // the first item. RefreshViews takes a period of 0 as no loop.
    motion_.SetLoop(params_.loop && count_ > 0 ? static_cast<float>(count_) * Stride() : 0.0f);
}

void ListAdapterBase::Start() {
    if (initialized_) return;
    if (!params_.content) throw std::runtime_error("[ListAdapter] No content set on '" + gameObject()->name() + "'");
    if (!params_.itemPrefab) throw std::runtime_error("[ListAdapter] No item template set on '" + gameObject()->name() + "'");
    // RefreshViews divides by this sum to find the slots in range.
    if (params_.itemSize + params_.spacing <= 0)
        throw std::runtime_error("[ListAdapter] Item size plus spacing must be positive on '" + gameObject()->name() + "'");
    // Must be set before RefreshViews, which returns at once while it is false.
    initialized_ = true;
    UpdateRange();
    RefreshViews();
}

void ListAdapterBase::ResetItems(int count, bool freezeEndEdge, bool keepVelocity) {
    count = std::max(0, count);
    // Read before UpdateRange replaces the limit, since the frozen end edge is worked out from the
    // old one.
    const float oldMax = motion_.maxOffset(), oldOffset = motion_.offset();
    count_ = count;
    if (!keepVelocity) motion_.SetVelocity(0);
    if (!initialized_) return;  // Start shows them
    UpdateRange();
    // Shifts the offset by as much as the limit moved. If the limit goes from 700 to 900, an
    // offset of 600 becomes 800, still 100 short of the end.
    if (freezeEndEdge && !params_.loop) motion_.SetOffset(oldOffset + (motion_.maxOffset() - oldMax));
    else if (!params_.loop) motion_.SetOffset(std::min(oldOffset, motion_.maxOffset()));
    // Every shown holder stands for another item now: all are bound again.
    for (ItemViewHolder* h : shown_) h->slot_ = ItemViewHolder::kUnbound;
    RefreshViews();
}

void ListAdapterBase::ScrollTo(int itemIndex) {
    if (count_ == 0) return;
    itemIndex = std::clamp(itemIndex, 0, count_ - 1);
    UpdateRange();
    // The inverse of Place: at this offset the item's position along the axis comes out as 0.
    motion_.SetOffset(PadStart() + static_cast<float>(itemIndex) * Stride());
    RefreshViews();
}

void ListAdapterBase::SetScrollOffset(float offset) {
    UpdateRange();
    motion_.SetOffset(offset);
    RefreshViews();
}

Vector2 ListAdapterBase::velocity() const {
    // Offset velocity to the items' velocity on screen.
    const float v = TravelSign(params_.orientation) * motion_.velocity();
    return params_.orientation == ListOrientation::Horizontal ? Vector2{v, 0} : Vector2{0, v};
}

void ListAdapterBase::SetVelocity(Vector2 v) {
    const float along = params_.orientation == ListOrientation::Horizontal ? v.x : v.y;
    // The sign is its own inverse, so this undoes velocity(): a horizontal (-50, 0) is stored as
    // an offset velocity of 50.
    motion_.SetVelocity(TravelSign(params_.orientation) * along);
}

// Holders in the extra margin count as visible too. In a short loop one item can stand at several
// slots; the first match in shown_ is returned.
ItemViewHolder* ListAdapterBase::GetItemViewsHolderIfVisible(int itemIndex) const {
    for (ItemViewHolder* h : shown_)
        if (h->itemIndex == itemIndex) return h;
    return nullptr;
}

// Prefers a holder released in this refresh, as its root needs no switching off and on, then a
// waiting one, and makes a new one only when both lists are empty. The caller must still set the
// slot and bind it.
ItemViewHolder* ListAdapterBase::TakeHolder(int itemIndex) {
    ItemViewHolder* h = nullptr;
    if (!scratch_.empty()) {  // released this refresh: still active
        h = scratch_.back();
        scratch_.pop_back();
    } else if (!spare_.empty()) {
        h = spare_.back();
        spare_.pop_back();
        if (GameObject* r = h->root()) r->SetActive(true);
    } else {
        std::unique_ptr<ItemViewHolder> made = CreateHolder(itemIndex);
        if (!made || !made->root()) throw std::runtime_error("[ListAdapter] CreateViewsHolder gave no holder with a root");
        h = made.get();
        holders_.push_back(std::move(made));
    }
    h->itemIndex = itemIndex;
    return h;
}

void ListAdapterBase::Place(ItemViewHolder& h) const {
    RectTransform* rt = h.rect();
    if (!rt) return;
    const ListPadding& p = params_.padding;
    // For slot 3 with stride 110, start padding 5 and offset 200 this gives 5 + 330 - 200 = 135
    // from the content's start edge.
    const float along = PadStart() + static_cast<float>(h.slot_) * Stride() - motion_.offset();
    if (params_.orientation == ListOrientation::Horizontal) {
        if (rt->anchorMin() != Vector2{0, 0} || rt->anchorMax() != Vector2{0, 1}) rt->SetAnchors({0, 0}, {0, 1});
        if (rt->pivot() != Vector2{0, 0.5f}) rt->SetPivot({0, 0.5f});
        // The anchors stretch across the content, so the cross size is the content's less the
        // padding. A height of 200 with top 20 and bottom 10 leaves 170, and the centre moves by
        // (10 - 20) / 2 = -5.
        const Vector2 size{params_.itemSize, -(p.top + p.bottom)};
        if (rt->sizeDelta() != size) rt->SetSizeDelta(size);
        const Vector2 at{along, (p.bottom - p.top) * 0.5f};
        if (rt->anchoredPosition() != at) rt->SetAnchoredPosition(at);
    } else {
        if (rt->anchorMin() != Vector2{0, 1} || rt->anchorMax() != Vector2{1, 1}) rt->SetAnchors({0, 1}, {1, 1});
        if (rt->pivot() != Vector2{0.5f, 1}) rt->SetPivot({0.5f, 1});
        const Vector2 size{-(p.left + p.right), params_.itemSize};
        if (rt->sizeDelta() != size) rt->SetSizeDelta(size);
        // Negated because y grows upwards while a vertical list runs down from the top edge.
        const Vector2 at{(p.left - p.right) * 0.5f, -along};
        if (rt->anchoredPosition() != at) rt->SetAnchoredPosition(at);
    }
}

void ListAdapterBase::RefreshViews() {
    if (!initialized_ || !params_.content) return;
    UpdateRange();
    // Holders whose root was destroyed from outside are forgotten.
    auto gone = [](ItemViewHolder* h) { return !h->root(); };
    shown_.erase(std::remove_if(shown_.begin(), shown_.end(), gone), shown_.end());
    spare_.erase(std::remove_if(spare_.begin(), spare_.end(), gone), spare_.end());

    // A looping offset that wrapped round moves the places by whole turns, so the holders keep their items.
    if (motion_.period() > 0) {
        // With period 1000, a step from 990 to 10 gives round(0.98) = 1 turn, so with 10 items
        // slot 9 becomes -1: the same item, one step further on. Ordinary small steps round to 0.
        const double turns = std::round((double(lastOffset_) - double(motion_.offset())) / double(motion_.period()));
        if (turns != 0)
            for (ItemViewHolder* h : shown_)
                if (h->slot_ != ItemViewHolder::kUnbound) h->slot_ -= static_cast<int64_t>(turns) * count_;
    }
    lastOffset_ = motion_.offset();

    // An empty range for an empty list: every holder is released, and the modulo by count_ below
    // is never reached.
    int64_t first = 0, last = -1;
    if (count_ > 0) {
        const float stride = Stride(), margin = std::max(0.0f, params_.extraVisibleMargin);
        const float lo = motion_.offset() - margin, hi = motion_.offset() + ViewLength() + margin;
        // The first slot whose end lies past lo. With size 100, stride 110, no padding and lo =
        // 450, floor(350 / 110) + 1 = 4, and slot 4 covers 440 to 540. If hi is 850, n is ceil(500
        // / 110) = 5, giving slots 4 to 8.
        first = static_cast<int64_t>(std::floor((lo - PadStart() - params_.itemSize) / stride)) + 1;
        // A fixed number of places, so that steady scrolling swaps holders one for one.
        const int64_t n = static_cast<int64_t>(std::ceil((hi - lo + params_.itemSize) / stride));
        last = first + std::max<int64_t>(n, 1) - 1;
        if (!params_.loop) {
            first = std::max<int64_t>(first, 0);
            last = std::min<int64_t>(last, count_ - 1);
        }
    }

    // Release what left the range (kept active for now: it is likely to be taken again at once).
    scratch_.clear();
    // Compacts shown_ in place, which keeps its slot order. Holders marked kUnbound lie below any
    // range, so they are released here and bound afresh.
    size_t keep = 0;
    for (ItemViewHolder* h : shown_) {
        if (h->slot_ >= first && h->slot_ <= last) shown_[keep++] = h;
        else scratch_.push_back(h);
    }
    shown_.resize(keep);

    // Bind the places that have no holder, in order; shown_ stays sorted by place.
    size_t j = 0;
    // New holders are appended behind this mark, so the search for an existing slot looks only at
    // the kept, sorted part.
    const size_t before = shown_.size();
    for (int64_t k = first; k <= last; ++k) {
        while (j < before && shown_[j]->slot_ < k) ++j;
        if (j < before && shown_[j]->slot_ == k) continue;
        int64_t item = k % count_;
        // The remainder of a negative slot is negative in C++: with 10 items, slot -1 gives -1 and
        // becomes item 9.
        if (item < 0) item += count_;
        ItemViewHolder* h = TakeHolder(static_cast<int>(item));
        h->slot_ = k;
        shown_.push_back(h);
        // Runs with the index and slot set and the root active, but before Place, so a recycled
        // holder still has its old position here.
        BindHolder(*h);
    }
    // Insert the new ones among the kept ones (a handful: no merge buffer from the heap).
    for (size_t i = before; i < shown_.size(); ++i)
        for (size_t k = i; k > 0 && shown_[k - 1]->slot_ > shown_[k]->slot_; --k) std::swap(shown_[k - 1], shown_[k]);

    // What is left over waits, switched off.
    for (ItemViewHolder* h : scratch_) {
        if (GameObject* r = h->root(); r && r->activeSelf()) r->SetActive(false);
        h->itemIndex = -1;
        spare_.push_back(h);
    }
    scratch_.clear();

    // Place the shown holders and keep them first among the content's children, in list order.
    for (size_t i = 0; i < shown_.size(); ++i) {
        ItemViewHolder* h = shown_[i];
        Place(*h);
        Transform* t = h->root()->transform();
        // Going up from index 0 means that moving one child does not disturb those already put in
        // order. Roots moved to another parent are left alone.
        if (t->parent() == params_.content && t->GetSiblingIndex() != static_cast<int>(i))
            t->SetSiblingIndex(static_cast<int>(i));
    }
}

bool ListAdapterBase::PointerAlongAxis(const PointerEventData& e, float& out) const {
    RectTransform* content = params_.content;
    if (!content) return false;
    Matrix4x4 toScreen;
    bool projective = false;
    if (Canvas* c = content->GetComponentInParent<Canvas>())
        if (Canvas* root = c->rootCanvas()) toScreen = root->WorldToScreenMatrix(&projective);
    // The pointer's line of sight in the content's space, crossed with its plane (z = 0).
    const Matrix4x4 inv = (toScreen * content->localToWorldMatrix()).inverse();
    const Vector2 sp = e.position;
    const float z0 = projective ? -1.0f : 0.0f;
    Vector3 a = projective ? inv.MultiplyPoint({sp.x, sp.y, z0}) : inv.MultiplyPoint3x4({sp.x, sp.y, z0});
    Vector3 b = projective ? inv.MultiplyPoint({sp.x, sp.y, 1}) : inv.MultiplyPoint3x4({sp.x, sp.y, 1});
    const float dz = b.z - a.z;
    // A line of sight parallel to the content's plane has no usable crossing point.
    if (std::fabs(dz) < 1e-12f) return false;
    const Vector3 local = a + (b - a) * (-a.z / dz);
    out = params_.orientation == ListOrientation::Horizontal ? local.x : local.y;
    return std::isfinite(out);
}

void ListAdapterBase::OnInitializePotentialDrag(PointerEventData&) { motion_.Press(); }

void ListAdapterBase::OnBeginDrag(PointerEventData& e) {
    float p = 0;
    // If the pointer can't be mapped, pointerDragging_ stays false and OnDrag ignores the gesture.
    if (!initialized_ || !PointerAlongAxis(e, p)) return;
    pointerDragging_ = true;
    dragStartPointer_ = p;
    UpdateRange();
    motion_.BeginDrag();
}

void ListAdapterBase::OnDrag(PointerEventData& e) {
    float p = 0;
    if (!pointerDragging_ || !PointerAlongAxis(e, p)) return;
    // Passes the whole distance since the drag began, not the step since the last event, so a
    // skipped event loses nothing. A horizontal drag from 300 to 250 gives -1 * -50 = 50, towards
    // later items.
    motion_.DragTo(TravelSign(params_.orientation) * (p - dragStartPointer_));
}

void ListAdapterBase::OnEndDrag(PointerEventData&) {
    pointerDragging_ = false;
    motion_.EndDrag();
}

void ListAdapterBase::LateUpdate() {
    if (!initialized_) return;
    // Parameters can change between frames, so the limits are renewed before the motion advances
    // against them.
    UpdateRange();
    motion_.Update(Time::unscaledDeltaTime());
    RefreshViews();
}

void ListAdapterBase::OnDestroy() {
    // The lists of plain pointers are emptied before holders_ frees what they point to.
    shown_.clear();
    spare_.clear();
    scratch_.clear();
    holders_.clear();
}

}  // namespace engine
