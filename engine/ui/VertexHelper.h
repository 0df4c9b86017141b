#pragma once
// The geometry a graphic builds in its own space (around its RectTransform's pivot): vertices with a colour
// and texture coordinates, and triangles over them. Mesh effects (Outline, Shadow) rewrite it before it is
// drawn. Storage is kept between rebuilds, so rebuilding the same graphic does not allocate.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct UIVertex {
    Vector3 position;
    Color32 color;
    Vector2 uv0;
};

class VertexHelper {
public:
    void Clear() {
        vertices_.clear();
        indices_.clear();
    }
    int currentVertCount() const { return static_cast<int>(vertices_.size()); }
    int currentIndexCount() const { return static_cast<int>(indices_.size()); }

    void AddVert(Vector3 position, Color32 color, Vector2 uv) { vertices_.push_back({position, color, uv}); }
    void AddVert(const UIVertex& v) { vertices_.push_back(v); }
    void AddTriangle(int a, int b, int c) {
        indices_.push_back(static_cast<uint32_t>(a));
        indices_.push_back(static_cast<uint32_t>(b));
        indices_.push_back(static_cast<uint32_t>(c));
    }
    // Four corners in order around the quad (bottom-left, top-left, top-right, bottom-right).
    void AddUIVertexQuad(const UIVertex (&q)[4]) {
        int base = currentVertCount();
        for (const auto& v : q) vertices_.push_back(v);
        AddTriangle(base, base + 1, base + 2);
        AddTriangle(base + 2, base + 3, base);
    }
    // An axis-aligned quad over rect with the uv rectangle uv.
    void AddRect(Rect rect, Rect uv, Color32 color) {
        UIVertex q[4] = {{{rect.xMin(), rect.yMin(), 0}, color, {uv.xMin(), uv.yMin()}},
                         {{rect.xMin(), rect.yMax(), 0}, color, {uv.xMin(), uv.yMax()}},
                         {{rect.xMax(), rect.yMax(), 0}, color, {uv.xMax(), uv.yMax()}},
                         {{rect.xMax(), rect.yMin(), 0}, color, {uv.xMax(), uv.yMin()}}};
        AddUIVertexQuad(q);
    }

    UIVertex& vertex(int i) { return vertices_[static_cast<size_t>(i)]; }
    const UIVertex& vertex(int i) const { return vertices_[static_cast<size_t>(i)]; }
    std::vector<UIVertex>& vertices() { return vertices_; }
    const std::vector<UIVertex>& vertices() const { return vertices_; }
    std::vector<uint32_t>& indices() { return indices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }

private:
    std::vector<UIVertex> vertices_;
    std::vector<uint32_t> indices_;
};

}  // namespace engine
