#pragma once
#include "Plugins/Paint/Scripts/Tools/Filters/FilterBase.h"

namespace Tools::Filters::ChangePoint {

// Makes the newest input point drawable; a linear interpolator behind it gives its swatches that status.
class SetLastPointReadyToApply : public FilterWithNextNode {
public:
    const char* MenuPath() const override { return "ChangePoint/SetLastPointReadyToApply"; }

protected:
    bool FilterBody(BrushContext& context) override;
};

}  // namespace Tools::Filters::ChangePoint
