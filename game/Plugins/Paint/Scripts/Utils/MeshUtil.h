#pragma once
// Mesh routines of the paint engine: swatch quads (six vertices, two triangles that share none) and the
// page's mesh. Writes go through static scratch arrays (the mesh copies them), so nothing allocates once
// a mesh has its storage.
#include <array>
#include <memory>

#include "engine/core/Math.h"

namespace engine {
class Mesh;
class Sprite;
}  // namespace engine

namespace Utils {

class MeshUtil {
public:
    static std::array<engine::Vector2, 6> UV2;
    static std::array<engine::Color, 6> Colors;
    static std::array<engine::Vector3, 6> Vertices;

    static std::shared_ptr<engine::Mesh> CreatePlaneMesh(float width, float height);
    static std::shared_ptr<engine::Mesh> CreateMeshFromSprite(const engine::Sprite& sprite);
    static void ChangeMeshSize(engine::Mesh& mesh, float width, float height);
    static void SetRectVertexPositions(std::array<engine::Vector3, 6>& vertices, float width, float height);
    static void ChangeMeshColor(engine::Mesh& mesh, engine::Color color);
    static void SetRectVertexColors(std::array<engine::Color, 6>& colors, engine::Color color);
    // Page UV of each corner of a swatch of that size at that canvas position, turned by rotation degrees.
    static void UpdateMeshUV2(engine::Mesh& mesh, float swatchWidth, float swatchHeight, engine::Vector2 swatchPosition,
                              float rotation, float canvasWidth, float canvasHeight, engine::Vector2 canvasPosition);
    static void SetCoords(engine::Vector3& vec, engine::Vector2 position, float xOffset, float yOffset, float sinAlfa,
                          float cosAlfa);
    // The same UV at every vertex, in the fourth channel.
    static void UpdateMeshUV3(engine::Mesh& mesh, engine::Vector2 uv);

private:
    static engine::Vector3 _point;
};

}  // namespace Utils
