#pragma once
// Sizes its own RectTransform to what its layout elements ask for (the minimum or the preferred size), per
// axis, keeping the anchors: a panel that grows with its text, a layout group that grows with its children.
#include "engine/ui/Layout.h"

namespace engine {

class ContentSizeFitter final : public LayoutController {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit() const { return fit_[0]; }
    void SetHorizontalFit(FitMode m) { SetFit(0, m); }
    FitMode verticalFit() const { return fit_[1]; }
    void SetVerticalFit(FitMode m) { SetFit(1, m); }

    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }

private:
    void SetFit(int axis, FitMode m) {
        if (fit_[axis] == m) return;
        fit_[axis] = m;
        SetDirty();
    }
    void Fit(int axis);
    FitMode fit_[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
};

}  // namespace engine
