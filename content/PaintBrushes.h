#pragma once
// The brushes of the paint step and the paintable page they draw on.
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace Configs {
class Brush;
}
namespace Configs::Page {
class PageConfig;
}
namespace Controllers {
class BackLayer;
}
namespace Tools {
class LineConfig;
}
namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace content {

// One brush per tool (and the eraser and the fill, which no tool picks). Each is a filter chain ending in
// the render filter, with a region material, so every stroke stays inside the region where it began.
struct PaintBrushes {
    std::shared_ptr<Configs::Brush> brush;   // soft round, follows curves
    std::shared_ptr<Configs::Brush> marker;  // crisp, straight segments
    std::shared_ptr<Configs::Brush> spray;   // scattered, jittered, see-through dots
    std::shared_ptr<Configs::Brush> starStamp;
    std::shared_ptr<Configs::Brush> heartStamp;
    std::shared_ptr<Configs::Brush> footStamp;
    std::shared_ptr<Configs::Brush> smileStamp;
    std::shared_ptr<Configs::Brush> eraser;  // paints the page's clear colour
    std::shared_ptr<Configs::Brush> fill;    // fills the touched region
};

// Loads the swatch pictures of assets/ui/swatches, registers the swatch shaders in the current world and
// builds the brushes.
PaintBrushes MakePaintBrushes();

// A paintable page at the world origin: the page object (mesh, renderer, collider, BackLayer), its render
// camera (layer 9 only, drawn before the screen's cameras), the line settings and the pointer camera.
struct PaintPage {
    engine::GameObject* root = nullptr;
    Controllers::BackLayer* backLayer = nullptr;
    Tools::LineConfig* lineConfig = nullptr;
    engine::Camera* renderCamera = nullptr;
};
PaintPage MakePaintPage(std::shared_ptr<Configs::Page::PageConfig> page, std::shared_ptr<Configs::Brush> brush,
                        engine::Camera* pointerCamera, engine::Color background = {1, 1, 1, 1});

}  // namespace content
