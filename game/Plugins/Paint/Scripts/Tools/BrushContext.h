#pragma once
// One stroke, from pointer down to pointer up: its input points and its swatch points, the filter pass
// after every input point, and the pool of list nodes that every stroke draws its points from.
#include <cstdint>
#include <functional>
#include <string>

#include "Plugins/Paint/Scripts/Tools/PointList.h"
#include "engine/core/Math.h"

namespace Controllers {
class BackLayer;
}
namespace Configs {
class Brush;
}

namespace Tools {

class LineConfig;

class BrushContext {
public:
    BrushContext(Controllers::BackLayer* backLayer, LineConfig* lineConfig);
    // A context that ends hands its nodes back to the pool, so strokes after it allocate nothing.
    ~BrushContext();
    BrushContext(const BrushContext&) = delete;
    BrushContext& operator=(const BrushContext&) = delete;

    engine::Vector2 FirstPointUVPosition;
    bool IsFirstPointInLine = false;
    bool IsLastPointInLine = false;

    LineConfig& GetLineConfig() const { return *lineConfig_; }
    Controllers::BackLayer* GetBackLayer() const { return backLayer_; }
    Configs::Brush& Brush() const;
    PointList& Points() { return points_; }
    PointList& BasePoints() { return basePoints_; }
    const PointList& Points() const { return points_; }
    const PointList& BasePoints() const { return basePoints_; }

    void ResetBrushContext();
    void Reset();
    void AddPoint(engine::Vector2 worldPoint);
    void ApplyFilters(bool lastPoint);

    static PointNode* GetPointNode();
    static void ReleasePointNode(PointNode* node);
    static PointNode* GetNormalCloneFromBasePoint(const PointNode* basePoint);
    PointNode* GetFirstBasePointNormalClone() const;

    bool IsDistanceBetweenLastTwoBasePointLessThan(float distance) const;
    bool RemoveLastBasePointIfDistanceToPreviousBasePointLessThan(float distance);
    void RemoveLastNodePointAndReturnToPull();
    void RemoveLastBaseNodePointAndReturnToPull();
    void RemoveFirstNodePointAndReturnToPull();
    void RemoveFirstBaseNodePointAndReturnToPull();
    void RemoveAllAppliedToCanvasPointsExceptLast();
    void RemoveAllTempPoints();
    void RemoveAllBasePointsExceptLast(int numberOfPointsToLeave);
    static void ClearPointList(PointList& list);

    void ForEachUnCopiedToCanvasPoint(int32_t pointType, const std::function<void(Point::Point&)>& action);
    template <class Fn>
    void ForEachUnCopiedToCanvasPointFast(int32_t pointType, Fn&& action);
    static void IterateNodePoint(PointNode* nodePoint, Point::PointStatus pointStatus,
                                 const std::function<void(Point::Point&)>& action);
    template <class Fn>
    static void IterateNodePointFast(PointNode* nodePoint, Point::PointStatus pointStatus, Fn&& action);

    std::string ToString() const;

    // The free nodes shared by every stroke (the pool grows, never shrinks).
    static int PoolCount();
    // Nodes made since the process started; a warm pool keeps it still.
    static int64_t NodesCreated();

private:
    Controllers::BackLayer* backLayer_;
    LineConfig* lineConfig_;
    PointList points_;
    PointList basePoints_;
    float _pointTime = 0;
    float _previousPointTime = 0;
    float _timeDiff = 0;
    engine::Vector2 _previousPointPosition;
    int32_t _pointId = 0;
    bool _firstPointSetup = false;
};

template <class Fn>
void BrushContext::IterateNodePointFast(PointNode* nodePoint, Point::PointStatus pointStatus, Fn&& action) {
    const int32_t mask = Point::Bits(pointStatus);
    for (PointNode* n = nodePoint; n; n = n->Previous()) {
        const int32_t s = Point::Bits(n->Value().Status);
        if ((s & mask) != s) return;
        action(n->Value());
    }
}

template <class Fn>
void BrushContext::ForEachUnCopiedToCanvasPointFast(int32_t pointType, Fn&& action) {
    if (Point::Contains(pointType, Point::PointType::InterpolatedPoint))
        IterateNodePointFast(points_.Last(), Point::PointStatus::NotCopiedToCanvas, action);
    if (Point::Contains(pointType, Point::PointType::BasePoint))
        IterateNodePointFast(basePoints_.Last(), Point::PointStatus::NotCopiedToCanvas, action);
}

}  // namespace Tools
