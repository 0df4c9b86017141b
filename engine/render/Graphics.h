#pragma once
// Drawing without components: meshes for the current frame only, copies between textures, clearing the
// active render target.
#include <memory>

#include "engine/core/Math.h"

namespace engine {

class Camera;
class Material;
class Mesh;
class RenderTexture;
class Texture;

class Graphics {
public:
    // Draws the mesh in this frame's render pass, after the renderers, for the cameras whose culling mask
    // has the layer (only the given camera when one is given). Calls made after the render pass count for
    // the next frame.
    static void DrawMesh(std::shared_ptr<Mesh> mesh, Vector3 position, Quaternion rotation,
                         std::shared_ptr<Material> material, int layer, Camera* camera = nullptr);
    static void DrawMesh(std::shared_ptr<Mesh> mesh, const Matrix4x4& matrix, std::shared_ptr<Material> material,
                         int layer, Camera* camera = nullptr);
    // Copies source into dest (the screen when null) through the material (a plain copy when null), which
    // gets source as _MainTex. dest becomes the active render target.
    static void Blit(Texture* source, RenderTexture* dest, const Material* material = nullptr);
    static void Blit(const std::shared_ptr<Texture>& source, const std::shared_ptr<RenderTexture>& dest,
                     const Material* material = nullptr) {
        Blit(source.get(), dest.get(), material);
    }
    // Clears the active render target (the screen when none is active).
    static void ClearRenderTarget(bool clearDepth, bool clearColor, Color backgroundColor);
};

}  // namespace engine
