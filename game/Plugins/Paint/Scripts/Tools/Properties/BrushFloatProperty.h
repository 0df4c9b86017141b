#pragma once
// Brush values that a brush either fixes or leaves to the scene's line settings.
#include <cstdint>

namespace Tools {
class BrushContext;
}

namespace Tools::Properties {

enum class BrushPropertyType : int32_t { Fixed = 0, Adjustable = 1 };

class BrushFloatProperty {
public:
    BrushPropertyType propertyType = BrushPropertyType::Fixed;
    float value = 0;
};

class SpacingProperty : public BrushFloatProperty {
public:
    // value when Fixed, else the stroke's LineConfig spacing.
    float GetSpacingValue(const BrushContext& brushLineContext) const;
};

}  // namespace Tools::Properties
