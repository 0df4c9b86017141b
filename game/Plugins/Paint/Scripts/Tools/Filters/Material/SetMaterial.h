#pragma once
#include <cstdint>
#include <memory>

#include "Plugins/Paint/Scripts/Tools/Filters/FilterBase.h"
#include "Plugins/Paint/Scripts/Tools/Point/Point.h"

namespace engine {
class Material;
}

namespace Tools::Filters::Material {

// Gives un-drawn points the filter's own copy of the material; at a stroke's first pass it hands the copy
// the page's region picture and the page position where the stroke began.
class SetMaterial : public FilterWithNextNode {
public:
    int32_t pointType = Point::kBothPointTypes;
    std::shared_ptr<engine::Material> material;
    std::shared_ptr<engine::Material> _material;

    static int OriginX();
    static int OriginY();
    static int RegionTex();
    const char* MenuPath() const override { return "Material/SetMaterial"; }

protected:
    bool FilterBody(BrushContext& context) override;
};

}  // namespace Tools::Filters::Material
