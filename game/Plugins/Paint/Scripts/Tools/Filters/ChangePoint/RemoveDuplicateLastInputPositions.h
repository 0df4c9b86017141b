#pragma once
#include "Plugins/Paint/Scripts/Tools/Filters/FilterBase.h"

namespace Tools::Filters::ChangePoint {

// Drops an input point that repeats the previous one's position, and ends the pass.
class RemoveDuplicateLastInputPositions : public FilterWithNextNode {
public:
    const char* MenuPath() const override { return "ChangePoint/RemoveDuplicateLastInputPositions"; }

protected:
    bool FilterBody(BrushContext& context) override;
};

}  // namespace Tools::Filters::ChangePoint
