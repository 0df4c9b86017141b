#pragma once
// Layout groups place their active children (those with a RectTransform and not marked ignoreLayout) in a
// row (HorizontalLayoutGroup) or a column (VerticalLayoutGroup), first child at the left or the top:
// padding inside the group's rectangle, spacing between children, childAlignment for the block inside the
// free space. With childControlWidth/Height the group sets the children's sizes: between their minimum and
// preferred size when space is short, growing by their flexible size when there is more (childForceExpand
// counts every child as at least 1 flexible); without it they keep their own sizes. A group is itself a
// layout element whose sizes are those of its children plus padding and spacing.
#include <vector>

#include "engine/ui/Layout.h"
#include "engine/ui/UIInterfaces.h"

namespace engine {

class LayoutGroup : public LayoutController, public ILayoutElement {
public:
    RectOffset padding() const { return padding_; }
    void SetPadding(RectOffset p) { Set(padding_, p); }
    TextAnchor childAlignment() const { return childAlignment_; }
    void SetChildAlignment(TextAnchor a) { Set(childAlignment_, a); }

    bool isGroup() const override { return true; }
    float minWidth() const override { return totalMin_[0]; }
    float preferredWidth() const override { return totalPreferred_[0]; }
    float flexibleWidth() const override { return totalFlexible_[0]; }
    float minHeight() const override { return totalMin_[1]; }
    float preferredHeight() const override { return totalPreferred_[1]; }
    float flexibleHeight() const override { return totalFlexible_[1]; }
    void CalculateLayoutInputHorizontal() override;
    uint64_t Signature() const override;

    // The children laid out, as of the last CalculateLayoutInputHorizontal.
    const std::vector<RectTransform*>& rectChildren() const { return rectChildren_; }

protected:
    template <class T>
    void Set(T& field, const T& v) {
        if (field == v) return;
        field = v;
        SetDirty();
    }
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    float GetTotalMinSize(int axis) const { return totalMin_[axis]; }
    float GetTotalPreferredSize(int axis) const { return totalPreferred_[axis]; }
    float GetTotalFlexibleSize(int axis) const { return totalFlexible_[axis]; }
    // 0 (left or top), 0.5 or 1 (right or bottom).
    float GetAlignmentOnAxis(int axis) const;
    // Where a block of the given size starts along the axis, from the left or the top.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    void SetChildAlongAxis(RectTransform* child, int axis, float pos) const;
    void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) const;

    std::vector<RectTransform*> rectChildren_;

private:
    RectOffset padding_;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
    float totalMin_[2] = {0, 0}, totalPreferred_[2] = {0, 0}, totalFlexible_[2] = {0, 0};
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing() const { return spacing_; }
    void SetSpacing(float s) { Set(spacing_, s); }
    bool childForceExpandWidth() const { return forceExpand_[0]; }
    void SetChildForceExpandWidth(bool b) { Set(forceExpand_[0], b); }
    bool childForceExpandHeight() const { return forceExpand_[1]; }
    void SetChildForceExpandHeight(bool b) { Set(forceExpand_[1], b); }
    bool childControlWidth() const { return control_[0]; }
    void SetChildControlWidth(bool b) { Set(control_[0], b); }
    bool childControlHeight() const { return control_[1]; }
    void SetChildControlHeight(bool b) { Set(control_[1], b); }

protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void GetChildSizes(RectTransform* child, int axis, float& min, float& preferred, float& flexible) const;
    float spacing_ = 0.0f;
    bool forceExpand_[2] = {true, true};
    bool control_[2] = {true, true};
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

}  // namespace engine
