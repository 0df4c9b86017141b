#pragma once
// The scene's current drawing settings: the brush and colour every new stroke reads, and the render layers
// and depth offset of its swatches. The paint step writes brush and colour when the child picks them.
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Configs {
class Brush;
}

namespace Tools {

class LineConfig final : public engine::Behaviour {
public:
    std::shared_ptr<Configs::Brush> brush;
    engine::Color color{1, 1, 1, 1};
    float spacing = 1;
    float scale = 1;
    float brushOffset = 50;
    int32_t brushLayerId = 9;
    int32_t tmpLayerId = 10;

    const std::shared_ptr<Configs::Brush>& Brush() const { return brush; }
    engine::Color Color() const { return color; }
    float Spacing() const { return spacing; }
    float Scale() const { return scale; }
    int32_t TmpLayerId() const { return tmpLayerId; }
    float BrushOffset() const { return brushOffset; }
    int32_t BrushLayerId() const { return brushLayerId; }
    void SetBrush(std::shared_ptr<Configs::Brush> brushPreset) { brush = std::move(brushPreset); }
    void SetColor(engine::Color newColor) { color = newColor; }
};

}  // namespace Tools
