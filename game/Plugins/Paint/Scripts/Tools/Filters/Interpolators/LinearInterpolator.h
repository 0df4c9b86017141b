#pragma once
#include "Plugins/Paint/Scripts/Tools/Filters/FilterBase.h"
#include "Plugins/Paint/Scripts/Tools/PointList.h"
#include "Plugins/Paint/Scripts/Tools/Properties/BrushFloatProperty.h"
#include "engine/core/Math.h"

namespace Tools::Filters::Interpolators {

// Swatches at an equal spacing along the straight segments between input points, continuing from the last
// swatch drawn.
class LinearInterpolator : public FilterWithNextNode {
public:
    Properties::SpacingProperty spacingProp;

    // Swatch nodes (in no list) spaced `spacing` apart along the chain of nodes from firstPointFromList, the
    // first one `spacing` from startPoint. The list is reused by the next call.
    static PointList& GetInterpolatedPoints(float spacing, const Point::Point& startPoint, PointNode* firstPointFromList);
    // Whether a swatch `distance` from previousPointPosition fits on the segment; its place and the step as
    // fractions of the segment's length.
    static bool GetFirstPointAndStep(float distance, engine::Vector2 previousPointPosition, engine::Vector2 vectorStart,
                                     engine::Vector2 vectorEnd, float& relativeFirstPoint, float& relativeStep);
    static PointList& InterpolatedPointsResult();

    const char* MenuPath() const override { return "Interpolators/LinearInterpolator"; }
    bool FilterBody(BrushContext& context) override;
    void FilterFinalizer(BrushContext& context) override;

private:
    static float _f2Lenght, _f2SinAb, _f2CosAb, _f2U, _f2V, _f2DistanceProjection, _f2ClosePoint, _f2FarPoint,
        _f2ResultPoint;
};

}  // namespace Tools::Filters::Interpolators
