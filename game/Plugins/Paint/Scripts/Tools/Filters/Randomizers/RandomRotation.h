#pragma once
#include <cstdint>

#include "Plugins/Paint/Scripts/Tools/Filters/FilterBase.h"
#include "Plugins/Paint/Scripts/Tools/Point/Point.h"

namespace Tools::Filters::Randomizers {

// Turns un-drawn points by a random angle in degrees.
class RandomRotation : public FilterWithNextNode {
public:
    int32_t pointType = Point::kBothPointTypes;
    float minAngle = 0;
    float maxAngle = 360;
    const char* MenuPath() const override { return "Randomizers/RandomRotation"; }

protected:
    bool FilterBody(BrushContext& context) override;
};

}  // namespace Tools::Filters::Randomizers
