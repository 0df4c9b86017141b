#pragma once
// Marks the shape of its sprite (where its alpha is above alphaCutoff) in the stencil buffer of every camera
// that sees it, before anything else is drawn. Sprite renderers set to VisibleInsideMask then show only
// inside the union of all masks the camera sees; VisibleOutsideMask only outside it. The target needs a
// stencil buffer: the screen has one, a render texture needs depth 24.
#include <memory>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteMask final : public Renderer {
public:
    SpriteMask();
    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> s) { sprite_ = std::move(s); }
    float alphaCutoff() const { return cutoff_; }
    void SetAlphaCutoff(float c);

    Bounds bounds() const override;
    void Draw(RenderContext& ctx) override;
    bool hasContent() const override { return sprite_ && sprite_->texture(); }
    bool isMask() const override { return true; }

private:
    std::shared_ptr<Sprite> sprite_;
    std::shared_ptr<Material> maskMaterial_;
    float cutoff_ = 0.2f;
};

}  // namespace engine
