#pragma once
// One point of a stroke: an input point (from the pointer) or a swatch point (a dab the render filter
// draws). Positions are canvas pixels, page centre at the origin.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Material;
}

namespace Tools::Point {

// Drawing state of a point, used as a set of bits.
enum class PointStatus : int32_t {
    NotSet = 0,
    PositionSet = 2,
    Temporary = 4,
    ReadyToApply = 8,
    CopiedToCanvas = 16,
    NotCopiedToCanvas = 14,  // PositionSet + Temporary + ReadyToApply
};
inline int32_t Bits(PointStatus s) { return static_cast<int32_t>(s); }
const char* ToString(PointStatus s);

// Which of a stroke's two lists a per-point filter works on.
enum class PointType : int32_t {
    BasePoint = 1,          // the input list
    InterpolatedPoint = 2,  // the swatch list
};
inline constexpr int32_t kBothPointTypes = 3;
inline bool Contains(int32_t pointType, PointType t) { return (pointType & static_cast<int32_t>(t)) != 0; }

class Point {
public:
    int32_t _basePointId = 0;
    engine::Color Color{1, 1, 1, 1};
    bool IsBasePoint = false;
    std::shared_ptr<engine::Material> Material;
    engine::Vector2 Offset;
    engine::Vector2 Position;
    float Rotation = 0;
    float Scale = 0;
    engine::Vector2 Size;
    PointStatus Status = PointStatus::NotSet;
    float Time = 0;
    float Velocity = 0;

    void Reset();
    void CopyFrom(const Point& anotherPoint);
    void CopyAllExceptPosition(const Point& anotherPoint);

    int32_t BasePointId() const { return IsBasePoint ? _basePointId : -1; }
    void SetBasePointId(int32_t id) { _basePointId = id; }
    bool IsFirstBasePointFromInput() const { return IsBasePoint && _basePointId == 0; }

    std::string ToString() const;
};

}  // namespace Tools::Point
