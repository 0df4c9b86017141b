#pragma once
// The frame's render pass, kept per world. In the Render phase: cameras render in depth order (then the
// order they were switched on) into their targets, each drawing its sprite masks into the stencil, then its
// sorted renderers, then the meshes submitted for it this frame; then the overlays (the interface's
// canvases) draw on the screen in overlay order, after everything else.
//
// Overlays: implement OverlayRenderer and add it with AddOverlay. DrawOverlay gets the batch with a pixel
// projection (origin bottom-left, y up, UI/Default as the default material); it may set its own projection
// (a camera's, for canvases placed in the world). Depth and stencil are as the cameras left them: an overlay
// that tests or writes either (stencil masks) calls UseDepthStencil first, which clears both once per pass.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/QuadBatch.h"

namespace engine {

class Camera;
class Renderer;
class Light2D;
class Material;
class Mesh;

struct OverlayContext {
    QuadBatch& batch;
    int width = 0, height = 0;  // the screen in pixels
    Matrix4x4 pixelProjection;  // pixels to clip space
    // Clears the screen's depth and stencil (to 0) the first time an overlay of this pass asks.
    void UseDepthStencil();
    bool depthStencilCleared = false;
};

class OverlayRenderer {
public:
    virtual ~OverlayRenderer() = default;
    // Lower draws first; equal ones in the order they were added.
    virtual int overlayOrder() const { return 0; }
    virtual void DrawOverlay(OverlayContext& ctx) = 0;
};

class RenderPipeline final : public WorldService {
public:
    explicit RenderPipeline(World& world);
    ~RenderPipeline() override;

    static RenderPipeline& Of(World& w) { return w.Service<RenderPipeline>(); }
    // The current world's (made on first use); null when there is no world.
    static RenderPipeline* Current();

    // The Render phase: every camera, then the overlays.
    void RenderFrame();
    // One camera now.
    void RenderCamera(Camera& camera);

    void AddOverlay(OverlayRenderer* overlay);
    void RemoveOverlay(OverlayRenderer* overlay);

    QuadBatch& batch() { return batch_; }
    // Counters of the last rendered frame.
    const RenderStats& stats() const { return stats_; }
    // Counts rendered frames; renderers drawn in the last one are visible.
    uint64_t frameSerial() const { return frame_; }

    // Used by the components.
    void Add(Camera* c);
    void Remove(Camera* c);
    void Add(Renderer* r);
    void Remove(Renderer* r);
    void Add(Light2D* l);
    void Remove(Light2D* l);
    const std::vector<Camera*>& cameras() const { return cameras_; }
    void QueueMesh(std::shared_ptr<Mesh> mesh, const Matrix4x4& matrix, std::shared_ptr<Material> material, int layer,
                   Camera* camera);

private:
    struct SortItem {
        int queue, layer, order;
        float distance;
        int id;
        Renderer* renderer;
    };
    struct MeshCommand {
        std::shared_ptr<Mesh> mesh;
        Matrix4x4 matrix;
        std::shared_ptr<Material> material;
        int layer;
        Camera* camera;
    };
    void DrawOverlays();
    void GatherLights(Camera& camera);

    World& world_;
    World::HookId hook_ = 0;
    QuadBatch batch_;
    std::vector<Camera*> cameras_, sortedCameras_;
    std::vector<Renderer*> renderers_, masks_;
    std::vector<Light2D*> lights_;
    std::vector<SortItem> items_;
    std::vector<MeshCommand> meshes_;
    std::vector<std::pair<OverlayRenderer*, uint64_t>> overlays_;
    uint64_t overlaySeq_ = 0, cameraSeq_ = 0;
    uint64_t frame_ = 0;
    RenderStats stats_, current_;
    bool inFrame_ = false;
    bool warnedStencil_ = false;
};

}  // namespace engine
