#pragma once
// The batched 2D drawer that sprites, particles and the interface draw through. Quads and small triangle
// lists are collected while their draw state stays the same (material, texture, stencil, colour mask, clip)
// and go to the GPU as one draw call when it changes, when the batch is full, or on Flush. Vertices are in
// the space the view-projection matrix expects: world units inside a camera, pixels (origin bottom-left)
// in the overlay pass.
#include <cstdint>

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderState.h"

namespace engine {

class Material;
class Mesh;
class Texture;

struct BatchVertex {
    Vector3 position;
    Color32 color;
    Vector2 uv;
};

struct DrawState {
    const Material* material = nullptr;  // null: the batch's default material
    Texture* texture = nullptr;          // stands in for the material's _MainTex; null: the material's own
    StencilState stencil;
    uint8_t colorMask = ColorWriteAll;
    ClipRect clip;
    bool operator==(const DrawState&) const = default;
};

class QuadBatch {
public:
    QuadBatch();
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    // Flushes, then draws with this matrix from now on.
    void SetViewProjection(const Matrix4x4& viewProjection);
    const Matrix4x4& viewProjection() const { return viewProjection_; }
    // The material used when a draw state names none (Sprites/Default in cameras, UI/Default in overlays).
    void SetDefaultMaterial(const Material* m) {
        if (m == defaultMaterial_) return;
        Flush();
        defaultMaterial_ = m;
    }
    const Material* defaultMaterial() const { return defaultMaterial_; }

    // One quad; corners in order around it (two triangles 0-1-2 and 2-3-0).
    void DrawQuad(const DrawState& state, const BatchVertex (&corners)[4]);
    // An axis-aligned quad at depth z: rect in the batch's space, uv rect in texture coordinates.
    void DrawQuad(const DrawState& state, Rect rect, Rect uv, Color32 color, float z = 0.0f);
    // Triangles over the given vertices (indices relative to them, at most 65536 vertices).
    void DrawTriangles(const DrawState& state, const BatchVertex* vertices, int vertexCount, const uint16_t* indices,
                       int indexCount);
    // Reserves room for vertexCount vertices of one draw and returns where to write them; the indices
    // written are relative to the first returned vertex. For callers that build vertices in place.
    BatchVertex* Append(const DrawState& state, int vertexCount, int indexCount, uint16_t*& indices, uint16_t& baseIndex);
    // Draws a mesh at once with its own buffers (flushing what is collected first).
    void DrawMesh(const Mesh& mesh, const Matrix4x4& model, const Material* material, const DrawState& extra = {});
    // Sends what is collected.
    void Flush();

    int drawCalls() const { return drawCalls_; }
    int verticesDrawn() const { return verticesDrawn_; }
    void ResetCounters() {
        drawCalls_ = 0;
        verticesDrawn_ = 0;
    }

private:
    void Begin(const DrawState& s, int vertexCount, int indexCount);
    bool ApplyState(const DrawState& s, const Matrix4x4* model);
    Matrix4x4 viewProjection_;
    const Material* defaultMaterial_ = nullptr;
    DrawState current_;
    bool hasCurrent_ = false;
    std::vector<BatchVertex> vertices_;
    std::vector<uint16_t> indices_;
    size_t vertexCount_ = 0, indexCount_ = 0;
    int drawCalls_ = 0, verticesDrawn_ = 0;
    uint32_t vao_ = 0, vbo_ = 0, ibo_ = 0, generation_ = 0;
};

}  // namespace engine
