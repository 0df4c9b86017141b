#include "Plugins/Paint/Scripts/Tools/Filters/Render/RenderSwatchWithPointMaterial.h"

#include "Plugins/Paint/Scripts/Controllers/BackLayer.h"
#include "Plugins/Paint/Scripts/Controllers/MeshPool.h"
#include "Plugins/Paint/Scripts/Controllers/RenderTextureCamera.h"
#include "Plugins/Paint/Scripts/Tools/BrushContext.h"
#include "Plugins/Paint/Scripts/Tools/LineConfig.h"
#include "engine/core/Transform.h"
#include "engine/render/Graphics.h"
#include "engine/render/Mesh.h"

namespace Tools::Filters::Render {

bool RenderSwatchWithPointMaterial::FilterBody(BrushContext& context) {
    using Point::PointStatus;
    const engine::Vector2 uv = context.FirstPointUVPosition;
    Controllers::MeshPool* pool = Controllers::MeshPool::Instance();
    Controllers::BackLayer* page = context.GetBackLayer();
    const LineConfig& line = context.GetLineConfig();
    const float z = page->transform()->position().z + line.brushOffset;
    engine::Camera* camera = page->RenderTextureCamera() ? page->RenderTextureCamera()->Cumera() : nullptr;
    for (PointNode* n = context.Points().Last(); n; n = n->Previous()) {
        Point::Point& p = n->Value();
        if (p.IsBasePoint) continue;
        std::shared_ptr<engine::Mesh> mesh = pool->GetMesh(context, p, uv);
        if (p.Status != PointStatus::Temporary && p.Status != PointStatus::ReadyToApply) continue;
        const engine::Vector2 at = p.Position + p.Offset;
        const int layer = p.Status == PointStatus::Temporary ? line.tmpLayerId : line.brushLayerId;
        engine::Graphics::DrawMesh(std::move(mesh), {at.x, at.y, z}, engine::Quaternion::Euler(0, 0, p.Rotation),
                                   p.Material, layer, camera);
        if (p.Status == PointStatus::ReadyToApply) p.Status = PointStatus::CopiedToCanvas;
    }
    return true;
}

}  // namespace Tools::Filters::Render
