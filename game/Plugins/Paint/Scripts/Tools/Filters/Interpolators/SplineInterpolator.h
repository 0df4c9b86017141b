#pragma once
#include <cstdint>
#include <memory>

#include "Plugins/Paint/Scripts/Tools/Filters/FilterBase.h"
#include "Plugins/Paint/Scripts/Tools/PointList.h"
#include "Plugins/Paint/Scripts/Tools/Properties/BrushFloatProperty.h"
#include "engine/core/Math.h"

namespace Tools::Filters::ChangePoint {
class IgnorePositionsCloseThanSpacing;
}

namespace Tools::Filters::Interpolators {

class LinearInterpolator;

// A Catmull-Rom curve through the last four input points, sampled about three times per pixel and then
// re-spaced like the linear interpolator. The newest segment is drawn as temporary until the next input
// point (or the stroke's end) fixes its shape.
class SplineInterpolator : public FilterWithNextNode {
public:
    SplineInterpolator();
    ~SplineInterpolator() override;

    // The inner instances read this same property (it is handed to them at every pass).
    Properties::SpacingProperty spacingProp;

    // Uniform Catmull-Rom weights at t.
    static void Weights(float t, float& t0, float& t1, float& t2, float& t3);

    // Curve samples made by the last pass.
    int lastSampleCount() const { return samples_; }
    const char* MenuPath() const override { return "Interpolators/SplineInterpolator"; }
    bool FilterBody(BrushContext& context) override;
    void FilterFinalizer(BrushContext& context) override;

private:
    void InitIfRequired();
    void SetupBrushPoints(BrushContext& context, bool drawEnded);
    void HandleOnePoint(BrushContext& context, bool drawEnded);
    void HandleTwoPoints(BrushContext& context, bool drawEnded);
    void HandleThreePoints(BrushContext& context, bool drawEnded);
    void HandleFourPoints(BrushContext& context, bool drawEnded);
    void DrawP3P4TempOrReadySegment(BrushContext& context, bool drawEnded);
    void SampleSegment(PointNode* a, PointNode* b, PointNode* c0, PointNode* c1, PointNode* c2, PointNode* c3,
                       BrushContext& context, bool isTempPoint);
    void AddBaseCloneToPointsEnd(PointNode* point, BrushContext& context, bool isTempPoint);
    void AddInterpolatedPoint(const Point::Point& p0, const Point::Point& p1, const Point::Point& p2,
                              const Point::Point& p3, float t, BrushContext& context, bool isTempPoint);
    void ApplyLinearInterpolation(BrushContext& context);

    engine::Vector2 _diff;
    std::unique_ptr<ChangePoint::IgnorePositionsCloseThanSpacing> _ignorePositionsCloseThanSpacing;
    bool _initialized = false;
    std::unique_ptr<LinearInterpolator> _linearInterpolator;
    float _maxD = 0;
    float _step = 0;
    int32_t _numberOfBasePoints = 0;
    PointNode* _p1 = nullptr;
    PointNode* _p2 = nullptr;
    PointNode* _p3 = nullptr;
    PointNode* _p4 = nullptr;
    float _t0 = 0, _t1 = 0, _t2 = 0, _t3 = 0;
    int samples_ = 0;
};

}  // namespace Tools::Filters::Interpolators
