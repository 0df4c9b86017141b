#pragma once
// Automatic layout. Layout controllers (layout groups, content size fitters) size and place RectTransforms
// from the sizes their layout elements ask for (Image and Text measure themselves; a LayoutElement overrides).
//
// A rebuild runs from the topmost layout group of a chain of nested groups: every element computes its
// horizontal sizes (children first), the controllers set widths (parents first), then the same for the
// vertical axis, so heights may depend on widths (wrapped text). Layouts out of date are rebuilt before the
// pointer is raycast and before drawing: a controller is out of date when it was marked (a property of it
// changed, a child's measured size changed) or when its rectangle or its set of active children changed.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class RectTransform;
class Transform;

// Nine placements inside a rectangle (for layout groups' children and for text).
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
    bool operator==(const RectOffset&) const = default;
};

// The sizes layout reads from an object's layout elements (0 when none says).
namespace LayoutUtility {
float GetMinSize(const RectTransform* rt, int axis);
float GetPreferredSize(const RectTransform* rt, int axis);  // never below the minimum
float GetFlexibleSize(const RectTransform* rt, int axis);
inline float GetMinWidth(const RectTransform* rt) { return GetMinSize(rt, 0); }
inline float GetPreferredWidth(const RectTransform* rt) { return GetPreferredSize(rt, 0); }
inline float GetFlexibleWidth(const RectTransform* rt) { return GetFlexibleSize(rt, 0); }
inline float GetMinHeight(const RectTransform* rt) { return GetMinSize(rt, 1); }
inline float GetPreferredHeight(const RectTransform* rt) { return GetPreferredSize(rt, 1); }
inline float GetFlexibleHeight(const RectTransform* rt) { return GetFlexibleSize(rt, 1); }
}  // namespace LayoutUtility

namespace LayoutRebuilder {
// Marks the layout that contains rt (its own controllers and the groups above it) out of date.
void MarkLayoutForRebuild(RectTransform* rt);
// Lays out the layout that contains rt now (from its topmost group).
void ForceRebuildLayoutImmediate(RectTransform* rt);
}  // namespace LayoutRebuilder

// Something that sets RectTransform sizes and positions: layout groups (their children) and content size
// fitters (their own object).
class LayoutController : public Behaviour {
public:
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
    // Groups drive their children and chain up to a group above them; fitters drive only themselves.
    virtual bool isGroup() const { return false; }
    void SetDirty() { dirty_ = true; }
    bool dirty() const { return dirty_; }

    void OnEnable() override;
    void OnDisable() override;
    ~LayoutController() override;

    // Used by the rebuild: a cheap summary of what the layout depends on outside the controller.
    virtual uint64_t Signature() const;
    void MarkClean() {
        dirty_ = false;
        signature_ = Signature();
    }
    bool OutOfDate() const { return dirty_ || signature_ != Signature(); }

protected:
    RectTransform* rectTransform() const;

private:
    bool dirty_ = true;
    bool registered_ = false;
    uint64_t signature_ = 0;
};

namespace ui_detail {
// Rebuilds every registered controller that is out of date.
void RebuildOutOfDateLayouts(const std::vector<LayoutController*>& controllers);
}

}  // namespace engine
