/*
 * Builds the quad of a sprite once, from its pixel rectangle, pivot and scale, so that renderers
 * and masks can read finished vertices, UVs, triangles and bounds.
 */
#include "engine/render/Sprite.h"

#include <algorithm>

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot, float ppu,
                                       Vector4 border) {
    auto s = std::shared_ptr<Sprite>(new Sprite());
    s->texture_ = std::move(texture);
    s->rect_ = rect;
    s->pivot_ = pivot;
    // The scale divides below, so zero, a negative number or NaN falls back to 100.
    s->ppu_ = ppu > 0 ? ppu : 100.0f;
    s->border_ = border;
    if (s->texture_) s->SetName(s->texture_->name());
    // A 200×100 pixel rect with a centre pivot at 100 pixels per unit runs from (-1, -0.5) to (1,
    // 0.5).
    float x0 = -pivot.x * rect.width / s->ppu_, y0 = -pivot.y * rect.height / s->ppu_;
    float x1 = x0 + rect.width / s->ppu_, y1 = y0 + rect.height / s->ppu_;
    s->vertices_ = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
    // A missing or empty texture counts as one pixel wide, which keeps the UV division finite.
    float tw = s->texture_ ? static_cast<float>(std::max(1, s->texture_->width())) : 1.0f;
    float th = s->texture_ ? static_cast<float>(std::max(1, s->texture_->height())) : 1.0f;
    float u0 = rect.x / tw, v0 = rect.y / th, u1 = rect.xMax() / tw, v1 = rect.yMax() / th;
    s->uv_ = {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}};
    s->triangles_ = {0, 1, 2, 2, 3, 0};
    s->bounds_.center = {(x0 + x1) * 0.5f, (y0 + y1) * 0.5f, 0};
    s->bounds_.extents = {(x1 - x0) * 0.5f, (y1 - y0) * 0.5f, 0};
    return s;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, float ppu) {
    Rect r{0, 0, texture ? static_cast<float>(texture->width()) : 0.0f, texture ? static_cast<float>(texture->height()) : 0.0f};
    return Create(std::move(texture), r, {0.5f, 0.5f}, ppu);
}

}  // namespace engine
