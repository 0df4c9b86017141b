/*
 * Holds one stroke as two linked lists: base points, which come from input positions, and the
 * swatch points that filters work on. AddPoint appends a base point with its time and speed, then
 * ApplyFilters runs the brush's filters over the lists. ResetBrushContext must come before a
 * stroke's first AddPoint. Nodes come from one shared pool and go back to it through
 * ReleasePointNode, so a node must never sit in a stroke and in the pool at once.
 */
#include "Plugins/Paint/Scripts/Tools/BrushContext.h"

#include <algorithm>
#include <sstream>

#include "Plugins/Paint/Scripts/Configs/Brush.h"
#include "Plugins/Paint/Scripts/Configs/Page/PageConfig.h"
#include "Plugins/Paint/Scripts/Controllers/BackLayer.h"
#include "Plugins/Paint/Scripts/Tools/Filters/FilterBase.h"
#include "Plugins/Paint/Scripts/Tools/LineConfig.h"
#include "Plugins/Paint/Scripts/Tools/Properties/BrushFloatProperty.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Tools {

namespace {
// The pool is plain memory: every node in it is reset (no material, no world object), so one pool serves
// every world of the process. Nodes are never freed; the pool keeps them reachable.
PointList& Pool() {
    static PointList pool;
    return pool;
}
int64_t g_nodesCreated = 0;
}  // namespace

// A Fixed property uses its own value; otherwise the spacing follows the line settings of the
// current stroke.
float Properties::SpacingProperty::GetSpacingValue(const BrushContext& brushLineContext) const {
    return propertyType == BrushPropertyType::Fixed ? value : brushLineContext.GetLineConfig().spacing;
}

BrushContext::BrushContext(Controllers::BackLayer* backLayer, LineConfig* lineConfig)
    : backLayer_(backLayer), lineConfig_(lineConfig) {}

BrushContext::~BrushContext() { Reset(); }

Configs::Brush& BrushContext::Brush() const { return *lineConfig_->brush; }

// Restarts ids and the clock, so point times count from the stroke's start, and arms the setup
// that AddPoint does once per stroke.
void BrushContext::ResetBrushContext() {
    Reset();
    _pointId = 0;
    _pointTime = engine::Time::realtimeSinceStartup();
    _firstPointSetup = true;
}

void BrushContext::Reset() {
    ClearPointList(points_);
    ClearPointList(basePoints_);
}

void BrushContext::AddPoint(engine::Vector2 worldPoint) {
    if (_firstPointSetup) {
        _firstPointSetup = false;
        IsFirstPointInLine = true;
        engine::Vector3 page = backLayer_->transform()->position();
        engine::Vector2 size = backLayer_->PageConfig()->GetSize();
        // The page centre maps to 0.5: on a page 1000 wide centred at x 0, a point at x 250 gives
        // 250 / 1000 + 0.5 = 0.75.
        FirstPointUVPosition = {(worldPoint.x - page.x) / size.x + 0.5f, (worldPoint.y - page.y) / size.y + 0.5f};
    } else {
        IsFirstPointInLine = false;
    }
    PointNode* node = GetPointNode();
    Point::Point& p = node->Value();
    p.SetBasePointId(_pointId++);
    p.IsBasePoint = true;
    p.Position = worldPoint;
    p.Scale = 1;
    p.Size = Brush().baseSize;
    p.Time = engine::Time::realtimeSinceStartup() - _pointTime;
    if (p.IsFirstBasePointFromInput()) {
        p.Velocity = 0;
    } else {
        _timeDiff = p.Time - _previousPointTime;
        // A gap longer than 0.05 s counts as 0.05 s, so 10 units after 0.2 s read as 200 units per
        // second, not 50.
        p.Velocity = engine::Vector2::Distance(_previousPointPosition, worldPoint) / std::clamp(_timeDiff, 0.0f, 0.05f);
    }
    basePoints_.AddLast(node);
    // Kept apart from the list on purpose: if a filter drops this point, the next speed is still
    // measured from this input. Its id is not given out again either.
    _previousPointPosition = worldPoint;
    _previousPointTime = p.Time;
}

// The flag is set before the pass so that filters can tell the stroke's final pass from the
// others.
void BrushContext::ApplyFilters(bool lastPoint) {
    IsLastPointInLine = lastPoint;
    lineConfig_->brush->startFilter->Apply(*this);
}

// The node returned is in no list; the caller must add it to one or release it, or the pool loses
// it.
PointNode* BrushContext::GetPointNode() {
    if (PointNode* n = Pool().RemoveFirst()) {
        n->Value().Reset();
        return n;
    }
    ++g_nodesCreated;
    auto* n = new PointNode();
    n->Value().Reset();  // a fresh point of the pool reads as reset, like a reused one
    return n;
}

// The node must leave its own list before it joins the pool. Its links then belong to the pool, so
// a caller walking a list must fetch the neighbour before releasing.
void BrushContext::ReleasePointNode(PointNode* node) {
    node->Value().Reset();
    if (PointList* l = node->List()) l->Remove(node);
    Pool().AddLast(node);
}

PointNode* BrushContext::GetNormalCloneFromBasePoint(const PointNode* basePoint) {
    PointNode* n = GetPointNode();
    n->Value().CopyFrom(basePoint->Value());
    n->Value().IsBasePoint = false;
    return n;
}

// Needs at least one base point, as the first one is read without a check.
PointNode* BrushContext::GetFirstBasePointNormalClone() const { return GetNormalCloneFromBasePoint(basePoints_.First()); }

bool BrushContext::IsDistanceBetweenLastTwoBasePointLessThan(float distance) const {
    // With fewer than two entries in either list the answer is false, so the earliest swatches are
    // not dropped as too close. A distance equal to the limit is not less than it.
    if (points_.Count() < 2 || basePoints_.Count() < 2) return false;
    const PointNode* last = basePoints_.Last();
    return engine::Vector2::Distance(last->Value().Position, last->Previous()->Value().Position) < distance;
}

bool BrushContext::RemoveLastBasePointIfDistanceToPreviousBasePointLessThan(float distance) {
    bool close = IsDistanceBetweenLastTwoBasePointLessThan(distance);
    // The node dropped is the newest in points_; the base points it was judged by stay.
    if (close) RemoveLastNodePointAndReturnToPull();
    return close;
}

void BrushContext::RemoveLastNodePointAndReturnToPull() {
    if (points_.Empty()) {
        engine::Debug::LogWarning("points list is empty");
        return;
    }
    ReleasePointNode(points_.Last());
}

void BrushContext::RemoveLastBaseNodePointAndReturnToPull() {
    if (basePoints_.Empty()) {
        engine::Debug::LogWarning("base points list is empty");
        return;
    }
    ReleasePointNode(basePoints_.Last());
}

void BrushContext::RemoveFirstNodePointAndReturnToPull() {
    if (!points_.Empty()) ReleasePointNode(points_.First());
}

void BrushContext::RemoveFirstBaseNodePointAndReturnToPull() {
    if (!basePoints_.Empty()) ReleasePointNode(basePoints_.First());
}

void BrushContext::RemoveAllAppliedToCanvasPointsExceptLast() {
    using Point::PointStatus;
    // The second point is tested too, so the newest copied point before the uncopied ones
    // survives: copied, copied, copied, ready becomes copied, ready.
    while (points_.Count() >= 2 && points_.First()->Value().Status == PointStatus::CopiedToCanvas &&
           points_.First()->Next()->Value().Status == PointStatus::CopiedToCanvas)
        RemoveFirstNodePointAndReturnToPull();
}

// Works back from the tail and stops at the first point of another status, so a temporary point
// behind that one stays.
void BrushContext::RemoveAllTempPoints() {
    while (!points_.Empty() && points_.Last()->Value().Status == Point::PointStatus::Temporary)
        RemoveLastNodePointAndReturnToPull();
}

// The oldest go first: with 5 points and 2 to leave, 3 are released. The number must not be
// negative.
void BrushContext::RemoveAllBasePointsExceptLast(int numberOfPointsToLeave) {
    while (basePoints_.Count() > numberOfPointsToLeave) RemoveFirstBaseNodePointAndReturnToPull();
}

// Ends because each release unlinks the node, which makes its predecessor the new last.
void BrushContext::ClearPointList(PointList& list) {
    while (PointNode* last = list.Last()) ReleasePointNode(last);
}

// Each walk runs from the newest point back and stops at the first status outside the mask, so
// older points behind a copied one are not visited. The action must not release its point, as the
// walk still needs that node's link.
void BrushContext::ForEachUnCopiedToCanvasPoint(int32_t pointType, const std::function<void(Point::Point&)>& action) {
    if (Point::Contains(pointType, Point::PointType::InterpolatedPoint))
        IterateNodePoint(points_.Last(), Point::PointStatus::NotCopiedToCanvas, action);
    if (Point::Contains(pointType, Point::PointType::BasePoint))
        IterateNodePoint(basePoints_.Last(), Point::PointStatus::NotCopiedToCanvas, action);
}

void BrushContext::IterateNodePoint(PointNode* nodePoint, Point::PointStatus pointStatus,
                                    const std::function<void(Point::Point&)>& action) {
    IterateNodePointFast(nodePoint, pointStatus, action);
}

std::string BrushContext::ToString() const {
    std::ostringstream s;
    s << " ---- " << engine::Time::timeSinceLevelLoad() << " ----- \n";
    for (const PointNode* n = points_.First(); n; n = n->Next()) s << n->Value().ToString() << "\n";
    return s.str();
}

int BrushContext::PoolCount() { return Pool().Count(); }
int64_t BrushContext::NodesCreated() { return g_nodesCreated; }

}  // namespace Tools
