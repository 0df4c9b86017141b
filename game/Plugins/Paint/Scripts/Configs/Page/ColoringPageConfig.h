#pragma once
// The colouring page of one car: outline and region pictures, the paint and background sprites, and the
// offsets the paint step applies. The page size is the size of the region picture.
#include <memory>

#include "Plugins/Paint/Scripts/Configs/Page/AdvancedPageConfig.h"
#include "engine/core/Math.h"

namespace engine {
class Texture2D;
class Sprite;
}  // namespace engine

namespace Configs::Page {

class ColoringPageConfig : public AdvancedPageConfig {
public:
    static constexpr const char* kMenuPath = "Paint/ColoringPageConfig";
    std::shared_ptr<engine::Texture2D> outlineTexture;
    std::shared_ptr<engine::Texture2D> regionTexture;
    std::shared_ptr<engine::Sprite> paintSprite;
    std::shared_ptr<engine::Sprite> backgroundSprite;
    engine::Vector3 foregroundOffset;
    engine::Vector3 cameraOffset;
    // The page size the car's data gives, used until the region picture is there.
    engine::Vector2 declaredSize;

    const std::shared_ptr<engine::Sprite>& PaintSprite() const { return paintSprite; }
    const std::shared_ptr<engine::Texture2D>& OutlineTexture() const override { return outlineTexture; }
    const std::shared_ptr<engine::Texture2D>& RegionTexture() const override { return regionTexture; }
    const std::shared_ptr<engine::Sprite>& BackgroundSprite() const { return backgroundSprite; }
    engine::Vector3 ForegroundOffset() const { return foregroundOffset; }
    engine::Vector3 CameraOffset() const { return cameraOffset; }
    // (width, height) of the region picture.
    engine::Vector2 GetSize() const override;
};

}  // namespace Configs::Page
