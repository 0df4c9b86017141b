/*
 * Turns a sprite into world-space vertices, caches them and hands them to the batch. The setters
 * raise dirty_, and bounds and Draw both call Refresh first, which rebuilds the vertices and the
 * box together when something changed. The mask choice is read at draw time, so changing it needs
 * no rebuild.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/render/Material.h"

namespace engine {

void SpriteRenderer::SetSprite(std::shared_ptr<Sprite> s) {
    if (s == sprite_) return;
    sprite_ = std::move(s);
    dirty_ = true;
}

void SpriteRenderer::SetColor(Color c) {
    if (c == color_) return;
    color_ = c;
    dirty_ = true;
}

void SpriteRenderer::SetFlipX(bool f) {
    if (f == flipX_) return;
    flipX_ = f;
    dirty_ = true;
}

void SpriteRenderer::SetFlipY(bool f) {
    if (f == flipY_) return;
    flipY_ = f;
    dirty_ = true;
}

Vector2 SpriteRenderer::size() const {
    if (!sprite_) return {};
    return {sprite_->rect().width / sprite_->pixelsPerUnit(), sprite_->rect().height / sprite_->pixelsPerUnit()};
}

void SpriteRenderer::Refresh() const {
    uint64_t v = transform()->version();
    // The transform carries a version number, so a move is noticed by comparing it with the one
    // last built from, without the transform having to notify the renderer.
    if (!dirty_ && v == transformVersion_) return;
    transformVersion_ = v;
    dirty_ = false;
    if (!sprite_) {
        world_.clear();
        bounds_ = {transform()->position(), {}};
        return;
    }
    const auto& verts = sprite_->vertices();
    const auto& uvs = sprite_->uv();
    Matrix4x4 m = transform()->localToWorldMatrix();
    Color32 c(color_);
    world_.resize(verts.size());
    // Negating the local position mirrors the sprite around its pivot, not its centre: a quad from
    // x = -0.25 to 0.75 comes to span -0.75 to 0.25. The UVs stay with their corners.
    float fx = flipX_ ? -1.0f : 1.0f, fy = flipY_ ? -1.0f : 1.0f;
    Vector3 lo, hi;
    for (size_t i = 0; i < verts.size(); ++i) {
        Vector3 p = m.MultiplyPoint3x4({verts[i].x * fx, verts[i].y * fy, 0});
        world_[i] = {p, c, uvs[i]};
        if (i == 0) {
            lo = hi = p;
        } else {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
    }
    bounds_ = {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

Bounds SpriteRenderer::bounds() const {
    Refresh();
    return bounds_;
}

void SpriteRenderer::Draw(RenderContext& ctx) {
    Refresh();
    // Refresh empties world_ when there is no sprite, so this test also guards the uses of sprite_
    // below.
    if (world_.empty()) return;
    DrawState s;
    s.material = sharedMaterial().get();
    s.texture = sprite_->texture().get();
    // Without a stencil buffer there is nothing to test against, and the sprite is drawn as if it
    // had no mask interaction.
    if (ctx.targetHasStencil) {
        if (maskInteraction_ == SpriteMaskInteraction::VisibleInsideMask) s.stencil = StencilState::Inside();
        if (maskInteraction_ == SpriteMaskInteraction::VisibleOutsideMask) s.stencil = StencilState::Outside();
    }
    const auto& tris = sprite_->triangles();
    ctx.batch.DrawTriangles(s, world_.data(), static_cast<int>(world_.size()), tris.data(), static_cast<int>(tris.size()));
}

}  // namespace engine
