#pragma once
#include "Plugins/Paint/Scripts/Tools/Filters/FilterBase.h"
#include "Plugins/Paint/Scripts/Tools/Properties/BrushFloatProperty.h"

namespace Tools::Filters::ChangePoint {

// Ends the pass (dropping the newest swatch) while the last two input points are closer than the spacing.
class IgnorePositionsCloseThanSpacing : public FilterWithNextNode {
public:
    Properties::SpacingProperty spacing;
    const char* MenuPath() const override { return "ChangePoint/IgnorePositionsCloseThanSpacing"; }
    bool FilterBody(BrushContext& context) override;
};

}  // namespace Tools::Filters::ChangePoint
