/*
 * Looks up the MeshFilter on the same object at each call and, when it holds a mesh, reports that
 * mesh's world box and hands the mesh to the batch to draw.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"

namespace engine {

MeshFilter* MeshRenderer::Filter() const { return GetComponent<MeshFilter>(); }

bool MeshRenderer::hasContent() const {
    MeshFilter* f = Filter();
    return f && f->mesh() && f->mesh()->vertexCount() > 0;
}

Bounds MeshRenderer::bounds() const {
    MeshFilter* f = Filter();
    if (!f || !f->mesh()) return {transform()->position(), {}};
    Bounds b = f->mesh()->bounds();
    Matrix4x4 m = transform()->localToWorldMatrix();
    Vector3 lo, hi;
    // The low three bits of i pick the signs of the extents, so 5 (binary 101) is the corner +x,
    // -y, +z. All eight are needed because a rotated box can have its extreme at any corner.
    for (int i = 0; i < 8; ++i) {
        Vector3 c = b.center + Vector3{(i & 1) ? b.extents.x : -b.extents.x, (i & 2) ? b.extents.y : -b.extents.y,
                                       (i & 4) ? b.extents.z : -b.extents.z};
        Vector3 p = m.MultiplyPoint3x4(c);
        if (i == 0) {
            lo = hi = p;
        } else {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
    }
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

void MeshRenderer::Draw(RenderContext& ctx) {
    MeshFilter* f = Filter();
    if (!f || !f->mesh()) return;
    ctx.batch.DrawMesh(*f->mesh(), transform()->localToWorldMatrix(), sharedMaterial().get());
}

}  // namespace engine
