#pragma once
#include "Plugins/Paint/Scripts/Tools/Filters/FilterBase.h"

namespace Tools::Filters {

// Replaces the input with one swatch the size of the page at the page's centre; a region material behind
// it keeps the fill inside the touched region.
class FloodFillFilter : public FilterWithNextNode {
public:
    const char* MenuPath() const override { return "Predefined Regions/FloodFillRegion"; }

protected:
    bool FilterBody(BrushContext& context) override;
};

}  // namespace Tools::Filters
