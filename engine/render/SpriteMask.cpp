/*
 * Draws a sprite's shape into the stencil buffer without touching colour, and reports its world
 * box. Masks start out sharing one material, and a mask takes a private copy once its cutoff is
 * set.
 */
#include "engine/render/SpriteMask.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/internal/RenderInternal.h"

namespace engine {

SpriteMask::SpriteMask() : maskMaterial_(render_detail::MaskMaterial()) {}

void SpriteMask::SetAlphaCutoff(float c) {
    cutoff_ = Mathf::Clamp01(c);
    // Writing _Cutoff into the shared material would change the other masks that use it, so the
    // first call copies it; later calls find a private one and write straight to it.
    if (maskMaterial_ == render_detail::MaskMaterial()) maskMaterial_ = std::make_shared<Material>(*maskMaterial_);
    maskMaterial_->SetFloat("_Cutoff", cutoff_);
}

Bounds SpriteMask::bounds() const {
    if (!sprite_) return {transform()->position(), {}};
    Matrix4x4 m = transform()->localToWorldMatrix();
    Vector3 lo, hi;
    const auto& v = sprite_->vertices();
    for (size_t i = 0; i < v.size(); ++i) {
        Vector3 p = m.MultiplyPoint3x4(Vector3(v[i]));
        // The box starts at the first corner; starting from zero would stretch it to the world
        // origin.
        if (i == 0) {
            lo = hi = p;
        } else {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
    }
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

void SpriteMask::Draw(RenderContext& ctx) {
    if (!sprite_ || !ctx.targetHasStencil) return;
    Matrix4x4 m = transform()->localToWorldMatrix();
    const auto& v = sprite_->vertices();
    const auto& uv = sprite_->uv();
    const auto& tris = sprite_->triangles();
    BatchVertex quad[16];
    size_t n = std::min<size_t>(v.size(), 16);
    for (size_t i = 0; i < n; ++i) quad[i] = {m.MultiplyPoint3x4(Vector3(v[i])), Color32(255, 255, 255, 255), uv[i]};
    DrawState s;
    s.material = maskMaterial_.get();
    s.texture = sprite_->texture().get();
    // Each mask adds to the stencil, so overlapping masks form a union.
    s.stencil = StencilState::Increment();
    s.colorMask = ColorWriteNone;
    ctx.batch.DrawTriangles(s, quad, static_cast<int>(n), tris.data(), static_cast<int>(tris.size()));
}

}  // namespace engine
