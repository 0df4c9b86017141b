/*
 * Puts together the paint tools and the page they work on. MakePaintBrushes describes each tool as
 * a chain of filters: stroke tools clean up the input points, space swatches along the path, give
 * them colour and material and then render them, while the fill has a shorter chain of its own.
 * MakePaintPage builds the objects of one page, with its line settings, render camera, pointer
 * camera and back layer, and wires them together before any of them wakes. The brush given to a
 * page is the one its LineConfig starts with.
 */
#include "content/PaintBrushes.h"

#include "Plugins/Paint/Scripts/Camera/WorldCameraWithRaycast.h"
#include "Plugins/Paint/Scripts/Configs/Brush.h"
#include "Plugins/Paint/Scripts/Configs/Page/PageConfig.h"
#include "Plugins/Paint/Scripts/Controllers/BackLayer.h"
#include "Plugins/Paint/Scripts/Controllers/RenderTextureCamera.h"
#include "Plugins/Paint/Scripts/Tools/Filters/ChangePoint/RemoveDuplicateLastInputPositions.h"
#include "Plugins/Paint/Scripts/Tools/Filters/ChangePoint/SetFixedAlpha.h"
#include "Plugins/Paint/Scripts/Tools/Filters/ChangePoint/SetLastPointReadyToApply.h"
#include "Plugins/Paint/Scripts/Tools/Filters/FloodFillFilter.h"
#include "Plugins/Paint/Scripts/Tools/Filters/Interpolators/LinearInterpolator.h"
#include "Plugins/Paint/Scripts/Tools/Filters/Interpolators/SplineInterpolator.h"
#include "Plugins/Paint/Scripts/Tools/Filters/Material/SetMaterial.h"
#include "Plugins/Paint/Scripts/Tools/Filters/PropertyBinders/BindColorToDefaultCanvasColor.h"
#include "Plugins/Paint/Scripts/Tools/Filters/PropertyBinders/BindColorToLineConfig.h"
#include "Plugins/Paint/Scripts/Tools/Filters/Randomizers/JitterScale.h"
#include "Plugins/Paint/Scripts/Tools/Filters/Randomizers/RandomRotation.h"
#include "Plugins/Paint/Scripts/Tools/Filters/Render/RenderSwatchWithPointMaterial.h"
#include "Plugins/Paint/Scripts/Tools/LineConfig.h"
#include "Plugins/Paint/Shaders/SwatchShaders.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/storage/AssetRoot.h"

namespace content {

using namespace Tools::Filters;
using Tools::Point::PointType;

namespace {
// The filters hold their point type as an integer, so the enum value is cast once here for the
// filters that work on the swatches between input points.
constexpr int32_t kSwatches = static_cast<int32_t>(PointType::InterpolatedPoint);

// Links the filters into a chain in the given order and keeps them all as the brush's graph.
std::shared_ptr<Configs::Brush> Chain(std::string name, engine::Vector2 size,
                                      std::vector<std::shared_ptr<FilterWithNextNode>> filters) {
    // Three filters a, b, c become a to b and b to c, with a as the start; the last one's
    // nextFilter isn't touched. The list must not be empty, because front() is read. A filter
    // object can belong to one chain only, since linking it again would overwrite its successor.
    auto b = std::make_shared<Configs::Brush>();
    b->name = std::move(name);
    b->baseSize = size;
    for (size_t i = 0; i + 1 < filters.size(); ++i) filters[i]->nextFilter = filters[i + 1];
    for (auto& f : filters) b->filters.push_back(f);
    b->startFilter = filters.front();
    return b;
}

// Makes a new material on each call, so two brushes with the same swatch picture, such as the
// brush and the eraser, can be changed independently. If the picture doesn't load, the material
// has no main texture.
std::shared_ptr<FilterWithNextNode> RegionMaterial(const std::string& swatch) {
    auto tex = engine::Texture2D::LoadFromFile(engine::AssetRoot::Path("ui/swatches/" + swatch));
    auto material = std::make_shared<engine::Material>(engine::Shader::Find(Paint::Shaders::kRegionSwatchShader));
    if (tex) {
        // Clamping stops samples at the border from wrapping round, which would show the opposite
        // edge of the picture as a thin line.
        tex->SetWrapMode(engine::TextureWrapMode::Clamp);
        material->SetMainTexture(tex);
    }
    auto f = std::make_shared<Material::SetMaterial>();
    f->pointType = kSwatches;
    f->material = material;
    return f;
}

// Erasing is painting with the canvas's default colour. This filter spells its field PointType,
// with a capital, so the Swatches helper below can't be used for it.
std::shared_ptr<PropertyBinders::BindColorToDefaultCanvasColor> EraseColour() {
    auto f = std::make_shared<PropertyBinders::BindColorToDefaultCanvasColor>();
    f->PointType = kSwatches;
    return f;
}

// Works for any filter with a pointType field and returns the same object under its own type, so a
// caller can still set fields such as alpha or scaleMin.
template <class T>
std::shared_ptr<T> Swatches(std::shared_ptr<T> f) {
    f->pointType = kSwatches;
    return f;
}

// The spacing is the distance between swatches along the straight segments joining the input
// points.
std::shared_ptr<Interpolators::LinearInterpolator> Linear(float spacing) {
    auto f = std::make_shared<Interpolators::LinearInterpolator>();
    f->spacingProp.value = spacing;
    return f;
}
// As Linear, but the swatches follow a curve through the points, which keeps fast strokes from
// looking angular.
std::shared_ptr<Interpolators::SplineInterpolator> Spline(float spacing) {
    auto f = std::make_shared<Interpolators::SplineInterpolator>();
    f->spacingProp.value = spacing;
    return f;
}

// Separate prints rather than a line: swatches 84 wide are set 96 apart, which leaves 12 between
// them before each is turned at random. The tint comes from the line's colour, so a stamp differs
// from the others only in name and picture.
std::shared_ptr<Configs::Brush> Stamp(const std::string& name, const std::string& swatch) {
    auto turn = Swatches(std::make_shared<Randomizers::RandomRotation>());
    return Chain(name, {84, 84},
                 {std::make_shared<ChangePoint::RemoveDuplicateLastInputPositions>(),
                  std::make_shared<ChangePoint::SetLastPointReadyToApply>(), Linear(96),
                  Swatches(std::make_shared<PropertyBinders::BindColorToLineConfig>()), turn, RegionMaterial(swatch),
                  std::make_shared<Render::RenderSwatchWithPointMaterial>()});
}
}  // namespace

PaintBrushes MakePaintBrushes() {
    // Has to come first: the materials made below look their shader up by name.
    Paint::Shaders::RegisterSwatchShaders();
    PaintBrushes b;
    // Soft round brush: dabs 5 px apart along the curve through the finger's points (a 64 px dab overlaps
    // its neighbours twelve times, so the line reads as one soft stroke).
    b.brush = Chain("Brush", {64, 64},
                    {std::make_shared<ChangePoint::RemoveDuplicateLastInputPositions>(), Spline(5),
                     Swatches(std::make_shared<PropertyBinders::BindColorToLineConfig>()), RegionMaterial("swatch_brush.png"),
                     std::make_shared<Render::RenderSwatchWithPointMaterial>()});
    // Crisp marker: small hard dabs 2 px apart on straight segments.
    b.marker = Chain("Marker", {26, 26},
                     {std::make_shared<ChangePoint::RemoveDuplicateLastInputPositions>(),
                      std::make_shared<ChangePoint::SetLastPointReadyToApply>(), Linear(2),
                      Swatches(std::make_shared<PropertyBinders::BindColorToLineConfig>()),
                      RegionMaterial("swatch_marker.png"), std::make_shared<Render::RenderSwatchWithPointMaterial>()});
    // Spray: the swatch picture is a cloud of dots; each swatch turns at random and takes its own size, and
    // is see-through, so overlapping clouds build up like paint from a can. The swatches stay on the path
    // (no random offset): the region test looks where a swatch's corners are without its offset, so an
    // offset swatch could spill over a region's edge.
    auto alpha = Swatches(std::make_shared<ChangePoint::SetFixedAlpha>());
    // At this opacity layers add up gradually: with ordinary alpha blending two of them cover 0.91
    // and three about 0.97.
    alpha->alpha = 0.7f;
    auto jitter = Swatches(std::make_shared<Randomizers::JitterScale>());
    // Scales the 96 px swatch to between 48 and 96 px. Even the smallest is far wider than the
    // spacing of 10, so the spray has no gaps along the path.
    jitter->scaleMin = 0.5f;
    jitter->scaleMax = 1.0f;
    b.spray = Chain("Spray", {96, 96},
                    {std::make_shared<ChangePoint::RemoveDuplicateLastInputPositions>(),
                     std::make_shared<ChangePoint::SetLastPointReadyToApply>(), Linear(10),
                     Swatches(std::make_shared<PropertyBinders::BindColorToLineConfig>()), alpha, jitter,
                     Swatches(std::make_shared<Randomizers::RandomRotation>()), RegionMaterial("swatch_spray.png"),
                     std::make_shared<Render::RenderSwatchWithPointMaterial>()});
    b.starStamp = Stamp("StarStamp", "swatch_star.png");
    b.heartStamp = Stamp("HeartStamp", "swatch_heart.png");
    // The brush's own name is "TrailStamp", unlike the field's; code that looks brushes up by name
    // has to use that one.
    b.footStamp = Stamp("TrailStamp", "swatch_paw.png");
    b.smileStamp = Stamp("SmileStamp", "swatch_smile.png");
    // The soft brush's chain with the colour filter exchanged. At 72 against 64 it reaches 4 px
    // further on each side, so going over a brush stroke along the same path also takes its soft
    // rim.
    b.eraser = Chain("Eraser", {72, 72},
                     {std::make_shared<ChangePoint::RemoveDuplicateLastInputPositions>(), Spline(5),
                      EraseColour(),
                      RegionMaterial("swatch_brush.png"), std::make_shared<Render::RenderSwatchWithPointMaterial>()});
    // Fill: one page-sized swatch of plain colour; the region test keeps it to the touched region.
    auto fillMaterial = std::make_shared<Material::SetMaterial>();
    // No main texture is set, unlike in RegionMaterial, so there is no swatch shape. This chain
    // has no interpolator, and the material filter keeps its default point type.
    fillMaterial->material = std::make_shared<engine::Material>(engine::Shader::Find(Paint::Shaders::kRegionSwatchShader));
    b.fill = Chain("Fill", {100, 100},
                   {std::make_shared<FloodFillFilter>(), fillMaterial, std::make_shared<Render::RenderSwatchWithPointMaterial>()});
    return b;
}

// The returned pointers refer to objects in the tree under root, so they are valid only as long as
// that tree exists. pointerCamera is the caller's camera for reading touches; the camera that
// renders the page is created here.
PaintPage MakePaintPage(std::shared_ptr<Configs::Page::PageConfig> page, std::shared_ptr<Configs::Brush> brush,
                        engine::Camera* pointerCamera, engine::Color background) {
    engine::World& world = engine::World::Current();
    PaintPage out;
    world.SuspendLifecycle();  // the page wakes once its editor data is in place
    out.root = engine::GameObject::Create("PaintPage");
    auto* lineGo = out.root->AddChild("LineConfig");
    out.lineConfig = lineGo->AddComponent<Tools::LineConfig>();
    out.lineConfig->brush = std::move(brush);

    auto* camGo = out.root->AddChild("PageRenderCamera");
    camGo->transform()->SetPosition({0, 0, 0});
    out.renderCamera = camGo->AddComponent<engine::Camera>();
    // Bit n of the mask stands for layer n, so a brush layer of 8 would give 256 and the camera
    // draws that layer alone. The mask is worked out once, so a later change of brushLayerId needs
    // a new mask.
    out.renderCamera->SetCullingMask(1 << out.lineConfig->brushLayerId);
    // Cameras with a lower depth render first, so the page is drawn before the cameras of higher
    // depth that may show it.
    out.renderCamera->SetDepth(-100);
    out.renderCamera->SetNearClipPlane(0.1f);
    out.renderCamera->SetFarClipPlane(200);
    auto* rtc = camGo->AddComponent<Controllers::RenderTextureCamera>();
    rtc->cumera = out.renderCamera;

    auto* pointer = out.root->AddChild("PointerCamera")->AddComponent<Plugins::Paint::Scripts::Camera::WorldCameraWithRaycast>();
    pointer->cumera = pointerCamera;

    auto* pageGo = out.root->AddChild("Page");
    auto* filter = pageGo->AddComponent<engine::MeshFilter>();
    auto* renderer = pageGo->AddComponent<engine::MeshRenderer>();
    auto* collider = pageGo->AddComponent<engine::BoxCollider2D>();
    // The back layer ties the page together: it gets the mesh parts and collider of its own
    // object, both camera helpers, the page's config and the line settings. All of these are
    // created before it is wired.
    out.backLayer = pageGo->AddComponent<Controllers::BackLayer>();
    out.backLayer->meshFilter = filter;
    out.backLayer->meshRenderer = renderer;
    out.backLayer->collider = collider;
    out.backLayer->cameraWithRaycast = pointer;
    out.backLayer->renderTextureCamera = rtc;
    out.backLayer->pageConfig = std::move(page);
    out.backLayer->defaultBgColor = background;
    out.backLayer->lineConfig = out.lineConfig;
    // Balances the suspend above. An early return between the two would leave the whole world's
    // lifecycle suspended, not just this page's.
    world.ResumeLifecycle();
    return out;
}

}  // namespace content
