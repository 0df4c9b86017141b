/*
 * Clears, copies and prints stroke points. CopyFrom takes the position itself and leaves the rest
 * to CopyAllExceptPosition, so a field added to the class has to be handled there and in Reset, or
 * a reused point carries stale data.
 */
#include "Plugins/Paint/Scripts/Tools/Point/Point.h"

#include <sstream>

#include "engine/render/Material.h"

namespace Tools::Point {

// Matches whole values, not single bits: NotCopiedToCanvas (14) has its own name, but another mix
// such as PositionSet + Temporary (6) falls through to "?".
const char* ToString(PointStatus s) {
    switch (s) {
        case PointStatus::NotSet: return "NotSet";
        case PointStatus::PositionSet: return "PositionSet";
        case PointStatus::Temporary: return "Temporary";
        case PointStatus::ReadyToApply: return "ReadyToApply";
        case PointStatus::CopiedToCanvas: return "CopiedToCanvas";
        case PointStatus::NotCopiedToCanvas: return "NotCopiedToCanvas";
    }
    return "?";
}

void Point::Reset() {
    _basePointId = 0;
    Color = {1, 1, 1, 1};
    IsBasePoint = false;
    // Gives up this point's share of the material, so a node waiting in the pool does not keep it
    // alive.
    Material.reset();
    Offset = {0, 0};
    Position = {0, 0};
    Rotation = 0;
    Scale = 1;
    Size = {0, 0};
    Status = PointStatus::NotSet;
    Time = 0;
    Velocity = 0;
}

void Point::CopyFrom(const Point& anotherPoint) {
    Position = anotherPoint.Position;
    CopyAllExceptPosition(anotherPoint);
}

void Point::CopyAllExceptPosition(const Point& anotherPoint) {
    Velocity = anotherPoint.Velocity;
    Status = anotherPoint.Status;
    Rotation = anotherPoint.Rotation;
    Scale = anotherPoint.Scale;
    Offset = anotherPoint.Offset;
    IsBasePoint = anotherPoint.IsBasePoint;
    _basePointId = anotherPoint._basePointId;
    Time = anotherPoint.Time;
    Size = anotherPoint.Size;
    // Skips the reference count work when both points already share the material.
    if (Material != anotherPoint.Material) Material = anotherPoint.Material;
    Color = anotherPoint.Color;
}

// Prints the raw _basePointId beside BasePointId(), which is -1 unless IsBasePoint is set.
std::string Point::ToString() const {
    std::ostringstream s;
    auto b = [](bool v) { return v ? "True" : "False"; };
    s << "[Point: Pos=" << Position << ", Sz=" << Size << ", Vlcty=" << Velocity << ", Rot=" << Rotation
      << ", Scale=" << Scale << ", Time=" << Time << ", Status=" << Tools::Point::ToString(Status)
      << ", basePointId=" << _basePointId << ", IsBasePoint=" << b(IsBasePoint) << ", BasePointId=" << BasePointId()
      << ", IsFirstBasePointFromInput=" << b(IsFirstBasePointFromInput()) << ", Offset=" << Offset << "]";
    return s.str();
}

}  // namespace Tools::Point
