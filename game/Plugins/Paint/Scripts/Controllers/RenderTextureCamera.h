#pragma once
// The camera that renders swatches into the page texture. It never clears, except once by colour after a
// page clear; one world unit it sees is one pixel of the page texture.
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Camera;
class RenderTexture;
class Texture;
}  // namespace engine

namespace Controllers {

class RenderTextureCamera final : public engine::Behaviour {
public:
    engine::Camera* cumera = nullptr;

    engine::Camera* Cumera() const { return cumera; }
    const std::shared_ptr<engine::RenderTexture>& TargetTexture() const;
    void SetTargetTexture(std::shared_ptr<engine::RenderTexture> t);

    // Orthographic, no clearing, the colour as background.
    void Init(const engine::Color& backgroundColor);
    void SetUpTargetTexture(std::shared_ptr<engine::RenderTexture> renderTexture);
    // The next render clears the page to the background colour, once.
    void ClearRenderTextureWith(engine::Color color);
    // Copies the picture into the page texture now.
    void ClearRenderTextureWith(engine::Texture& imageTexture);

private:
    void UpdateCameraSize();
    void ClearThisRenderTexture(const std::function<void()>& clearAction);
};

}  // namespace Controllers
