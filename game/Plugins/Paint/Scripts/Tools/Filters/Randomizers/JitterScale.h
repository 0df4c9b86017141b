#pragma once
#include <cstdint>

#include "Plugins/Paint/Scripts/Tools/Filters/FilterBase.h"
#include "Plugins/Paint/Scripts/Tools/Point/Point.h"

namespace Tools::Filters::Randomizers {

// Multiplies the scale of un-drawn points by a random factor in [scaleMin, scaleMax].
class JitterScale : public FilterWithNextNode {
public:
    int32_t pointType = Point::kBothPointTypes;
    float scaleMax = 1;
    float scaleMin = 0.1f;
    const char* MenuPath() const override { return "Randomizers/JitterScale"; }

protected:
    bool FilterBody(BrushContext& context) override;
};

}  // namespace Tools::Filters::Randomizers
