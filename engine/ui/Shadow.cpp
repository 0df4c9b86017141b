/*
 * Rewrites a graphic's mesh by adding offset, recoloured copies of it. The setters only mark the
 * graphic's vertices dirty; the copies are made when ModifyMesh is called, which hands one offset
 * (Shadow) or four (Outline) to AddCopies.
 */
#include "engine/ui/Shadow.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

namespace engine {

Graphic* BaseMeshEffect::graphic() const { return GetComponent<Graphic>(); }

void BaseMeshEffect::MarkGraphicDirty() const {
    if (Graphic* g = graphic()) g->SetVerticesDirty();
}

void Shadow::SetEffectColor(Color c) {
    effectColor_ = c;
    MarkGraphicDirty();
}

void Shadow::SetEffectDistance(Vector2 d) {
    effectDistance_ = d;
    MarkGraphicDirty();
}

void Shadow::SetUseGraphicAlpha(bool u) {
    useGraphicAlpha_ = u;
    MarkGraphicDirty();
}

// With a quad (4 vertices, 6 indices) and 4 copies the arrays grow to 20 and 30: the original
// moves to vertex 16 and index 24, and copy 2 starts at vertex 8 and index 12.
void Shadow::AddCopies(VertexHelper& vh, const Vector2* offsets, int copies) const {
    auto& verts = vh.vertices();
    auto& idx = vh.indices();
    const size_t n = verts.size(), m = idx.size();
    if (n == 0 || copies <= 0) return;
    const size_t total = n * static_cast<size_t>(copies + 1);
    verts.resize(total);
    idx.resize(m * static_cast<size_t>(copies + 1));
    // The original goes last (drawn on top); the copies take the first places.
    std::copy_backward(verts.begin(), verts.begin() + static_cast<long>(n), verts.end());
    std::copy_backward(idx.begin(), idx.begin() + static_cast<long>(m), idx.end());
    const size_t origV = n * static_cast<size_t>(copies), origI = m * static_cast<size_t>(copies);
    // The moved triangles must point at the moved vertices. The copies below subtract origV again
    // before adding their own base.
    for (size_t k = origI; k < idx.size(); ++k) idx[k] += static_cast<uint32_t>(origV);
    Color32 ec(effectColor_);
    for (int c = 0; c < copies; ++c) {
        size_t vb = n * static_cast<size_t>(c), ib = m * static_cast<size_t>(c);
        for (size_t i = 0; i < n; ++i) {
            UIVertex v = verts[origV + i];
            v.position.x += offsets[c].x;
            v.position.y += offsets[c].y;
            Color32 col = ec;
            // Adding 127 rounds the division to the nearest value: alphas 128 and 128 give 16511 /
            // 255 = 64.
            if (useGraphicAlpha_) col.a = static_cast<uint8_t>((static_cast<int>(ec.a) * v.color.a + 127) / 255);
            v.color = col;
            verts[vb + i] = v;
        }
        for (size_t k = 0; k < m; ++k) idx[ib + k] = idx[origI + k] - static_cast<uint32_t>(origV) + static_cast<uint32_t>(vb);
    }
}

void Shadow::ModifyMesh(VertexHelper& vh) {
    Vector2 o = effectDistance_;
    AddCopies(vh, &o, 1);
}

void Outline::ModifyMesh(VertexHelper& vh) {
    Vector2 d = effectDistance();
    Vector2 offsets[4] = {{d.x, d.y}, {d.x, -d.y}, {-d.x, d.y}, {-d.x, -d.y}};
    AddCopies(vh, offsets, 4);
}

}  // namespace engine
