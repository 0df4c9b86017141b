#pragma once
// Overrides the sizes layout groups read for this object (values below 0 are left to the other layout
// elements, such as an Image or a Text). ignoreLayout takes the object out of its parent group's layout.
#include "engine/ui/Layout.h"
#include "engine/ui/UIInterfaces.h"

namespace engine {

class LayoutElement final : public Behaviour, public ILayoutElement {
public:
    bool ignoreLayout() const { return ignoreLayout_; }
    void SetIgnoreLayout(bool b) { Set(ignoreLayout_, b); }
    float minWidth() const override { return minWidth_; }
    void SetMinWidth(float v) { Set(minWidth_, v); }
    float minHeight() const override { return minHeight_; }
    void SetMinHeight(float v) { Set(minHeight_, v); }
    float preferredWidth() const override { return preferredWidth_; }
    void SetPreferredWidth(float v) { Set(preferredWidth_, v); }
    float preferredHeight() const override { return preferredHeight_; }
    void SetPreferredHeight(float v) { Set(preferredHeight_, v); }
    float flexibleWidth() const override { return flexibleWidth_; }
    void SetFlexibleWidth(float v) { Set(flexibleWidth_, v); }
    float flexibleHeight() const override { return flexibleHeight_; }
    void SetFlexibleHeight(float v) { Set(flexibleHeight_, v); }
    int layoutPriority() const override { return layoutPriority_; }
    void SetLayoutPriority(int p) { Set(layoutPriority_, p); }

    void OnEnable() override;
    void OnDisable() override;

private:
    template <class T>
    void Set(T& field, T v) {
        if (field == v) return;
        field = v;
        MarkDirty();
    }
    void MarkDirty();
    bool ignoreLayout_ = false;
    float minWidth_ = -1, minHeight_ = -1, preferredWidth_ = -1, preferredHeight_ = -1, flexibleWidth_ = -1,
          flexibleHeight_ = -1;
    int layoutPriority_ = 1;
};

}  // namespace engine
