/*
 * Builds quad and sprite meshes and rewrites their sizes, colours and UV channels. The corner
 * tables fix one vertex order that positions, picture UVs and page UVs all follow, so a change to
 * one table must be made in the others. The update methods fill static arrays and then hand them
 * to the mesh; those arrays are shared by all callers, so two updates must not run at the same
 * time.
 */
#include "Plugins/Paint/Scripts/Utils/MeshUtil.h"

#include <cmath>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"

namespace Utils {

std::array<engine::Vector2, 6> MeshUtil::UV2;
std::array<engine::Color, 6> MeshUtil::Colors;
std::array<engine::Vector3, 6> MeshUtil::Vertices;
engine::Vector3 MeshUtil::_point;

namespace {
// Corner signs of the quad, in vertex order.
constexpr float kCornerX[6] = {-1, -1, 1, 1, 1, -1};
constexpr float kCornerY[6] = {-1, 1, -1, -1, 1, 1};
// Each entry is (sign + 1) / 2 of the corner signs above: corner (1, -1) gets UV (1, 0).
constexpr engine::Vector2 kQuadUV[6] = {{0, 0}, {0, 1}, {1, 0}, {1, 0}, {1, 1}, {0, 1}};
// The second triangle lists 5 before 4 so that it winds clockwise like the first; with 3, 4, 5 the
// two halves would face opposite ways.
constexpr int kQuadTriangles[6] = {0, 1, 2, 3, 5, 4};
}  // namespace

std::shared_ptr<engine::Mesh> MeshUtil::CreatePlaneMesh(float width, float height) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->MarkDynamic();
    std::array<engine::Vector3, 6> v;
    SetRectVertexPositions(v, width, height);
    mesh->SetVertices(v);
    mesh->SetUVs(0, std::span<const engine::Vector2>(kQuadUV, 6));
    std::array<engine::Color, 6> c;
    SetRectVertexColors(c, {1, 1, 1, 1});
    mesh->SetColors(c);
    mesh->SetTriangles(kQuadTriangles);
    return mesh;
}

// The vertex count comes from the sprite, while the Change and Update methods here write six
// entries, so they fit only meshes with six vertices.
std::shared_ptr<engine::Mesh> MeshUtil::CreateMeshFromSprite(const engine::Sprite& sprite) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->MarkDynamic();
    mesh->SetVertices(std::span<const engine::Vector2>(sprite.vertices()));
    mesh->SetUVs(0, std::span<const engine::Vector2>(sprite.uv()));
    std::vector<int> tris(sprite.triangles().begin(), sprite.triangles().end());
    mesh->SetTriangles(tris);
    std::vector<engine::Color> colors(sprite.vertices().size(), engine::Color{1, 1, 1, 1});
    mesh->SetColors(colors);
    return mesh;
}

void MeshUtil::SetRectVertexPositions(std::array<engine::Vector3, 6>& vertices, float width, float height) {
    // The quad is centred on its origin: width 4 and height 2 put the corners at x = ±2 and y =
    // ±1.
    for (int i = 0; i < 6; ++i) vertices[i] = {kCornerX[i] * width * 0.5f, kCornerY[i] * height * 0.5f, 0};
}

void MeshUtil::ChangeMeshSize(engine::Mesh& mesh, float width, float height) {
    SetRectVertexPositions(Vertices, width, height);
    mesh.SetVertices(Vertices);
}

void MeshUtil::SetRectVertexColors(std::array<engine::Color, 6>& colors, engine::Color color) { colors.fill(color); }

void MeshUtil::ChangeMeshColor(engine::Mesh& mesh, engine::Color color) {
    SetRectVertexColors(Colors, color);
    mesh.SetColors(Colors);
}

// Turns the offset counter-clockwise (y up) and then adds the position: offset (1, 0) at 90
// degrees, with sine 1 and cosine 0, lands at position + (0, 1).
void MeshUtil::SetCoords(engine::Vector3& vec, engine::Vector2 position, float xOffset, float yOffset, float sinAlfa,
                         float cosAlfa) {
    vec.x = position.x + (xOffset * cosAlfa - yOffset * sinAlfa);
    vec.y = position.y + (xOffset * sinAlfa + yOffset * cosAlfa);
}

void MeshUtil::UpdateMeshUV2(engine::Mesh& mesh, float swatchWidth, float swatchHeight, engine::Vector2 swatchPosition,
                             float rotation, float canvasWidth, float canvasHeight, engine::Vector2 canvasPosition) {
    // Degrees to radians (pi / 180).
    const float a = rotation * 0.017453292f;
    const float s = std::sin(a), c = std::cos(a);
    for (int i = 0; i < 6; ++i) {
        SetCoords(_point, swatchPosition, kCornerX[i] * swatchWidth * 0.5f, kCornerY[i] * swatchHeight * 0.5f, s, c);
        // The canvas centre maps to 0.5: on a 1000 x 500 canvas centred at the origin, a corner at
        // (250, -125) gets (0.75, 0.25). Corners beyond the page go below 0 or above 1 and are not
        // clamped; the region shader discards those pixels. Canvas width and height must not be
        // zero.
        UV2[i] = {(_point.x - canvasPosition.x) / canvasWidth + 0.5f, (_point.y - canvasPosition.y) / canvasHeight + 0.5f};
    }
    mesh.SetUVs(1, std::span<const engine::Vector2>(UV2));
}

void MeshUtil::UpdateMeshUV3(engine::Mesh& mesh, engine::Vector2 uv) {
    // Borrows the UV2 array as scratch, overwriting what UpdateMeshUV2 left there; the mesh
    // already has its own copy.
    UV2.fill(uv);
    mesh.SetUVs(3, std::span<const engine::Vector2>(UV2));
}

}  // namespace Utils
