/*
 * Implements filter bodies that fill in fields of points not yet on the canvas, plus one that adds
 * a page-sized swatch. Except for that fill, they use the context's walk over such points with a
 * point-type mask, and a body that completes returns true, so the chain goes on. Order within a
 * chain matters: the binders, the material and the rotation overwrite, while scale jitter and
 * random offset build on the value already there.
 */
#include <stdexcept>
#include <typeinfo>

#include "Plugins/Paint/Scripts/Configs/Page/AdvancedPageConfig.h"
#include "Plugins/Paint/Scripts/Controllers/BackLayer.h"
#include "Plugins/Paint/Scripts/Tools/BrushContext.h"
#include "Plugins/Paint/Scripts/Tools/Filters/FloodFillFilter.h"
#include "Plugins/Paint/Scripts/Tools/Filters/Material/SetMaterial.h"
#include "Plugins/Paint/Scripts/Tools/Filters/PropertyBinders/BindColorToDefaultCanvasColor.h"
#include "Plugins/Paint/Scripts/Tools/Filters/PropertyBinders/BindColorToLineConfig.h"
#include "Plugins/Paint/Scripts/Tools/Filters/PropertyBinders/BindScaleToLineConfig.h"
#include "Plugins/Paint/Scripts/Tools/Filters/Randomizers/JitterScale.h"
#include "Plugins/Paint/Scripts/Tools/Filters/Randomizers/MoveToRandomOffset.h"
#include "Plugins/Paint/Scripts/Tools/Filters/Randomizers/RandomRotation.h"
#include "Plugins/Paint/Scripts/Tools/LineConfig.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace Tools::Filters {

namespace PropertyBinders {
bool BindColorToDefaultCanvasColor::FilterBody(BrushContext& context) {
    engine::Color c = context.GetBackLayer()->DefaultBgColor();
    context.ForEachUnCopiedToCanvasPointFast(PointType, [c](Point::Point& p) { p.Color = c; });
    return true;
}
bool BindColorToLineConfig::FilterBody(BrushContext& context) {
    engine::Color c = context.GetLineConfig().color;
    context.ForEachUnCopiedToCanvasPointFast(pointType, [c](Point::Point& p) { p.Color = c; });
    return true;
}
bool BindScaleToLineConfig::FilterBody(BrushContext& context) {
    float s = context.GetLineConfig().scale;
    context.ForEachUnCopiedToCanvasPointFast(pointType, [s](Point::Point& p) { p.Scale = s; });
    return true;
}
}  // namespace PropertyBinders

namespace Randomizers {
// The factor is drawn anew for each point and multiplies the current scale, so a scale binder has
// to come earlier in the chain: with the default range a scale of 20 ends between 2 and 20.
bool JitterScale::FilterBody(BrushContext& context) {
    context.ForEachUnCopiedToCanvasPointFast(pointType,
                                             [this](Point::Point& p) { p.Scale *= engine::Random::Range(scaleMin, scaleMax); });
    return true;
}
bool MoveToRandomOffset::FilterBody(BrushContext& context) {
    // With radius 50 and a line scale of 2 the reach is 100, or 50 when the flag is off. The shift
    // goes into Offset, so Position is left as it was.
    float r = radius * (multiplyToBrushSize ? context.GetLineConfig().scale : 1.0f);
    context.ForEachUnCopiedToCanvasPointFast(pointType,
                                             [r](Point::Point& p) { p.Offset = p.Offset + engine::Random::insideUnitCircle() * r; });
    return true;
}
bool RandomRotation::FilterBody(BrushContext& context) {
    context.ForEachUnCopiedToCanvasPointFast(pointType,
                                             [this](Point::Point& p) { p.Rotation = engine::Random::Range(minAngle, maxAngle); });
    return true;
}
}  // namespace Randomizers

namespace Material {
// Looked up once, by name, when the class is first used.
int SetMaterial::OriginX() {
    static const int id = engine::Shader::PropertyToID("_OriginX");
    return id;
}
int SetMaterial::OriginY() {
    static const int id = engine::Shader::PropertyToID("_OriginY");
    return id;
}
int SetMaterial::RegionTex() {
    static const int id = engine::Shader::PropertyToID("_RegionTex");
    return id;
}

bool SetMaterial::FilterBody(BrushContext& context) {
    // Copied once and kept for later strokes, so the values set below reach the copy and not the
    // shared asset. With neither material set, the points get a null one.
    if (context.IsFirstPointInLine && !_material && material) _material = std::make_shared<engine::Material>(*material);
    if (_material && _material->HasProperty(RegionTex()) && context.IsFirstPointInLine) {
        // Only a material with the region property needs an advanced page config; for such a
        // material another config type ends the pass with an exception.
        auto* advanced = dynamic_cast<Configs::Page::AdvancedPageConfig*>(context.GetBackLayer()->PageConfig().get());
        if (!advanced) throw std::bad_cast();
        _material->SetTexture(RegionTex(), advanced->RegionTexture());
        _material->SetFloat(OriginX(), context.FirstPointUVPosition.x);
        _material->SetFloat(OriginY(), context.FirstPointUVPosition.y);
    }
    const std::shared_ptr<engine::Material>& m = _material;
    // Comparing first avoids a needless reference count change when the point already holds the
    // copy.
    context.ForEachUnCopiedToCanvasPointFast(pointType, [&m](Point::Point& p) {
        if (p.Material != m) p.Material = m;
    });
    return true;
}
}  // namespace Material

bool FloodFillFilter::FilterBody(BrushContext& context) {
    while (!context.BasePoints().Empty()) context.RemoveLastBaseNodePointAndReturnToPull();
    PointNode* n = BrushContext::GetPointNode();
    Point::Point& p = n->Value();
    engine::Vector3 page = context.GetBackLayer()->transform()->position();
    p.Position = {page.x, page.y};
    p.Status = Point::PointStatus::ReadyToApply;
    p.Size = context.GetBackLayer()->PageConfig()->GetSize();
    // The swatch renderer multiplies Size by Scale, so 1 keeps the page's own size whatever the
    // line scale is.
    p.Scale = 1;
    p.Color = context.GetLineConfig().color;
    context.Points().AddLast(n);
    return true;
}

}  // namespace Tools::Filters
