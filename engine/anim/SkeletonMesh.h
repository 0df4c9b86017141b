#pragma once
// The triangles of a posed figure: one textured quad per slot that shows a picture, in slot order (back to
// front), positions in skeleton pixels (y up), texture coordinates in the figure's atlas, colours the slot
// colour times the skeleton's tint. The buffers are kept between builds, so rebuilding every frame does not
// allocate once they have grown to the figure's size.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Skeleton;
class SkeletonAtlas;

struct SkeletonVertex {
    Vector2 position;
    Vector2 uv;
    Color32 color;
};

class SkeletonMesh {
public:
    // Builds from the skeleton's world matrices (call UpdateWorldTransform, or AnimationState::Apply, first).
    // `tint` multiplies every vertex colour. Slots whose colour or tint has alpha 0 are left out.
    void Build(const Skeleton& skeleton, const SkeletonAtlas& atlas, Color tint = Color::white());

    const std::vector<SkeletonVertex>& vertices() const { return vertices_; }
    // Two triangles per quad: 0-1-2, 2-3-0 (corners: top-left, top-right, bottom-right, bottom-left).
    const std::vector<uint16_t>& indices() const { return indices_; }
    int quadCount() const { return static_cast<int>(vertices_.size() / 4); }
    // The box around every vertex, skeleton pixels; empty (zero size at the origin) without quads.
    Rect bounds() const { return bounds_; }

private:
    std::vector<SkeletonVertex> vertices_;
    std::vector<uint16_t> indices_;
    Rect bounds_;
};

}  // namespace engine
