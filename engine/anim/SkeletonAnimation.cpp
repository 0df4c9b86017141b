/*
 * Puts a played skeleton into the world as a renderer. Time goes to the player, scaled; vertices
 * and bounds are brought to world space only when asked for, and both Draw and bounds share that
 * cached result. It is rebuilt when the transform, the pose or the colour has changed.
 */
#include "engine/anim/SkeletonAnimation.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {
constexpr float kUnitsPerPixel = 0.01f;  // 100 skeleton pixels = 1 world unit
}

void SkeletonAnimation::SetSkeletonDataAsset(SkeletonDataAsset asset) {
    player_.Reset(std::move(asset));
    // A new skeleton's pose version may equal the old one's, which would leave the old vertices in
    // place; this value matches neither, so the next refresh rebuilds.
    worldPose_ = ~uint64_t{0};
    if (!player_.valid()) return;
    if (!initialSkin_.empty()) player_.skeleton()->SetSkin(initialSkin_);
    if (!startingAnimation_.empty()) player_.state()->SetAnimation(0, startingAnimation_, startingLoop_);
    player_.Advance(0);
}

void SkeletonAnimation::Advance(float dt) { player_.Advance(dt * timeScale_); }

void SkeletonAnimation::Update() { Advance(Time::deltaTime()); }

void SkeletonAnimation::RefreshWorld() {
    const SkeletonMesh& mesh = player_.Mesh(color_);
    uint64_t tv = transform()->version();
    uint64_t pose = player_.skeleton() ? player_.skeleton()->poseVersion() : 0;
    if (tv == worldTransformVersion_ && pose == worldPose_ && worldColor_ == color_) return;
    worldTransformVersion_ = tv;
    worldPose_ = pose;
    worldColor_ = color_;
    const Matrix4x4 m = transform()->localToWorldMatrix();
    const auto& verts = mesh.vertices();
    world_.resize(verts.size());
    // With no vertices the bounds are a point at the object's position. Otherwise the first vertex
    // replaces it, so the position does not stretch the box.
    Vector3 lo = transform()->position(), hi = lo;
    for (size_t i = 0; i < verts.size(); ++i) {
        const SkeletonVertex& v = verts[i];
        // A vertex at x = 250 pixels becomes 2.5 units before the object's own matrix applies.
        Vector3 p = m.MultiplyPoint3x4({v.position.x * kUnitsPerPixel, v.position.y * kUnitsPerPixel, 0});
        world_[i] = {p, v.color, v.uv};
        if (i == 0) lo = hi = p;
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    bounds_ = {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

// The cast lets a const query fill the cache, so bounds are current even before the first Draw.
Bounds SkeletonAnimation::bounds() const {
    const_cast<SkeletonAnimation*>(this)->RefreshWorld();
    return bounds_;
}

void SkeletonAnimation::Draw(RenderContext& ctx) {
    if (!player_.valid()) return;
    RefreshWorld();
    if (world_.empty()) return;
    const SkeletonMesh& mesh = player_.Mesh(color_);
    DrawState s;
    s.material = sharedMaterial().get();
    s.texture = player_.asset().atlas->texture().get();
    ctx.batch.DrawTriangles(s, world_.data(), static_cast<int>(world_.size()), mesh.indices().data(),
                            static_cast<int>(mesh.indices().size()));
}

}  // namespace engine
