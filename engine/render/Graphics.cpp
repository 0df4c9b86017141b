/*
 * Passes meshes on to the current pipeline's queue, and does copies and clears at once on the
 * framebuffer of the given or active render texture. Framebuffer 0 stands for the screen, so a
 * render texture whose framebuffer id is 0 makes the call stop rather than draw over the screen.
 */
#include "engine/render/Graphics.h"

#include "engine/core/Application.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/internal/RenderInternal.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Texture.h"

namespace engine {

void Graphics::DrawMesh(std::shared_ptr<Mesh> mesh, Vector3 position, Quaternion rotation,
                        std::shared_ptr<Material> material, int layer, Camera* camera) {
    DrawMesh(std::move(mesh), Matrix4x4::TRS(position, rotation, Vector3::one()), std::move(material), layer, camera);
}

void Graphics::DrawMesh(std::shared_ptr<Mesh> mesh, const Matrix4x4& matrix, std::shared_ptr<Material> material,
                        int layer, Camera* camera) {
    if (auto* p = RenderPipeline::Current()) p->QueueMesh(std::move(mesh), matrix, std::move(material), layer, camera);
}

void Graphics::Blit(Texture* source, RenderTexture* dest, const Material* material) {
    RenderTexture::SetActive(dest);
    if (!GraphicsDevice::available() || !source) return;
    RenderPipeline* p = RenderPipeline::Current();
    if (!p) return;
    QuadBatch& batch = p->batch();
    // Quads still waiting belong to the target and matrix in force so far, so they go out before
    // either changes. The second flush draws the copy before the saved matrix returns.
    batch.Flush();
    Matrix4x4 saved = batch.viewProjection();
    GLuint fbo = dest ? dest->Framebuffer().id : 0;
    if (dest && !fbo) return;
    gl::BindFramebuffer(fbo);
    gl::SetViewport(0, 0, dest ? dest->width() : Screen::width(), dest ? dest->height() : Screen::height());
    batch.SetViewProjection(Matrix4x4::identity());
    DrawState s;
    s.material = material ? material : render_detail::BlitMaterial().get();
    s.texture = source;
    // With an identity matrix these are clip coordinates: from -1, a width of 2 reaches 1, so the
    // quad covers the whole viewport.
    batch.DrawQuad(s, Rect{-1, -1, 2, 2}, Rect{0, 0, 1, 1}, Color32{255, 255, 255, 255});
    batch.Flush();
    batch.SetViewProjection(saved);
    if (dest) dest->MarkRendered();
}

void Graphics::ClearRenderTarget(bool clearDepth, bool clearColor, Color c) {
    if (!GraphicsDevice::available()) return;
    RenderTexture* rt = RenderTexture::active();
    GLuint fbo = rt ? rt->Framebuffer().id : 0;
    if (rt && !fbo) return;
    gl::BindFramebuffer(fbo);
    // glClear is confined to the scissor box, so the box is switched off to reach the whole
    // target.
    gl::SetScissor({});
    bool hasDepth = rt ? rt->depth() > 0 : true;
    bool hasStencil = rt ? rt->hasStencil() : true;
    gl::Clear(clearColor, clearDepth && hasDepth, clearDepth && hasStencil, c.r, c.g, c.b, c.a);
    if (rt) rt->MarkRendered();
}

}  // namespace engine
