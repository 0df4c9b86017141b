/*
 * Filter steps that edit the current stroke's points. Each FilterBody works on the context's lists
 * and returns whether the pass may go on; false ends it after the unwanted point has been removed.
 */
#include "Plugins/Paint/Scripts/Tools/BrushContext.h"
#include "Plugins/Paint/Scripts/Tools/Filters/ChangePoint/IgnorePositionsCloseThanSpacing.h"
#include "Plugins/Paint/Scripts/Tools/Filters/ChangePoint/RemoveDuplicateLastInputPositions.h"
#include "Plugins/Paint/Scripts/Tools/Filters/ChangePoint/SetFixedAlpha.h"
#include "Plugins/Paint/Scripts/Tools/Filters/ChangePoint/SetLastPointReadyToApply.h"

namespace Tools::Filters::ChangePoint {

// The newest point is the one removed, so the next input is compared with the same kept point
// again.
bool RemoveDuplicateLastInputPositions::FilterBody(BrushContext& context) {
    PointList& base = context.BasePoints();
    if (base.Count() >= 2) {
        engine::Vector2 d = base.Last()->Value().Position - base.Last()->Previous()->Value().Position;
        // The engine's vector equality: squared distance below 1e-10 in single precision.
        if (d.sqrMagnitude() < 9.99999944e-11f) {
            context.RemoveLastBaseNodePointAndReturnToPull();
            return false;
        }
    }
    return true;
}

// Distance is measured between base points, but the node removed is a swatch. With spacing 5,
// inputs 3 apart end the pass and inputs exactly 5 apart go on.
bool IgnorePositionsCloseThanSpacing::FilterBody(BrushContext& context) {
    float s = spacing.GetSpacingValue(context);
    if (context.IsDistanceBetweenLastTwoBasePointLessThan(s)) {
        context.RemoveLastNodePointAndReturnToPull();
        return false;
    }
    return true;
}

bool SetFixedAlpha::FilterBody(BrushContext& context) {
    // Only alpha changes; points behind the newest copied one keep theirs.
    context.ForEachUnCopiedToCanvasPointFast(pointType, [this](Point::Point& p) { p.Color.a = alpha; });
    return true;
}

bool SetLastPointReadyToApply::FilterBody(BrushContext& context) {
    if (PointNode* last = context.BasePoints().Last()) last->Value().Status = Point::PointStatus::ReadyToApply;
    return true;
}

}  // namespace Tools::Filters::ChangePoint
