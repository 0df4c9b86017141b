/*
 * Filter step that gives points not yet copied to the canvas one alpha.
 */
#pragma once
#include <cstdint>

#include "Plugins/Paint/Scripts/Tools/Filters/FilterBase.h"
#include "Plugins/Paint/Scripts/Tools/Point/Point.h"

namespace Tools::Filters::ChangePoint {

class SetFixedAlpha : public FilterWithNextNode {
public:
    int32_t pointType = Point::kBothPointTypes;
    // Left at 0, this makes the chosen points fully transparent.
    float alpha = 0;
    const char* MenuPath() const override { return "ChangePoint/SetFixedAlpha"; }

protected:
    bool FilterBody(BrushContext& context) override;
};

}  // namespace Tools::Filters::ChangePoint
