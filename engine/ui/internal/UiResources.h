#pragma once
// Inside the interface module: what every graphic of a world falls back to (the default material, a white
// texture, the material that draws masks into the stencil), made on first use and gone with the world.
#include <memory>

#include "engine/core/World.h"

namespace engine {
class Material;
class Texture2D;
}  // namespace engine

namespace engine::ui_detail {

class UiResources final : public WorldService {
public:
    explicit UiResources(World& world);
    ~UiResources() override;
    static UiResources& Current() { return World::Current().Service<UiResources>(); }

    const std::shared_ptr<Material>& defaultMaterial();
    const std::shared_ptr<Texture2D>& whiteTexture();
    const std::shared_ptr<Material>& maskMaterial();

private:
    std::shared_ptr<Material> default_, mask_;
    std::shared_ptr<Texture2D> white_;
};

}  // namespace engine::ui_detail
