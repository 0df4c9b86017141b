#pragma once
// The page the child paints on: takes the pointer on its collider, turns screen positions into canvas
// pixels for its Drawer, and owns the page texture that its render camera draws swatches into.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/input/EventSystem.h"

namespace engine {
class BoxCollider2D;
class MeshFilter;
class MeshRenderer;
class RenderTexture;
class Sprite;
class Texture2D;
}  // namespace engine
namespace Configs::Page {
class PageConfig;
}
namespace Tools {
class LineConfig;
}
namespace Plugins::Paint::Scripts::Camera {
class WorldCameraWithRaycast;
}

namespace Controllers {

class Drawer;
class RenderTextureCamera;

class BackLayer final : public engine::Behaviour,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler,
                        public engine::IDragHandler,
                        public engine::IEndDragHandler {
public:
    BackLayer();
    ~BackLayer() override;

    engine::MeshFilter* meshFilter = nullptr;
    engine::MeshRenderer* meshRenderer = nullptr;
    engine::BoxCollider2D* collider = nullptr;
    Plugins::Paint::Scripts::Camera::WorldCameraWithRaycast* cameraWithRaycast = nullptr;
    ::Controllers::RenderTextureCamera* renderTextureCamera = nullptr;
    std::shared_ptr<Configs::Page::PageConfig> pageConfig;
    engine::Color defaultBgColor{0, 0, 0, 1};
    int32_t inputThresholdMargin = 300;
    Tools::LineConfig* lineConfig = nullptr;
    std::shared_ptr<engine::Sprite> sprite;
    // Run at the start of every pointer down / pointer up.
    std::function<void()> StartSound;
    std::function<void()> StopSound;
    int32_t texturePixelPerUnit = 100;

    void SetSprite(std::shared_ptr<engine::Sprite> s) { sprite = std::move(s); }
    Plugins::Paint::Scripts::Camera::WorldCameraWithRaycast* CameraWithRaycast() const { return cameraWithRaycast; }
    void SetCameraWithRaycast(Plugins::Paint::Scripts::Camera::WorldCameraWithRaycast* c) { cameraWithRaycast = c; }
    engine::Color DefaultBgColor() const { return defaultBgColor; }
    ::Controllers::RenderTextureCamera* RenderTextureCamera() const { return renderTextureCamera; }
    const std::shared_ptr<Configs::Page::PageConfig>& PageConfig() const { return pageConfig; }
    engine::Bounds InputBounds() const { return inputBounds_; }
    const std::shared_ptr<engine::RenderTexture>& PageTexture() const { return _renderTexture; }
    Drawer& GetDrawer() { return *_drawer; }

    void Awake() override;
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;

    void SetPageConfig(std::shared_ptr<Configs::Page::PageConfig> newPageConfig);
    // A new texture with the page texture's pixels; the active render target stays as it was.
    std::shared_ptr<engine::Texture2D> GetPaintedTexture();
    void Clear();
    // Reads the page into its start picture and writes it to the page's file under "PaintSaves" now
    // (the editor's "Save" waits for the frame's end first).
    bool DoSave();

    // A pointer's screen position as a canvas position.
    engine::Vector2 ToCanvas(engine::Vector2 screenPosition) const;

private:
    void UpdateInputBounds();
    void SetUpMesh();
    void SetupMaterialWithRenderTexture();
    void UpdateSize();
    void SetColliderSize();

    std::unique_ptr<Drawer> _drawer;
    engine::Vector2 _pageSize;
    std::shared_ptr<engine::RenderTexture> _renderTexture;
    engine::Bounds inputBounds_;
};

}  // namespace Controllers
