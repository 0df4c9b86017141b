#pragma once
// The colouring page of one car: outline and region pictures, the paint and background sprites, and the
// offsets the paint step applies. The page size is the size of the region picture.
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Texture2D;
class Sprite;
}  // namespace engine

namespace Configs::Page {

class ColoringPageConfig {
public:
    std::string uniqueName;
    std::shared_ptr<engine::Texture2D> outlineTexture;
    std::shared_ptr<engine::Texture2D> regionTexture;
    std::shared_ptr<engine::Sprite> paintSprite;
    std::shared_ptr<engine::Sprite> backgroundSprite;
    engine::Vector3 foregroundOffset;
    engine::Vector3 cameraOffset;
    // Until the page's pictures are loaded, the page size they will have.
    engine::Vector2 declaredSize;

    const std::shared_ptr<engine::Sprite>& PaintSprite() const { return paintSprite; }
    const std::shared_ptr<engine::Texture2D>& OutlineTexture() const { return outlineTexture; }
    const std::shared_ptr<engine::Texture2D>& RegionTexture() const { return regionTexture; }
    const std::shared_ptr<engine::Sprite>& BackgroundSprite() const { return backgroundSprite; }
    engine::Vector3 ForegroundOffset() const { return foregroundOffset; }
    engine::Vector3 CameraOffset() const { return cameraOffset; }
};

}  // namespace Configs::Page
