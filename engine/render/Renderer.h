#pragma once
// What cameras draw. A camera draws the enabled renderers on the layers of its culling mask, sorted by
// material render queue, sorting layer, order in layer, then distance from the camera (farthest first),
// then creation order. Subclasses put their geometry into the context's batch in Draw.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/QuadBatch.h"

namespace engine {

class Camera;
class Material;
class RenderPipeline;

struct RenderContext {
    Camera& camera;
    QuadBatch& batch;
    Matrix4x4 viewProjection;
    Vector3 cameraPosition;
    Vector3 cameraForward;
    bool targetHasStencil = false;
};

class Renderer : public Behaviour {
public:
    ~Renderer() override;

    int sortingLayerID() const { return sortingLayerID_; }
    void SetSortingLayerID(int id) { sortingLayerID_ = id; }
    std::string sortingLayerName() const;
    // An unknown name logs a warning and keeps the Default layer.
    void SetSortingLayerName(std::string_view name);
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int o) { sortingOrder_ = o; }

    // The material shared with other renderers (Sprites/Default unless set).
    const std::shared_ptr<Material>& sharedMaterial() const { return materials_.front(); }
    void SetSharedMaterial(std::shared_ptr<Material> m);
    // This renderer's own copy of its material, made on first use (changing it changes only this renderer).
    const std::shared_ptr<Material>& material();
    void SetMaterial(std::shared_ptr<Material> m) { SetSharedMaterial(std::move(m)); }
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> ms);

    // World-space box around what it draws.
    virtual Bounds bounds() const = 0;
    // Drawn by some camera in the last rendered frame.
    bool isVisible() const;

    void OnEnable() override;
    void OnDisable() override;

    // Puts the renderer's geometry into the batch (called in sorted order).
    virtual void Draw(RenderContext& ctx) = 0;
    // False when there is nothing to draw (no sprite, no mesh...).
    virtual bool hasContent() const { return true; }
    // Sprite masks draw before everything else, into the stencil buffer only.
    virtual bool isMask() const { return false; }

protected:
    Renderer();

private:
    friend class RenderPipeline;
    int sortingLayerID_ = 0;
    int sortingOrder_ = 0;
    std::vector<std::shared_ptr<Material>> materials_;
    bool ownMaterial_ = false;
    RenderPipeline* pipeline_ = nullptr;
    uint64_t visibleFrame_ = 0;
};

}  // namespace engine
