#pragma once
// Triangles with per-vertex positions, colours and up to four texture-coordinate channels (each of two,
// three or four components; the paint engine keeps four-component data in channel 3, uv4). Setters copy
// into storage the mesh keeps, so a dynamic mesh updated every frame does not allocate once it has grown.
// The GPU copy is refreshed at the next draw after a change.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Mesh final : public Object {
public:
    Mesh();
    ~Mesh() override;
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    const std::vector<Vector3>& vertices() const { return vertices_; }
    void SetVertices(std::span<const Vector3> v);
    void SetVertices(std::span<const Vector2> v);

    const std::vector<int>& triangles() const { return triangles_; }
    // Indices into the vertices, three per triangle; refused (with an error) when one is out of range.
    void SetTriangles(std::span<const int> t);

    const std::vector<Color>& colors() const { return colors_; }
    void SetColors(std::span<const Color> c);
    std::vector<Color32> colors32() const;
    void SetColors32(std::span<const Color32> c);

    // Channel 0 is uv, 1 uv2, 2 uv3, 3 uv4.
    void SetUVs(int channel, std::span<const Vector2> uvs);
    void SetUVs(int channel, std::span<const Vector3> uvs);
    void SetUVs(int channel, std::span<const Vector4> uvs);
    void GetUVs(int channel, std::vector<Vector2>& out) const;
    void GetUVs(int channel, std::vector<Vector4>& out) const;
    // Components per vertex of a channel: 0 when the channel is empty.
    int uvDimension(int channel) const;
    std::vector<Vector2> uv() const { return Uv2(0); }
    std::vector<Vector2> uv2() const { return Uv2(1); }
    std::vector<Vector2> uv3() const { return Uv2(2); }
    std::vector<Vector4> uv4() const;
    void SetUV(std::span<const Vector2> v) { SetUVs(0, v); }
    void SetUV2(std::span<const Vector2> v) { SetUVs(1, v); }
    void SetUV3(std::span<const Vector2> v) { SetUVs(2, v); }
    void SetUV4(std::span<const Vector4> v) { SetUVs(3, v); }

    // Hints that the mesh changes often (kept in a GPU buffer meant for that).
    void MarkDynamic() { dynamic_ = true; }
    bool isDynamic() const { return dynamic_; }
    Bounds bounds() const { return bounds_; }
    void SetBounds(Bounds b) { bounds_ = b; }
    void RecalculateBounds();
    // Empties the mesh (keeping its storage).
    void Clear();

    // Bumped on every change.
    uint64_t version() const { return version_; }

    // Used by the renderer: binds the mesh's vertex array (uploading what changed); returns the index count
    // to draw, 0 when there is nothing to draw or no context.
    int BindForDraw(bool& wideIndices);

private:
    std::vector<Vector2> Uv2(int channel) const;
    void Changed() { ++version_; }
    std::vector<Vector3> vertices_;
    std::vector<int> triangles_;
    std::vector<Color> colors_;
    std::vector<float> uvs_[4];
    int uvDim_[4] = {0, 0, 0, 0};
    bool dynamic_ = false;
    Bounds bounds_;
    uint64_t version_ = 1;

    struct Gpu;
    Gpu* gpu_ = nullptr;
};

}  // namespace engine
