#pragma once
#include <cstdint>

#include "Plugins/Paint/Scripts/Tools/Filters/FilterBase.h"
#include "Plugins/Paint/Scripts/Tools/Point/Point.h"

namespace Tools::Filters::PropertyBinders {

// Gives un-drawn points the page's clear colour (the eraser).
class BindColorToDefaultCanvasColor : public FilterWithNextNode {
public:
    int32_t PointType = Point::kBothPointTypes;
    const char* MenuPath() const override { return "PropertyBinders/BindColorToDefaultCanvasColor"; }

protected:
    bool FilterBody(BrushContext& context) override;
};

}  // namespace Tools::Filters::PropertyBinders
