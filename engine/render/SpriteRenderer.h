#pragma once
// Draws a sprite at its transform, tinted by colour, optionally flipped, and shown everywhere or only
// inside or outside sprite masks. Its world vertices are kept and rebuilt only when the transform, sprite,
// colour or flips change.
#include <memory>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

enum class SpriteMaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };
enum class SpriteDrawMode { Simple };

class SpriteRenderer final : public Renderer {
public:
    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> s);
    Color color() const { return color_; }
    void SetColor(Color c);
    bool flipX() const { return flipX_; }
    void SetFlipX(bool f);
    bool flipY() const { return flipY_; }
    void SetFlipY(bool f);
    SpriteDrawMode drawMode() const { return SpriteDrawMode::Simple; }
    void SetDrawMode(SpriteDrawMode) {}
    SpriteMaskInteraction maskInteraction() const { return maskInteraction_; }
    void SetMaskInteraction(SpriteMaskInteraction m) { maskInteraction_ = m; }
    // The sprite's size in local units.
    Vector2 size() const;

    Bounds bounds() const override;
    void Draw(RenderContext& ctx) override;
    bool hasContent() const override { return sprite_ && sprite_->texture(); }

private:
    void Refresh() const;
    std::shared_ptr<Sprite> sprite_;
    Color color_ = Color::white();
    bool flipX_ = false, flipY_ = false;
    SpriteMaskInteraction maskInteraction_ = SpriteMaskInteraction::None;
    mutable std::vector<BatchVertex> world_;
    mutable Bounds bounds_;
    mutable uint64_t transformVersion_ = 0;
    mutable bool dirty_ = true;
};

}  // namespace engine
