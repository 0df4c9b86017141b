#pragma once
#include <cstdint>

#include "Plugins/Paint/Scripts/Tools/Filters/FilterBase.h"
#include "Plugins/Paint/Scripts/Tools/Point/Point.h"

namespace Tools::Filters::Randomizers {

// Moves un-drawn points by a random offset inside a circle of the radius (times the line scale when asked).
class MoveToRandomOffset : public FilterWithNextNode {
public:
    int32_t pointType = Point::kBothPointTypes;
    float radius = 50;
    bool multiplyToBrushSize = false;
    const char* MenuPath() const override { return "Randomizers/MoveToRandomOffset"; }

protected:
    bool FilterBody(BrushContext& context) override;
};

}  // namespace Tools::Filters::Randomizers
