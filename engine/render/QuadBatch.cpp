/*
 * Collects vertices and 16-bit indices in CPU arrays and sends them to the GPU in one draw per run
 * of equal state. The quad and triangle calls reach the arrays through Append, whose Begin flushes
 * first when the state differs or the vertices would not fit. Flush creates the GL objects when
 * needed, applies the state, uploads and draws, then empties the counts. Changes of matrix or
 * default material flush beforehand, so queued geometry is drawn with the values it was queued
 * under.
 */
#include "engine/render/QuadBatch.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "engine/render/Mesh.h"
#include "engine/render/internal/RenderInternal.h"

namespace engine {

namespace {
// The reach of a 16-bit index, 0 to 65535.
constexpr size_t kMaxVertices = 65536;
}

QuadBatch::QuadBatch() {
    // The vectors serve as raw storage and vertexCount_ and indexCount_ say how much is in use.
    // This start holds 1024 quads: 4096 vertices and 6144 indices.
    vertices_.resize(4096);
    indices_.resize(6144);
}

QuadBatch::~QuadBatch() {
    // Names from an earlier context generation mean nothing in the present one and could belong to
    // other objects there, so they are not deleted.
    if (vao_ && generation_ == GraphicsDevice::generation() && GraphicsDevice::available()) {
        GLuint vao = vao_, vbo = vbo_, ibo = ibo_;
        gl::ForgetVertexArray(vao);
        gl::ForgetBuffer(vbo);
        glDeleteVertexArrays(1, &vao);
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ibo);
    }
}

void QuadBatch::SetViewProjection(const Matrix4x4& vp) {
    Flush();
    viewProjection_ = vp;
    render_detail::SetViewProjection(vp);
}

void QuadBatch::Begin(const DrawState& s, int vertexCount, int indexCount) {
    // The flush has to come before current_ is replaced, since Flush draws with current_.
    if (hasCurrent_ && !(current_ == s)) Flush();
    // With 65534 vertices waiting, a quad would need index 65537, so the batch is sent and the
    // quad starts again at 0.
    if (vertexCount_ + static_cast<size_t>(vertexCount) > kMaxVertices) Flush();
    current_ = s;
    hasCurrent_ = true;
    size_t needV = vertexCount_ + static_cast<size_t>(vertexCount), needI = indexCount_ + static_cast<size_t>(indexCount);
    if (needV > vertices_.size()) vertices_.resize(std::max(needV, vertices_.size() * 2));
    if (needI > indices_.size()) indices_.resize(std::max(needI, indices_.size() * 2));
}

// The counts advance before anything is written, so the caller must fill every vertex and index it
// asked for, adding baseIndex to each index. The pointers hold only until the next call that
// appends, which may grow the arrays.
BatchVertex* QuadBatch::Append(const DrawState& state, int vertexCount, int indexCount, uint16_t*& indices,
                               uint16_t& baseIndex) {
    Begin(state, vertexCount, indexCount);
    BatchVertex* v = vertices_.data() + vertexCount_;
    indices = indices_.data() + indexCount_;
    baseIndex = static_cast<uint16_t>(vertexCount_);
    vertexCount_ += static_cast<size_t>(vertexCount);
    indexCount_ += static_cast<size_t>(indexCount);
    return v;
}

void QuadBatch::DrawQuad(const DrawState& state, const BatchVertex (&c)[4]) {
    uint16_t* idx;
    uint16_t base;
    BatchVertex* v = Append(state, 4, 6, idx, base);
    std::memcpy(static_cast<void*>(v), c, sizeof(c));
    idx[0] = base;
    idx[1] = static_cast<uint16_t>(base + 1);
    idx[2] = static_cast<uint16_t>(base + 2);
    idx[3] = static_cast<uint16_t>(base + 2);
    idx[4] = static_cast<uint16_t>(base + 3);
    idx[5] = base;
}

void QuadBatch::DrawQuad(const DrawState& state, Rect r, Rect uv, Color32 color, float z) {
    const BatchVertex q[4] = {{{r.xMin(), r.yMin(), z}, color, {uv.xMin(), uv.yMin()}},
                              {{r.xMin(), r.yMax(), z}, color, {uv.xMin(), uv.yMax()}},
                              {{r.xMax(), r.yMax(), z}, color, {uv.xMax(), uv.yMax()}},
                              {{r.xMax(), r.yMin(), z}, color, {uv.xMax(), uv.yMin()}}};
    DrawQuad(state, q);
}

void QuadBatch::DrawTriangles(const DrawState& state, const BatchVertex* vertices, int vertexCount,
                              const uint16_t* indices, int indexCount) {
    if (vertexCount <= 0 || indexCount <= 0 || static_cast<size_t>(vertexCount) > kMaxVertices) return;
    uint16_t* idx;
    uint16_t base;
    BatchVertex* v = Append(state, vertexCount, indexCount, idx, base);
    std::memcpy(static_cast<void*>(v), vertices, sizeof(BatchVertex) * static_cast<size_t>(vertexCount));
    // Indices are shifted to where the vertices landed: index 2 with base 100 becomes 102.
    for (int i = 0; i < indexCount; ++i) idx[i] = static_cast<uint16_t>(base + indices[i]);
}

bool QuadBatch::ApplyState(const DrawState& s, const Matrix4x4* model) {
    // The state's own material comes first, then the batch default, then the sprite default, so
    // there is one even before SetDefaultMaterial is called.
    const Material* m = s.material ? s.material : defaultMaterial_;
    if (!m) m = render_detail::DefaultSpriteMaterial().get();
    if (!render_detail::ApplyMaterial(*m, s.texture, model)) return false;
    gl::SetStencil(s.stencil);
    gl::SetColorMask(s.colorMask);
    gl::SetScissor(s.clip);
    return true;
}

void QuadBatch::Flush() {
    if (indexCount_ == 0 || !hasCurrent_) {
        vertexCount_ = indexCount_ = 0;
        return;
    }
    if (GraphicsDevice::available()) {
        // Created at the first flush with a device, and again when the generation has moved on.
        if (!vao_ || generation_ != GraphicsDevice::generation()) {
            GLuint vao = 0, vbo = 0, ibo = 0;
            glGenVertexArrays(1, &vao);
            glGenBuffers(1, &vbo);
            glGenBuffers(1, &ibo);
            vao_ = vao;
            vbo_ = vbo;
            ibo_ = ibo;
            generation_ = GraphicsDevice::generation();
            // The vertex array must be bound first because it records the index buffer binding,
            // and the vertex buffer must be bound before the attribute pointers, which capture it.
            // Later flushes then need only bind the vertex array to get both back.
            gl::BindVertexArray(vao);
            gl::BindArrayBuffer(vbo);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
            glEnableVertexAttribArray(gl::kPosition);
            glVertexAttribPointer(gl::kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(BatchVertex),
                                  reinterpret_cast<const void*>(offsetof(BatchVertex, position)));
            glEnableVertexAttribArray(gl::kColor);
            // Normalised, so a byte of 255 reaches the shader as 1.0.
            glVertexAttribPointer(gl::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(BatchVertex),
                                  reinterpret_cast<const void*>(offsetof(BatchVertex, color)));
            glEnableVertexAttribArray(gl::kTexCoord0);
            glVertexAttribPointer(gl::kTexCoord0, 2, GL_FLOAT, GL_FALSE, sizeof(BatchVertex),
                                  reinterpret_cast<const void*>(offsetof(BatchVertex, uv)));
        }
        if (ApplyState(current_, nullptr)) {
            gl::BindVertexArray(vao_);
            gl::BindArrayBuffer(vbo_);
            // Replacing the whole store lets the driver hand out new memory instead of waiting for
            // an earlier draw that still reads the old one.
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCount_ * sizeof(BatchVertex)), vertices_.data(),
                         GL_STREAM_DRAW);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCount_ * sizeof(uint16_t)), indices_.data(),
                         GL_STREAM_DRAW);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount_), GL_UNSIGNED_SHORT, nullptr);
            ++drawCalls_;
            verticesDrawn_ += static_cast<int>(vertexCount_);
        }
    }
    // Reached also without a device or when the state could not be applied: that geometry is
    // dropped, not kept for later.
    vertexCount_ = indexCount_ = 0;
}

void QuadBatch::DrawMesh(const Mesh& mesh, const Matrix4x4& model, const Material* material, const DrawState& extra) {
    // Keeps the order of drawing, as quads queued earlier must land beneath the mesh.
    Flush();
    if (!GraphicsDevice::available()) return;
    DrawState s = extra;
    // The material argument wins over the one in extra; null falls back as for quads.
    s.material = material;
    if (!ApplyState(s, &model)) return;
    bool wide = false;
    // The cast is needed because binding may upload the mesh's changes to its GPU copy.
    int count = const_cast<Mesh&>(mesh).BindForDraw(wide);
    if (count <= 0) return;
    glDrawElements(GL_TRIANGLES, count, wide ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT, nullptr);
    ++drawCalls_;
    verticesDrawn_ += mesh.vertexCount();
}

}  // namespace engine
