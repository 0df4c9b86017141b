/*
 * Holds mesh data in CPU arrays and mirrors it in GL buffers when a draw asks for it. The setters
 * only change the arrays; BindForDraw uploads them when version_ differs from the version last
 * sent, or when the GL context has changed. Set vertices before triangles, because SetTriangles
 * checks indices against the current vertex count. Colours and texture coordinates may come in
 * either order, as their counts are checked at upload.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <string>

#include "engine/core/Debug.h"
#include "engine/render/internal/GlState.h"

namespace engine {

// The GL side of a mesh, created on the first real draw. The generation ties the names to the
// context they were made in.
struct Mesh::Gpu {
    uint32_t generation = 0;
    GLuint vao = 0, ibo = 0;
    GLuint vbo[6] = {};  // position, colour, uv0..uv3
    uint64_t uploaded = 0;
    int indexCount = 0;
    bool wide = false;
    std::vector<uint16_t> narrow;  // scratch for 16-bit indices
    // A nonzero name is not enough: after a new Attach the same number may belong to some other
    // object.
    bool live() const { return vao != 0 && generation == GraphicsDevice::generation() && GraphicsDevice::available(); }
    void Delete() {
        // In a later context the old names are just dropped, since deleting them could hit objects
        // of the new one.
        if (live()) {
            // The state cache must forget a name before it is deleted. GL may hand the same number
            // out again, and the cache would then take the new object for already bound and skip
            // the bind.
            gl::ForgetVertexArray(vao);
            glDeleteVertexArrays(1, &vao);
            for (GLuint& b : vbo)
                if (b) {
                    gl::ForgetBuffer(b);
                    glDeleteBuffers(1, &b);
                }
            // The index buffer is bound with plain glBindBuffer, not through the cache, so there
            // is nothing to forget.
            if (ibo) glDeleteBuffers(1, &ibo);
        }
        vao = ibo = 0;
        for (GLuint& b : vbo) b = 0;
        generation = 0;
        // Makes the next BindForDraw upload the data again into its new buffers.
        uploaded = 0;
    }
};

Mesh::Mesh() { SetName("Mesh"); }

Mesh::~Mesh() {
    if (gpu_) {
        gpu_->Delete();
        delete gpu_;
    }
}

// Triangles already set are not checked again here. If the new list is shorter, BindForDraw
// catches indices that no longer fit.
void Mesh::SetVertices(std::span<const Vector3> v) {
    vertices_.assign(v.begin(), v.end());
    RecalculateBounds();
    Changed();
}

void Mesh::SetVertices(std::span<const Vector2> v) {
    vertices_.resize(v.size());
    for (size_t i = 0; i < v.size(); ++i) vertices_[i] = Vector3(v[i]);
    RecalculateBounds();
    Changed();
}

void Mesh::SetTriangles(std::span<const int> t) {
    // Both checks come before the assignment, so a rejected list leaves the previous triangles in
    // place.
    if (t.size() % 3 != 0) {
        Debug::LogError("[Mesh] The triangle list needs a multiple of three indices, got " + std::to_string(t.size()));
        return;
    }
    // With 4 vertices, indices 0 to 3 pass and 4 is refused. Without vertices no index passes.
    for (int i : t)
        if (i < 0 || i >= vertexCount()) {
            Debug::LogError("[Mesh] Triangle index " + std::to_string(i) + " is out of range for " +
                            std::to_string(vertexCount()) + " vertices");
            return;
        }
    triangles_.assign(t.begin(), t.end());
    Changed();
}

void Mesh::SetColors(std::span<const Color> c) {
    colors_.assign(c.begin(), c.end());
    Changed();
}

void Mesh::SetColors32(std::span<const Color32> c) {
    colors_.resize(c.size());
    // Colours are kept as floats whichever setter is used, so the upload has one format to deal
    // with. colors32 converts back.
    for (size_t i = 0; i < c.size(); ++i) colors_[i] = c[i];
    Changed();
}

std::vector<Color32> Mesh::colors32() const {
    std::vector<Color32> out(colors_.size());
    for (size_t i = 0; i < colors_.size(); ++i) out[i] = Color32(colors_[i]);
    return out;
}

namespace {
bool CheckChannel(int channel) {
    if (channel >= 0 && channel < 4) return true;
    Debug::LogError("[Mesh] Texture coordinate channel " + std::to_string(channel) + " does not exist (0..3)");
    return false;
}
}  // namespace

// Coordinates are stored as a flat float array, with uvDim_ giving the floats per vertex: 4
// Vector2 values become 8 floats with dimension 2. An empty span sets dimension 0, which marks the
// channel as absent.
void Mesh::SetUVs(int channel, std::span<const Vector2> uvs) {
    if (!CheckChannel(channel)) return;
    auto& d = uvs_[channel];
    d.resize(uvs.size() * 2);
    for (size_t i = 0; i < uvs.size(); ++i) {
        d[i * 2] = uvs[i].x;
        d[i * 2 + 1] = uvs[i].y;
    }
    uvDim_[channel] = uvs.empty() ? 0 : 2;
    Changed();
}

void Mesh::SetUVs(int channel, std::span<const Vector3> uvs) {
    if (!CheckChannel(channel)) return;
    auto& d = uvs_[channel];
    d.resize(uvs.size() * 3);
    for (size_t i = 0; i < uvs.size(); ++i) {
        d[i * 3] = uvs[i].x;
        d[i * 3 + 1] = uvs[i].y;
        d[i * 3 + 2] = uvs[i].z;
    }
    uvDim_[channel] = uvs.empty() ? 0 : 3;
    Changed();
}

void Mesh::SetUVs(int channel, std::span<const Vector4> uvs) {
    if (!CheckChannel(channel)) return;
    auto& d = uvs_[channel];
    d.resize(uvs.size() * 4);
    for (size_t i = 0; i < uvs.size(); ++i) {
        d[i * 4] = uvs[i].x;
        d[i * 4 + 1] = uvs[i].y;
        d[i * 4 + 2] = uvs[i].z;
        d[i * 4 + 3] = uvs[i].w;
    }
    uvDim_[channel] = uvs.empty() ? 0 : 4;
    Changed();
}

int Mesh::uvDimension(int channel) const { return channel >= 0 && channel < 4 ? uvDim_[channel] : 0; }

std::vector<Vector2> Mesh::Uv2(int channel) const {
    std::vector<Vector2> out;
    GetUVs(channel, out);
    return out;
}

// A bad or absent channel gives an empty list and, unlike in SetUVs, no log entry.
void Mesh::GetUVs(int channel, std::vector<Vector2>& out) const {
    out.clear();
    if (channel < 0 || channel > 3 || uvDim_[channel] == 0) return;
    const auto& d = uvs_[channel];
    size_t dim = static_cast<size_t>(uvDim_[channel]);
    out.resize(d.size() / dim);
    // Steps by the stored dimension and takes the first two components. With dimension 3, 12
    // floats give 4 entries, and entry 1 reads d[3] and d[4].
    for (size_t i = 0; i < out.size(); ++i) out[i] = {d[i * dim], d[i * dim + 1]};
}

// Accepts whatever dimension was stored and fills missing components with 0, so a Vector2 (0.5, 1)
// comes back as (0.5, 1, 0, 0).
void Mesh::GetUVs(int channel, std::vector<Vector4>& out) const {
    out.clear();
    if (channel < 0 || channel > 3 || uvDim_[channel] == 0) return;
    const auto& d = uvs_[channel];
    size_t dim = static_cast<size_t>(uvDim_[channel]);
    out.resize(d.size() / dim);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = {d[i * dim], d[i * dim + 1], dim > 2 ? d[i * dim + 2] : 0.0f, dim > 3 ? d[i * dim + 3] : 0.0f};
}

// The name counts channels from one, so this reads channel 3.
std::vector<Vector4> Mesh::uv4() const {
    std::vector<Vector4> out;
    GetUVs(3, out);
    return out;
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = {};
        return;
    }
    // Starts from the first vertex, not from zero, which would stretch the box to the origin. For
    // x between 2 and 6 the centre is 4 and the extent 2, half the width.
    Vector3 lo = vertices_[0], hi = vertices_[0];
    for (const auto& v : vertices_) {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    bounds_.center = (lo + hi) * 0.5f;
    bounds_.extents = (hi - lo) * 0.5f;
}

// GL buffers stay allocated for the next contents; until then BindForDraw returns 0 because the
// arrays are empty.
void Mesh::Clear() {
    vertices_.clear();
    triangles_.clear();
    colors_.clear();
    for (int c = 0; c < 4; ++c) {
        uvs_[c].clear();
        uvDim_[c] = 0;
    }
    bounds_ = {};
    Changed();
}

// Leaves the vertex array bound and returns the number of indices to draw, or 0 for nothing. On
// the early return wideIndices is not written, so look at the count first.
int Mesh::BindForDraw(bool& wideIndices) {
    if (!GraphicsDevice::available() || vertices_.empty() || triangles_.empty()) return 0;
    if (!gpu_) gpu_ = new Gpu();
    Gpu& g = *gpu_;
    if (!g.live()) {
        g.Delete();
        g.generation = GraphicsDevice::generation();
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(6, g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    // Must precede the upload: the attribute pointers and the index buffer binding below are
    // recorded in the bound vertex array. For an unchanged mesh this bind is all that is needed.
    gl::BindVertexArray(g.vao);
    if (g.uploaded != version_) {
        GLenum usage = dynamic_ ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
        size_t n = vertices_.size();
        gl::BindArrayBuffer(g.vbo[0]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(n * sizeof(Vector3)), vertices_.data(), usage);
        glEnableVertexAttribArray(gl::kPosition);
        glVertexAttribPointer(gl::kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(Vector3), nullptr);
        // A pointer to a shorter buffer would let the draw read past its end, so on a mismatch the
        // attribute is switched off and the shader gets a constant value.
        if (colors_.size() == n) {
            gl::BindArrayBuffer(g.vbo[1]);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(n * sizeof(Color)), colors_.data(), usage);
            glEnableVertexAttribArray(gl::kColor);
            glVertexAttribPointer(gl::kColor, 4, GL_FLOAT, GL_FALSE, sizeof(Color), nullptr);
        } else {
            if (!colors_.empty()) Debug::LogWarning("[Mesh] '" + name() + "' has a colour count that does not match its vertices");
            glDisableVertexAttribArray(gl::kColor);
        }
        for (int c = 0; c < 4; ++c) {
            GLuint loc = gl::kTexCoord0 + static_cast<GLuint>(c);
            size_t dim = static_cast<size_t>(uvDim_[c]);
            // The array counts floats, not vertices: 4 vertices with dimension 2 need exactly 8.
            if (dim && uvs_[c].size() == n * dim) {
                gl::BindArrayBuffer(g.vbo[2 + c]);
                glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uvs_[c].size() * sizeof(float)), uvs_[c].data(), usage);
                glEnableVertexAttribArray(loc);
                glVertexAttribPointer(loc, static_cast<GLint>(dim), GL_FLOAT, GL_FALSE, static_cast<GLsizei>(dim * sizeof(float)), nullptr);
            } else {
                if (dim) Debug::LogWarning("[Mesh] '" + name() + "' has a uv" + std::to_string(c) + " count that does not match its vertices");
                glDisableVertexAttribArray(loc);
            }
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        // With 65536 vertices the highest index is 65535, which still fits 16 bits; one vertex
        // more needs 32-bit indices.
        g.wide = n > 65536;
        if (g.wide) {
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(triangles_.size() * sizeof(int)), triangles_.data(), usage);
        } else {
            g.narrow.resize(triangles_.size());
            for (size_t i = 0; i < triangles_.size(); ++i) g.narrow[i] = static_cast<uint16_t>(triangles_[i]);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.narrow.size() * sizeof(uint16_t)), g.narrow.data(), usage);
        }
        g.indexCount = static_cast<int>(triangles_.size());
        g.uploaded = version_;
        // A clear since the triangles were set may leave indices pointing past the vertices.
        for (int i : triangles_)
            if (i >= static_cast<int>(n)) {
                Debug::LogError("[Mesh] '" + name() + "' has triangles that point past its vertices");
                // A zero count keeps the bad indices from being drawn. As this version is already
                // marked uploaded, later calls return 0 without checking or logging again until
                // the mesh changes.
                g.indexCount = 0;
                break;
            }
    }
    wideIndices = g.wide;
    return g.indexCount;
}

}  // namespace engine
