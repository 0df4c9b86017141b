/*
 * Declares a chain node that overwrites the scale instead of multiplying it, so filters that vary
 * the scale, such as the jitter, belong after it.
 */
#pragma once
#include <cstdint>

#include "Plugins/Paint/Scripts/Tools/Filters/FilterBase.h"
#include "Plugins/Paint/Scripts/Tools/Point/Point.h"

namespace Tools::Filters::PropertyBinders {

// Gives un-drawn points the line settings' scale.
class BindScaleToLineConfig : public FilterWithNextNode {
public:
    int32_t pointType = Point::kBothPointTypes;
    const char* MenuPath() const override { return "PropertyBinders/BindScaleToLineConfig"; }

protected:
    bool FilterBody(BrushContext& context) override;
};

}  // namespace Tools::Filters::PropertyBinders
