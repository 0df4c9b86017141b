#pragma once
// A virtualised scrolling list: an adapter over a count of items (the models live in a ListData, or in the
// subclass) that shows only the items inside its viewport, plus a margin, through item view holders made
// from an item template under its content, and re-binds holders to other items as they scroll out and in.
//
// Layout (ListParams): items of itemSize along the axis, spacing between them and padding before the
// first and after the last; across the axis a holder fills the content less the cross padding. Horizontal
// lists run left to right from the content's left edge, vertical ones top to bottom from its top edge; the
// content is expected to cover the viewport (it does not move or grow: the holders move). The holders are
// the content's children in item order, so the content's first child is the first item shown.
//
// A subclass overrides CreateViewsHolder (make a holder for an item index: ItemViewHolder::Init instantiates
// the template under the content) and UpdateViewsHolder (show the holder's item; runs every time a holder is
// bound to an item, new or recycled, and for every shown holder when the items are reset), and may override
// Start (call the base's first: it sets the list up), and the drag handlers (call the base's).
//
// Motion (ScrollMotion): drag with inertia and elastic ends, or a loop without ends. velocity() is in the
// content's units per second in the direction the items move on screen: (-50, 0) moves a horizontal list's
// items to the left, towards its later items. It may be read and set at any time (every physics step, say).
// The list moves in LateUpdate by unscaled time, like the rest of the interface.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollMotion.h"

namespace engine {

enum class ListOrientation { Horizontal, Vertical };

struct ListPadding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

// The list's editor-set parameters.
struct ListParams {
    RectTransform* viewport = nullptr;  // null: the adapter's own rectangle
    RectTransform* content = nullptr;   // where holders are made; required
    PrefabPtr itemPrefab;               // the item template; required
    ListOrientation orientation = ListOrientation::Horizontal;
    float itemSize = 100;  // along the axis
    float spacing = 0;
    ListPadding padding;
    // How far beyond each end of the viewport items still get views.
    float extraVisibleMargin = 50;
    bool loop = false;
    ScrollMotionSettings motion;
};

// The views of one shown item. The base keeps the root object and its rectangle; subclasses add the views
// they look up in CollectViews.
class ItemViewHolder {
public:
    virtual ~ItemViewHolder() = default;

    // Instantiates the template under parent for an item index; the root is made active (or inactive) and,
    // when asked, CollectViews runs.
    void Init(const Prefab& itemTemplate, RectTransform* parent, int itemIndex, bool activateRoot = true,
              bool callCollectViews = true);
    // Finds the holder's views under root; the base takes the root's rectangle.
    virtual void CollectViews();

    GameObject* root() const { return root_.get(); }
    RectTransform* rect() const { return rect_.get(); }
    int itemIndex = -1;

private:
    friend class ListAdapterBase;
    static constexpr int64_t kUnbound = INT64_MIN;
    Ref<GameObject> root_;
    Ref<RectTransform> rect_;
    int64_t slot_ = 0;  // the place in the list (beyond the item count in a loop)
};

class ListAdapterBase : public Behaviour,
                        public IInitializePotentialDragHandler,
                        public IBeginDragHandler,
                        public IDragHandler,
                        public IEndDragHandler {
public:
    ListParams& parameters() { return params_; }
    const ListParams& parameters() const { return params_; }

    // Sets the list up (reads the parameters); further calls do nothing. Start runs it.
    void Start() override;
    bool initialized() const { return initialized_; }

    int itemsCount() const { return count_; }
    // The list now has `count` items: every shown holder is bound again. The velocity is kept when asked,
    // else the list stops; with freezeEndEdge the distance of the end from the view's end stays as it was.
    void ResetItems(int count, bool freezeEndEdge = false, bool keepVelocity = false);

    // Jumps so that the item's start stands at the viewport's start (as near as the ends allow).
    void ScrollTo(int itemIndex);
    // How far the list has scrolled from its start, in content units.
    float scrollOffset() const { return motion_.offset(); }
    void SetScrollOffset(float offset);
    Vector2 velocity() const;
    void SetVelocity(Vector2 v);
    bool isDragging() const { return motion_.dragging(); }
    const ScrollMotion& motion() const { return motion_; }

    // The holders bound to items now, in list order.
    const std::vector<ItemViewHolder*>& visibleHolders() const { return shown_; }
    ItemViewHolder* GetItemViewsHolderIfVisible(int itemIndex) const;
    // Holders made so far (shown or waiting), for checks that recycling keeps them few.
    int holdersCreated() const { return static_cast<int>(holders_.size()); }

    // Brings the holders in step with the offset now (LateUpdate does it every frame).
    void RefreshViews();

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

    void LateUpdate() override;
    void OnDestroy() override;

protected:
    virtual std::unique_ptr<ItemViewHolder> CreateHolder(int itemIndex) = 0;
    virtual void BindHolder(ItemViewHolder& holder) = 0;

private:
    float Stride() const { return params_.itemSize + params_.spacing; }
    float PadStart() const;
    float PadEnd() const;
    float ViewLength() const;
    float ContentLength() const;
    void UpdateRange();
    // The pointer's position along the axis in the content's units (the travel sign applied).
    bool PointerAlongAxis(const PointerEventData& e, float& out) const;
    void Place(ItemViewHolder& h) const;
    ItemViewHolder* TakeHolder(int itemIndex);

    ListParams params_;
    ScrollMotion motion_;
    bool initialized_ = false;
    int count_ = 0;
    std::vector<std::unique_ptr<ItemViewHolder>> holders_;  // every holder made
    std::vector<ItemViewHolder*> shown_;                  // bound, in slot order
    std::vector<ItemViewHolder*> spare_;                  // unbound, roots inactive
    std::vector<ItemViewHolder*> scratch_;
    float lastOffset_ = 0;  // at the last refresh
    float dragStartPointer_ = 0;
    bool pointerDragging_ = false;
};

// The typed adapter the game's lists derive from.
template <class THolder>
class ListAdapter : public ListAdapterBase {
public:
    virtual std::unique_ptr<THolder> CreateViewsHolder(int itemIndex) = 0;
    virtual void UpdateViewsHolder(THolder& holder) = 0;

protected:
    std::unique_ptr<ItemViewHolder> CreateHolder(int itemIndex) final { return CreateViewsHolder(itemIndex); }
    void BindHolder(ItemViewHolder& holder) final { UpdateViewsHolder(static_cast<THolder&>(holder)); }
};

// A list of item models bound to an adapter: changing the items tells the adapter the new count.
template <class T>
class ListData {
public:
    ListData(ListAdapterBase& adapter, bool keepVelocityOnCountChange)
        : adapter_(&adapter), keepVelocity_(keepVelocityOnCountChange) {}

    int Count() const { return static_cast<int>(items_.size()); }
    const T& operator[](int i) const { return items_.at(static_cast<size_t>(i)); }
    T& operator[](int i) { return items_.at(static_cast<size_t>(i)); }
    const std::vector<T>& List() const { return items_; }
    bool keepVelocityOnCountChange() const { return keepVelocity_; }

    // Replaces every item.
    void ResetItems(std::vector<T> items, bool freezeEndEdge = false) {
        const bool countChanged = items.size() != items_.size();
        items_ = std::move(items);
        adapter_->ResetItems(Count(), freezeEndEdge, keepVelocity_ || !countChanged);
    }

private:
    ListAdapterBase* adapter_;
    std::vector<T> items_;
    bool keepVelocity_;
};

}  // namespace engine
