/*
 * Turns the input points of a stroke into evenly spaced swatches, along straight segments or along
 * a curve. Both filters read the context's base points and append to its swatch list; their
 * finalisers trim both lists, and what remains is the starting state of the next pass. The spline
 * lays down dense curve samples, then gives that polyline to the static spacing routine of the
 * linear filter. That routine keeps its scratch values and result list in statics, so a result
 * must be used up before the next call.
 */
#include <cmath>

#include "Plugins/Paint/Scripts/Tools/BrushContext.h"
#include "Plugins/Paint/Scripts/Tools/Filters/ChangePoint/IgnorePositionsCloseThanSpacing.h"
#include "Plugins/Paint/Scripts/Tools/Filters/Interpolators/LinearInterpolator.h"
#include "Plugins/Paint/Scripts/Tools/Filters/Interpolators/SplineInterpolator.h"
#include "engine/core/Debug.h"

namespace Tools::Filters::Interpolators {

using Point::PointStatus;

float LinearInterpolator::_f2Lenght, LinearInterpolator::_f2SinAb, LinearInterpolator::_f2CosAb, LinearInterpolator::_f2U,
    LinearInterpolator::_f2V, LinearInterpolator::_f2DistanceProjection, LinearInterpolator::_f2ClosePoint,
    LinearInterpolator::_f2FarPoint, LinearInterpolator::_f2ResultPoint;

PointList& LinearInterpolator::InterpolatedPointsResult() {
    // Nodes pass through it on their way into a stroke's swatch list; it is empty between calls' users.
    static PointList result;
    return result;
}

// Cuts the segment's line with a circle of radius distance round the previous swatch: u is that
// swatch's place along the line, v its offset from it, and the cuts lie at u plus or minus the
// root of distance² - v². With distance 5, previous (0,3) and a segment from (0,0) to (10,0), the
// cuts are at -4 and 4, so the outputs are 0.4 and 0.5.
bool LinearInterpolator::GetFirstPointAndStep(float distance, engine::Vector2 previous, engine::Vector2 start,
                                              engine::Vector2 end, float& relativeFirstPoint, float& relativeStep) {
    relativeFirstPoint = 0;
    relativeStep = 0;
    engine::Vector2 ab = end - start;
    _f2Lenght = ab.magnitude();
    if (!(_f2Lenght > 0)) return false;
    _f2SinAb = ab.y / _f2Lenght;
    _f2CosAb = ab.x / _f2Lenght;
    engine::Vector2 d = previous - start;
    _f2U = d.x * _f2CosAb + d.y * _f2SinAb;
    _f2V = d.x * _f2SinAb - d.y * _f2CosAb;
    if (std::fabs(_f2V) > distance) return false;
    _f2DistanceProjection = std::sqrt(distance * distance - _f2V * _f2V);
    _f2ClosePoint = _f2U - _f2DistanceProjection;
    _f2FarPoint = _f2U + _f2DistanceProjection;
    // The cut nearer the start wins when both lie on the segment; the far one is the answer when
    // the previous swatch sits at the start.
    if (_f2ClosePoint >= 0 && _f2ClosePoint <= _f2Lenght)
        _f2ResultPoint = _f2ClosePoint;
    else if (_f2FarPoint >= 0 && _f2FarPoint <= _f2Lenght)
        _f2ResultPoint = _f2FarPoint;
    else
        return false;
    relativeFirstPoint = _f2ResultPoint / _f2Lenght;
    relativeStep = distance / _f2Lenght;
    return true;
}

// Walks the polyline with prev as the last swatch placed. A segment too short for the next swatch
// leaves prev alone, so the gap carries over: with spacing 4 and nodes at x = 0, 3 and 10,
// starting from 0, the first segment yields nothing and the second gives x = 4 and 8. The spacing
// must be above zero, or the inner loop would not advance.
PointList& LinearInterpolator::GetInterpolatedPoints(float spacing, const Point::Point& startPoint,
                                                     PointNode* firstPointFromList) {
    PointList& result = InterpolatedPointsResult();
    BrushContext::ClearPointList(result);
    const Point::Point* prev = &startPoint;
    for (PointNode* n = firstPointFromList; n && n->Next(); n = n->Next()) {
        PointNode* m = n->Next();
        const Point::Point& a = n->Value();
        const Point::Point& b = m->Value();
        float t = 0, step = 0;
        if (!GetFirstPointAndStep(spacing, prev->Position, a.Position, b.Position, t, step) || t > 1) continue;
        PointNode* lastMade = nullptr;
        while (t <= 1) {
            PointNode* c = BrushContext::GetNormalCloneFromBasePoint(m);
            Point::Point& p = c->Value();
            p.Position = a.Position + (b.Position - a.Position) * t;
            p.Time = a.Time + (b.Time - a.Time) * t;
            p.Velocity = a.Velocity + (b.Velocity - a.Velocity) * t;
            p.Scale = a.Scale + (b.Scale - a.Scale) * t;
            p.Offset = a.Offset + (b.Offset - a.Offset) * t;
            p.Size = a.Size + (b.Size - a.Size) * t;
            p.Rotation = a.Rotation + (b.Rotation - a.Rotation) * t;
            result.AddLast(c);
            lastMade = c;
            t += step;
        }
        prev = &lastMade->Value();
    }
    return result;
}

bool LinearInterpolator::FilterBody(BrushContext& context) {
    float s = spacingProp.GetSpacingValue(context);
    if (s <= 0) {
        engine::Debug::LogError("Spacing must be greater than 0 (setup on canvas)");
        return false;
    }
    if (context.BasePoints().Empty()) return false;
    if (context.IsFirstPointInLine || context.Points().Empty()) {
        // A stroke begins with one swatch at the first touch; a chain that emptied the swatch list in
        // between starts again the same way from the newest input point.
        PointNode* c = context.IsFirstPointInLine ? context.GetFirstBasePointNormalClone()
                                                  : BrushContext::GetNormalCloneFromBasePoint(context.BasePoints().Last());
        c->Value().Status = PointStatus::ReadyToApply;
        context.Points().AddLast(c);
        return true;
    }
    PointNode* from = context.BasePoints().Last()->Previous();
    if (!from) return true;
    context.Points().AppendAll(GetInterpolatedPoints(s, context.Points().First()->Value(), from));
    return true;
}

// Keeps one input point, the start of the next segment, and the last drawn swatch, which then
// heads the list and is where FilterBody resumes the spacing.
void LinearInterpolator::FilterFinalizer(BrushContext& context) {
    context.RemoveAllBasePointsExceptLast(1);
    context.RemoveAllAppliedToCanvasPointsExceptLast();
    context.RemoveAllTempPoints();
}

// Defined here, where the types held by unique_ptr are complete; the header only forward-declares
// them.
SplineInterpolator::SplineInterpolator() = default;
SplineInterpolator::~SplineInterpolator() = default;

// The weights add up to 1. At t = 0 they are 0, 1, 0, 0 and at t = 1 they are 0, 0, 1, 0, so the
// curve meets the two middle points; at 0.5 they are -0.0625, 0.5625, 0.5625, -0.0625.
void SplineInterpolator::Weights(float t, float& t0, float& t1, float& t2, float& t3) {
    float t2p = t * t, t3p = t2p * t;
    t0 = (-t + 2 * t2p - t3p) / 2;
    t1 = (2 - 5 * t2p + 3 * t3p) / 2;
    t2 = (t + 4 * t2p - 3 * t3p) / 2;
    t3 = (t3p - t2p) / 2;
}

void SplineInterpolator::InitIfRequired() {
    if (_initialized) return;
    _linearInterpolator = std::make_unique<LinearInterpolator>();
    _ignorePositionsCloseThanSpacing = std::make_unique<ChangePoint::IgnorePositionsCloseThanSpacing>();
    _initialized = true;
}

bool SplineInterpolator::FilterBody(BrushContext& context) {
    InitIfRequired();
    _linearInterpolator->spacingProp = spacingProp;
    _ignorePositionsCloseThanSpacing->spacing = spacingProp;
    float s = spacingProp.GetSpacingValue(context);
    if (s <= 0) {
        engine::Debug::LogError("Spacing must be greater than 0 (setup on canvas)");
        return false;
    }
    // Called as a bare body and not through Apply, so no successor or finaliser of its own runs; a
    // false from it ends this pass before anything is sampled.
    if (!_ignorePositionsCloseThanSpacing->FilterBody(context)) return false;
    const bool drawEnded = context.IsLastPointInLine;
    samples_ = 0;
    SetupBrushPoints(context, drawEnded);
    switch (_numberOfBasePoints) {
        case 0:
            engine::Debug::LogWarning("No input base points here");
            return false;
        case 1: HandleOnePoint(context, drawEnded); break;
        case 2: HandleTwoPoints(context, drawEnded); break;
        case 3: HandleThreePoints(context, drawEnded); break;
        default: HandleFourPoints(context, drawEnded); break;
    }
    if (_numberOfBasePoints >= 2) ApplyLinearInterpolation(context);
    return true;
}

// Fills the slots from the newest point backwards, so _p4 is the newest whatever the count, and
// slots without a point stay null: two points give _p3 and _p4.
void SplineInterpolator::SetupBrushPoints(BrushContext& context, bool drawEnded) {
    _p1 = _p2 = _p3 = _p4 = nullptr;
    PointNode** slots[4] = {&_p4, &_p3, &_p2, &_p1};
    _numberOfBasePoints = 0;
    for (PointNode* n = context.BasePoints().Last(); n && _numberOfBasePoints < 4; n = n->Previous())
        *slots[_numberOfBasePoints++] = n;
    if (_p4) _p4->Value().Status = drawEnded ? PointStatus::ReadyToApply : PointStatus::Temporary;
    if (_numberOfBasePoints >= 2) _p3->Value().Status = PointStatus::ReadyToApply;
}

void SplineInterpolator::HandleOnePoint(BrushContext& context, bool drawEnded) { AddBaseCloneToPointsEnd(_p4, context, !drawEnded); }

// Missing outer neighbours are replaced by repeating the end points, which makes the curve a
// straight line. It stays temporary while the stroke goes on, since a third point can bend it.
void SplineInterpolator::HandleTwoPoints(BrushContext& context, bool drawEnded) {
    const bool temp = !drawEnded;
    AddBaseCloneToPointsEnd(_p3, context, temp);
    SampleSegment(_p3, _p4, _p3, _p3, _p4, _p4, context, temp);
    AddBaseCloneToPointsEnd(_p4, context, temp);
}

// The segment from _p2 to _p3 now knows the point after it, so it is final; _p2 doubles as its own
// missing predecessor.
void SplineInterpolator::HandleThreePoints(BrushContext& context, bool drawEnded) {
    AddBaseCloneToPointsEnd(_p2, context, false);
    SampleSegment(_p2, _p3, _p2, _p2, _p3, _p4, context, false);
    AddBaseCloneToPointsEnd(_p3, context, false);
    DrawP3P4TempOrReadySegment(context, drawEnded);
}

void SplineInterpolator::HandleFourPoints(BrushContext& context, bool drawEnded) {
    AddBaseCloneToPointsEnd(_p2, context, false);
    SampleSegment(_p2, _p3, _p1, _p2, _p3, _p4, context, false);
    AddBaseCloneToPointsEnd(_p3, context, false);
    DrawP3P4TempOrReadySegment(context, drawEnded);
}

void SplineInterpolator::DrawP3P4TempOrReadySegment(BrushContext& context, bool drawEnded) {
    const bool temp = !drawEnded;
    SampleSegment(_p3, _p4, _p2, _p3, _p4, _p4, context, temp);
    AddBaseCloneToPointsEnd(_p4, context, temp);
}

// The nodes a and b set only the sampling density; c0 to c3 shape the curve. Both ends are left
// out because the callers add them as clones: a length of 10 gives a step of 1/30 and about 29
// samples, a length of 0.3 gives a step above 1 and none.
void SplineInterpolator::SampleSegment(PointNode* a, PointNode* b, PointNode* c0, PointNode* c1, PointNode* c2,
                                       PointNode* c3, BrushContext& context, bool isTempPoint) {
    _diff = b->Value().Position - a->Value().Position;
    _maxD = 3 * _diff.magnitude();
    if (!(_maxD > 0)) return;
    _step = 1 / _maxD;
    for (float t = _step; t < 1; t += _step)
        AddInterpolatedPoint(c0->Value(), c1->Value(), c2->Value(), c3->Value(), t, context, isTempPoint);
}

void SplineInterpolator::AddBaseCloneToPointsEnd(PointNode* point, BrushContext& context, bool isTempPoint) {
    PointNode* n = BrushContext::GetPointNode();
    n->Value().CopyFrom(point->Value());
    // The swatch renderer skips nodes flagged as base points, so the copy must drop the flag.
    n->Value().IsBasePoint = false;
    n->Value().Status = isTempPoint ? PointStatus::Temporary : PointStatus::ReadyToApply;
    context.Points().AddLast(n);
}

void SplineInterpolator::AddInterpolatedPoint(const Point::Point& p0, const Point::Point& p1, const Point::Point& p2,
                                              const Point::Point& p3, float t, BrushContext& context, bool isTempPoint) {
    Weights(t, _t0, _t1, _t2, _t3);
    ++samples_;
    PointNode* n = BrushContext::GetPointNode();
    Point::Point& p = n->Value();
    p.Status = isTempPoint ? PointStatus::Temporary : PointStatus::ReadyToApply;
    p.Position = p0.Position * _t0 + p1.Position * _t1 + p2.Position * _t2 + p3.Position * _t3;
    p.Time = _t0 * p0.Time + _t1 * p1.Time + _t2 * p2.Time + _t3 * p3.Time;
    p.Velocity = _t0 * p0.Velocity + _t1 * p1.Velocity + _t2 * p2.Velocity + _t3 * p3.Velocity;
    p.Scale = _t0 * p0.Scale + _t1 * p1.Scale + _t2 * p2.Scale + _t3 * p3.Scale;
    p.Size = p0.Size * _t0 + p1.Size * _t1 + p2.Size * _t2 + p3.Size * _t3;
    p.Offset = p0.Offset * _t0 + p1.Offset * _t1 + p2.Offset * _t2 + p3.Offset * _t3;
    p.Rotation = _t0 * p0.Rotation + _t1 * p1.Rotation + _t2 * p2.Rotation + _t3 * p3.Rotation;
    p.Material = p0.Material;
    context.Points().AddLast(n);
}

void SplineInterpolator::ApplyLinearInterpolation(BrushContext& context) {
    PointList& points = context.Points();
    if (points.Count() <= 1) {
        engine::Debug::LogWarning("not enough points for linear interpolation");
        return;
    }
    float s = spacingProp.GetSpacingValue(context);
    PointNode* f = points.First();
    // A head already on the canvas only marks where spacing resumes; an undrawn head is the
    // curve's first point and has to open the polyline as well.
    PointNode* chainStart = f->Value().Status == PointStatus::CopiedToCanvas ? f->Next() : f;
    // The swatches are worked out before the dense samples are removed, because the walk reads
    // those samples; the head itself stays in the list.
    PointList& result = LinearInterpolator::GetInterpolatedPoints(s, f->Value(), chainStart);
    while (points.Last() != f) context.RemoveLastNodePointAndReturnToPull();
    points.AppendAll(result);
}

// Three kept input points and the next new one fill the four slots. Temporary swatches go because
// the next pass lays their segment down again with its new neighbour.
void SplineInterpolator::FilterFinalizer(BrushContext& context) {
    context.RemoveAllAppliedToCanvasPointsExceptLast();
    context.RemoveAllBasePointsExceptLast(3);
    context.RemoveAllTempPoints();
}

}  // namespace Tools::Filters::Interpolators
