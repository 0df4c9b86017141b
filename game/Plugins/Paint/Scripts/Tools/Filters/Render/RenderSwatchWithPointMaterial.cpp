#include "Plugins/Paint/Scripts/Tools/Filters/Render/RenderSwatchWithPointMaterial.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Plugins/Paint/Scripts/Configs/Brush.h"
#include "Plugins/Paint/Scripts/Configs/Page/PageConfig.h"
#include "Plugins/Paint/Scripts/Controllers/BackLayer.h"
#include "Plugins/Paint/Scripts/Controllers/MeshPool.h"
#include "Plugins/Paint/Scripts/Controllers/RenderTextureCamera.h"
#include "Plugins/Paint/Scripts/Tools/BrushContext.h"
#include "Plugins/Paint/Scripts/Tools/LineConfig.h"
#include "engine/core/Transform.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace Tools::Filters::Render {

namespace {

// A run of swatches with the same material and layer goes to the GPU as one mesh: the swatches' quads with
// their corners already turned and placed, in the order they are drawn. The page texture comes out the
// same as with one mesh per swatch, and a fast stroke costs one draw call per pass instead of one per
// swatch. The buffers keep their storage from pass to pass.
struct SwatchRun {
    std::vector<engine::Vector3> vertices;
    std::vector<engine::Color> colors;
    std::vector<engine::Vector2> uv, uv2, uv4;
    std::vector<int> triangles;
    std::shared_ptr<engine::Material> material;
    int layer = 0;

    bool empty() const { return vertices.empty(); }
    void Clear() {
        vertices.clear();
        colors.clear();
        uv.clear();
        uv2.clear();
        uv4.clear();
        triangles.clear();
    }
};

SwatchRun& Run() {
    static SwatchRun run;  // scratch storage only: empty between passes
    return run;
}

constexpr float kCornerX[6] = {-1, -1, 1, 1, 1, -1};
constexpr float kCornerY[6] = {-1, 1, -1, -1, 1, 1};
constexpr engine::Vector2 kQuadUV[6] = {{0, 0}, {0, 1}, {1, 0}, {1, 0}, {1, 1}, {0, 1}};
constexpr int kQuadTriangles[6] = {0, 1, 2, 3, 5, 4};

void Submit(SwatchRun& run, Controllers::MeshPool& pool, engine::Camera* camera) {
    if (run.empty()) return;
    std::shared_ptr<engine::Mesh> mesh = pool.GetBatchMesh();
    mesh->SetVertices(run.vertices);
    mesh->SetColors(run.colors);
    mesh->SetUVs(0, std::span<const engine::Vector2>(run.uv));
    mesh->SetUVs(1, std::span<const engine::Vector2>(run.uv2));
    mesh->SetUVs(3, std::span<const engine::Vector2>(run.uv4));
    mesh->SetTriangles(run.triangles);
    engine::Graphics::DrawMesh(std::move(mesh), engine::Matrix4x4::identity(), run.material, run.layer, camera);
    run.Clear();
}

}  // namespace

bool RenderSwatchWithPointMaterial::FilterBody(BrushContext& context) {
    using Point::PointStatus;
    const engine::Vector2 uv = context.FirstPointUVPosition;
    Controllers::MeshPool* pool = Controllers::MeshPool::Instance();
    Controllers::BackLayer* page = context.GetBackLayer();
    const LineConfig& line = context.GetLineConfig();
    const Configs::Brush& brush = context.Brush();
    const engine::Vector3 pagePos = page->transform()->position();
    const engine::Vector2 pageSize = page->PageConfig()->GetSize();
    const float z = pagePos.z + line.brushOffset;
    engine::Camera* camera = page->RenderTextureCamera() ? page->RenderTextureCamera()->Cumera() : nullptr;
    SwatchRun& run = Run();
    for (PointNode* n = context.Points().Last(); n; n = n->Previous()) {
        Point::Point& p = n->Value();
        if (p.IsBasePoint) continue;
        pool->GetMesh(context, p, uv);
        if (p.Status != PointStatus::Temporary && p.Status != PointStatus::ReadyToApply) continue;
        const int layer = p.Status == PointStatus::Temporary ? line.tmpLayerId : line.brushLayerId;
        if (!run.empty() && (run.material != p.Material || run.layer != layer)) Submit(run, *pool, camera);
        if (run.empty()) {
            run.material = p.Material;
            run.layer = layer;
        }
        // The swatch's quad as its own mesh would have it (size, turn, page UVs), placed at Position + Offset.
        const float w = std::max(p.Size.x * p.Scale, brush.minSize.x) * 0.5f;
        const float h = std::max(p.Size.y * p.Scale, brush.minSize.y) * 0.5f;
        const float a = p.Rotation * 0.017453292f;
        const float s = std::sin(a), c = std::cos(a);
        const engine::Vector2 at = p.Position + p.Offset;
        const int base = static_cast<int>(run.vertices.size());
        for (int i = 0; i < 6; ++i) {
            const float x = kCornerX[i] * w, y = kCornerY[i] * h;
            const float rx = x * c - y * s, ry = x * s + y * c;
            run.vertices.push_back({at.x + rx, at.y + ry, z});
            run.uv2.push_back({(p.Position.x + rx - pagePos.x) / pageSize.x + 0.5f, (p.Position.y + ry - pagePos.y) / pageSize.y + 0.5f});
            run.colors.push_back(p.Color);
            run.uv.push_back(kQuadUV[i]);
            run.uv4.push_back(uv);
            run.triangles.push_back(base + kQuadTriangles[i]);
        }
        if (p.Status == PointStatus::ReadyToApply) p.Status = PointStatus::CopiedToCanvas;
    }
    Submit(run, *pool, camera);
    run.material.reset();
    return true;
}

}  // namespace Tools::Filters::Render
