/*
 * Turns a posed skeleton into vertex and index lists. Build walks the slots in order, skips those
 * with no attachment, no valid atlas region or no opacity, and appends one quad for each of the
 * rest. The bounding box grows with each vertex added.
 */
#include "engine/anim/SkeletonMesh.h"

#include <algorithm>

#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonAtlas.h"

namespace engine {

void SkeletonMesh::Build(const Skeleton& skeleton, const SkeletonAtlas& atlas, Color tint) {
    vertices_.clear();
    indices_.clear();
    const SkeletonData& data = skeleton.data();
    const auto& slots = data.slots();
    const auto& world = skeleton.worldTransforms();
    const SkeletonPose& pose = skeleton.pose();
    const Color sk = skeleton.color();
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool any = false;
    for (size_t s = 0; s < slots.size(); ++s) {
        const RegionAttachment* a = skeleton.GetAttachment(static_cast<int>(s));
        if (!a) continue;
        const SkeletonAtlas::Region& r = atlas.region(a->region);
        if (!r.valid) continue;
        const Color sc = pose.slotColors[s];
        Color c{sc.r * sk.r * tint.r, sc.g * sk.g * tint.g, sc.b * sk.b * tint.b, sc.a * sk.a * tint.a};
        if (c.a <= 0) continue;
        const Color32 c32(c);
        // P = W(bone) · L(attachment) · (u − w/2, h/2 − v)
        const Affine2D m = world[static_cast<size_t>(slots[s].bone)] * Affine2D::FromLocal(a->local);
        const float hw = a->width * 0.5f, hh = a->height * 0.5f;
        // Corners run clockwise from the top-left and uvs follows the same order; changing one
        // without the other would twist the picture.
        const Vector2 corners[4] = {{-hw, hh}, {hw, hh}, {hw, -hh}, {-hw, -hh}};
        const Rect& uv = r.uv;
        const Vector2 uvs[4] = {{uv.xMin(), uv.yMax()}, {uv.xMax(), uv.yMax()}, {uv.xMax(), uv.yMin()}, {uv.xMin(), uv.yMin()}};
        // At 65532 vertices a quad still fits, its last index being 65535, the largest uint16_t;
        // one more quad would wrap.
        if (vertices_.size() + 4 > 65536) break;  // one batch's index range; no figure comes near it
        const uint16_t base = static_cast<uint16_t>(vertices_.size());
        for (int k = 0; k < 4; ++k) {
            Vector2 p = m.Apply(corners[k]);
            vertices_.push_back({p, uvs[k], c32});
            // The first vertex seeds the box; growing it from the zeros would pull the origin in.
            if (!any) {
                minX = maxX = p.x;
                minY = maxY = p.y;
                any = true;
            } else {
                minX = std::min(minX, p.x);
                maxX = std::max(maxX, p.x);
                minY = std::min(minY, p.y);
                maxY = std::max(maxY, p.y);
            }
        }
        // For the second quad base is 4, giving the triangles 4, 5, 6 and 6, 7, 4.
        const uint16_t quad[6] = {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2),
                                  static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 3), base};
        indices_.insert(indices_.end(), quad, quad + 6);
    }
    bounds_ = {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace engine
