/*
 * Draws a frame from the lists of cameras, renderers, masks, lights and overlays that register
 * here. A hook in the world's Render phase calls RenderFrame, which renders the enabled cameras by
 * depth, then the overlays on top, then drops the queued meshes. Within a camera, masks come
 * first, then the sorted renderers, then the queued meshes, all through one shared batch. Counters
 * gather in current_ and are copied to stats_ when the frame is complete.
 */
#include "engine/render/RenderPipeline.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light2D.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/internal/RenderInternal.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {
using SteadyClock = std::chrono::steady_clock;
double Seconds(SteadyClock::time_point a, SteadyClock::time_point b) { return std::chrono::duration<double>(b - a).count(); }
// Each bit admits one layer: mask 5 (binary 101) lets layers 0 and 2 through. The unsigned casts
// keep bit 31 usable.
bool OnLayer(int cullingMask, int layer) {
    return (static_cast<uint32_t>(cullingMask) & (1u << static_cast<uint32_t>(layer & 31))) != 0;
}
// Moves the last entry into the gap, so removing b from a, b, c, d leaves a, d, c. Use it only
// where list order does not matter; renderers are sorted for each camera anyway.
template <class T>
void SwapRemove(std::vector<T*>& v, T* x) {
    auto it = std::find(v.begin(), v.end(), x);
    if (it == v.end()) return;
    *it = v.back();
    v.pop_back();
}
}  // namespace

RenderPipeline::RenderPipeline(World& world) : world_(world) {
    hook_ = world_.AddHook(Phase::Render, [this] { RenderFrame(); }, 0);
    renderers_.reserve(256);
    items_.reserve(256);
    meshes_.reserve(16);
}

RenderPipeline::~RenderPipeline() {
    // The hook captures this, so it must go before the pipeline does; the loops below then clear
    // the back pointers so that no registered object is left pointing at a destroyed pipeline.
    world_.RemoveHook(hook_);
    for (Renderer* r : renderers_) r->pipeline_ = nullptr;
    for (Renderer* r : masks_) r->pipeline_ = nullptr;
    for (Camera* c : cameras_) c->pipeline_ = nullptr;
    for (Light2D* l : lights_) l->pipeline_ = nullptr;
}

RenderPipeline* RenderPipeline::Current() {
    World* w = World::CurrentOrNull();
    return w ? &w->Service<RenderPipeline>() : nullptr;
}

void RenderPipeline::Add(Camera* c) {
    if (std::find(cameras_.begin(), cameras_.end(), c) != cameras_.end()) return;
    // A fresh number at each registration, so a camera removed and added again draws after the
    // others of its depth.
    c->order_ = ++cameraSeq_;
    cameras_.push_back(c);
}
void RenderPipeline::Remove(Camera* c) {
    // Keeps the switch-on order, which Camera::main relies on.
    std::erase(cameras_, c);
    // Meshes queued for this camera are disabled, not erased: RenderCamera skips negative layers.
    // Otherwise a new camera at the same address could pick them up.
    for (auto& m : meshes_)
        if (m.camera == c) m.layer = -1;
}
void RenderPipeline::Add(Renderer* r) {
    // isMask() must give the same answer here and in Remove, or the renderer would be looked for
    // in the wrong list.
    auto& list = r->isMask() ? masks_ : renderers_;
    if (std::find(list.begin(), list.end(), r) == list.end()) list.push_back(r);
}
void RenderPipeline::Remove(Renderer* r) { SwapRemove(r->isMask() ? masks_ : renderers_, r); }
void RenderPipeline::Add(Light2D* l) {
    if (std::find(lights_.begin(), lights_.end(), l) == lights_.end()) lights_.push_back(l);
}
void RenderPipeline::Remove(Light2D* l) { std::erase(lights_, l); }

void RenderPipeline::AddOverlay(OverlayRenderer* o) {
    for (auto& [p, _] : overlays_)
        if (p == o) return;
    overlays_.emplace_back(o, ++overlaySeq_);
}
void RenderPipeline::RemoveOverlay(OverlayRenderer* o) {
    // Only blanked here, because DrawOverlays may be walking the list by index when an overlay
    // removes itself or another. Outside a frame the entry is erased at once; otherwise
    // RenderFrame does it at the end.
    for (auto& e : overlays_)
        if (e.first == o) e.first = nullptr;
    if (!inFrame_) std::erase_if(overlays_, [](const auto& e) { return e.first == nullptr; });
}

// Lasts until the end of the next RenderFrame. The matrix is copied and the shared pointers keep
// mesh and material alive, but the mesh's contents are read at the draw, so edits made before then
// show. A null camera means each camera whose mask admits the layer.
void RenderPipeline::QueueMesh(std::shared_ptr<Mesh> mesh, const Matrix4x4& matrix, std::shared_ptr<Material> material,
                               int layer, Camera* camera) {
    if (!mesh) return;
    if (!material) material = render_detail::DefaultSpriteMaterial();
    meshes_.push_back({std::move(mesh), matrix, std::move(material), layer, camera});
}

void RenderPipeline::RenderFrame() {
    ++frame_;
    current_ = {};
    if (!GraphicsDevice::available()) {
        // Dropped even with nothing to draw on, or the queue would grow each frame without a
        // device.
        meshes_.clear();
        stats_ = current_;
        return;
    }
    inFrame_ = true;
    // Sorting a copy leaves cameras_ in its registration order.
    sortedCameras_.assign(cameras_.begin(), cameras_.end());
    std::sort(sortedCameras_.begin(), sortedCameras_.end(), [](const Camera* a, const Camera* b) {
        if (a->depth() != b->depth()) return a->depth() < b->depth();
        return a->registrationOrder() < b->registrationOrder();
    });
    for (Camera* c : sortedCameras_)
        if (c->isActiveAndEnabled()) RenderCamera(*c);
    DrawOverlays();
    // Only after the last camera, since several may draw the same queued mesh.
    meshes_.clear();
    inFrame_ = false;
    std::erase_if(overlays_, [](const auto& e) { return e.first == nullptr; });
    stats_ = current_;
}

void RenderPipeline::GatherLights(Camera& cam) {
    render_detail::LightUniforms l;
    bool any = false;
    Vector3 ambient{0, 0, 0};
    for (Light2D* light : lights_) {
        if (!OnLayer(cam.cullingMask(), light->gameObject()->layer())) continue;
        any = true;
        Color c = light->color() * light->intensity();
        if (light->lightType() == Light2DType::Global) {
            // Global lights add up and take no slot; point lights beyond kMaxLights are left out,
            // in list order.
            ambient += Vector3{c.r, c.g, c.b};
        } else if (l.count < render_detail::kMaxLights) {
            Vector3 p = light->transform()->position();
            float inner = std::max(0.0f, light->pointLightInnerRadius());
            // The outer radius stays slightly larger than the inner, so the falloff between them
            // has a width above zero.
            float outer = std::max(inner + 1e-4f, light->pointLightOuterRadius());
            float* q = l.position + l.count * 4;
            q[0] = p.x;
            q[1] = p.y;
            q[2] = inner;
            q[3] = outer;
            float* col = l.color + l.count * 3;
            col[0] = c.r;
            col[1] = c.g;
            col[2] = c.b;
            ++l.count;
        }
    }
    // With no light on the camera's layers the default ambient stays. As soon as there is one,
    // only global lights supply ambient, so a lone point light leaves the rest at zero.
    if (any) l.ambient = ambient;
    render_detail::SetLights(l);
}

void RenderPipeline::RenderCamera(Camera& cam) {
    if (!GraphicsDevice::available()) return;
    RenderTexture* rt = cam.targetTexture().get();
    // Framebuffer 0 is the screen; a render texture that yields no framebuffer skips the camera.
    GLuint fbo = rt ? rt->Framebuffer().id : 0;
    if (rt && !fbo) return;
    Vector2Int size = cam.targetSize();
    Rect pr = cam.pixelRect();
    // Rounded, not cut off, so a width computed as 639.9996 gives 640 pixels.
    int vx = static_cast<int>(std::lround(pr.x)), vy = static_cast<int>(std::lround(pr.y));
    int vw = static_cast<int>(std::lround(pr.width)), vh = static_cast<int>(std::lround(pr.height));
    if (vw <= 0 || vh <= 0) return;
    // Anything still queued belongs to the previous target and must go out before the framebuffer
    // changes. The counters are read after it, so this camera's share is a plain difference.
    batch_.Flush();
    int callsBefore = batch_.drawCalls(), vertsBefore = batch_.verticesDrawn();

    gl::BindFramebuffer(fbo);
    gl::SetViewport(vx, vy, vw, vh);
    bool full = vx == 0 && vy == 0 && vw == size.x && vh == size.y;
    // Clears stay inside the viewport.
    gl::SetScissor(full ? ClipRect{} : ClipRect{true, vx, vy, vw, vh});
    bool hasStencil = rt ? rt->hasStencil() : true;
    bool hasDepth = rt ? rt->depth() > 0 : true;
    CameraClearFlags flags = cam.clearFlags();
    // A pending one-time clear forces colour, and depth where there is one, even when the flags
    // say Nothing. Stencil is cleared for every camera, so masks of an earlier one cannot affect
    // it.
    bool clearColor = cam.clearPending() || flags == CameraClearFlags::SolidColor || flags == CameraClearFlags::Skybox;
    bool clearDepth = hasDepth && (flags != CameraClearFlags::Nothing || clearColor);
    Color bg = cam.backgroundColor();
    gl::Clear(clearColor, clearDepth, hasStencil, bg.r, bg.g, bg.b, bg.a);
    cam.ConsumeClearOnce();
    gl::SetScissor({});
    auto t0 = SteadyClock::now();

    Matrix4x4 vp = cam.viewProjectionMatrix();
    batch_.SetDefaultMaterial(render_detail::DefaultSpriteMaterial().get());
    batch_.SetViewProjection(vp);
    GatherLights(cam);
    Transform* ct = cam.transform();
    Vector3 camPos = ct->position(), forward = ct->forward();
    RenderContext ctx{cam, batch_, vp, camPos, forward, hasStencil};

    // What an orthographic camera looking straight along z can see, for culling.
    bool cull = cam.orthographic() && std::fabs(forward.z) > 0.9999f;
    float viewMinX = 0, viewMaxX = 0, viewMinY = 0, viewMaxY = 0;
    if (cull) {
        float hh = cam.orthographicSize(), hw = hh * cam.aspect();
        Vector3 right = ct->right();
        // The half sizes of the upright box around a rolled view. With size 5 and aspect 2, hw is
        // 10 and hh 5: unrolled gives ex 10 and ey 5, a quarter turn gives ex 5 and ey 10.
        float ex = std::fabs(right.x) * hw + std::fabs(right.y) * hh;
        float ey = std::fabs(right.y) * hw + std::fabs(right.x) * hh;
        viewMinX = camPos.x - ex;
        viewMaxX = camPos.x + ex;
        viewMinY = camPos.y - ey;
        viewMaxY = camPos.y + ey;
    }
    // Tests x and y only, and a box that just touches the edge counts as visible. For perspective
    // or tilted cameras everything passes.
    auto visible = [&](const Bounds& b) {
        if (!cull) return true;
        return b.center.x + b.extents.x >= viewMinX && b.center.x - b.extents.x <= viewMaxX &&
               b.center.y + b.extents.y >= viewMinY && b.center.y - b.extents.y <= viewMaxY;
    };
    int mask = cam.cullingMask();

    auto tMasks = SteadyClock::now();
    bool anyMask = false;
    // Masks are drawn ahead of the renderers so that the stencil is ready when those test it.
    for (Renderer* m : masks_) {
        if (!OnLayer(mask, m->gameObject()->layer()) || !m->hasContent() || !visible(m->bounds())) continue;
        anyMask = true;
        m->Draw(ctx);
        m->visibleFrame_ = frame_;
    }
    if (anyMask && !hasStencil && !warnedStencil_) {
        warnedStencil_ = true;
        Debug::LogWarning("[Camera] '" + cam.gameObject()->name() +
                          "' sees sprite masks but its render texture has no stencil (give it depth 24)");
    }
    batch_.Flush();
    auto tSort = SteadyClock::now();
    current_.drawSeconds += Seconds(tMasks, tSort);

    items_.clear();
    bool ortho = cam.orthographic();
    for (Renderer* r : renderers_) {
        if (!OnLayer(mask, r->gameObject()->layer()) || !r->hasContent()) continue;
        Bounds b = r->bounds();
        if (!visible(b)) {
            ++current_.renderersCulled;
            continue;
        }
        Vector3 d = b.center - camPos;
        // Orthographic distance is measured along the view, so moving sideways does not change the
        // order; perspective uses the true distance.
        float dist = ortho ? Vector3::Dot(d, forward) : d.magnitude();
        items_.push_back({r->sharedMaterial()->renderQueue(), SortingLayer::GetLayerValueFromID(r->sortingLayerID()),
                          r->sortingOrder(), dist, r->GetInstanceID(), r});
    }
    // Larger distance sorts first, so far things are painted before near ones. The instance id
    // settles ties, which keeps equal items from swapping between frames.
    std::sort(items_.begin(), items_.end(), [](const SortItem& a, const SortItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        if (a.distance != b.distance) return a.distance > b.distance;
        return a.id < b.id;
    });
    auto t1 = SteadyClock::now();
    // Setup before the masks counts as sorting time along with the gathering and the sort; the
    // mask drawing between them was added to draw time above.
    current_.sortSeconds += Seconds(t0, tMasks) + Seconds(tSort, t1);

    for (const SortItem& it : items_) {
        it.renderer->Draw(ctx);
        it.renderer->visibleFrame_ = frame_;
    }
    current_.renderersDrawn += static_cast<int>(items_.size());
    // Queued meshes come after all renderers in the order they were queued, with no sorting or
    // culling against the view.
    for (const MeshCommand& m : meshes_) {
        if (m.layer < 0 || (m.camera && m.camera != &cam) || !OnLayer(mask, m.layer)) continue;
        batch_.DrawMesh(*m.mesh, m.matrix, m.material.get());
    }
    batch_.Flush();
    if (rt) rt->MarkRendered();
    current_.drawCalls += batch_.drawCalls() - callsBefore;
    current_.vertices += batch_.verticesDrawn() - vertsBefore;
    ++current_.cameras;
    current_.drawSeconds += Seconds(t1, SteadyClock::now());
    // A call outside RenderFrame adds to the last frame's totals and publishes them at once.
    if (!inFrame_) stats_ = current_;
}

// Clears the screen's depth and stencil at the first request in an overlay pass, so passes that
// need neither skip the cost. Colour is left alone to keep what the cameras drew.
void OverlayContext::UseDepthStencil() {
    if (depthStencilCleared) return;
    depthStencilCleared = true;
    batch.Flush();  // what was queued draws before the clear
    gl::BindFramebuffer(0);
    gl::SetScissor({});
    gl::Clear(false, true, true, 0, 0, 0, 0);
}

void RenderPipeline::DrawOverlays() {
    bool any = false;
    for (auto& e : overlays_)
        if (e.first) any = true;
    if (!any) return;
    auto t0 = SteadyClock::now();
    int callsBefore = batch_.drawCalls(), vertsBefore = batch_.verticesDrawn();
    // Lower overlayOrder draws first and so lies beneath; equal orders follow registration.
    // Blanked entries sort as 0 and are skipped below.
    std::sort(overlays_.begin(), overlays_.end(), [](const auto& a, const auto& b) {
        int oa = a.first ? a.first->overlayOrder() : 0, ob = b.first ? b.first->overlayOrder() : 0;
        if (oa != ob) return oa < ob;
        return a.second < b.second;
    });
    int w = Screen::width(), h = Screen::height();
    batch_.Flush();
    gl::BindFramebuffer(0);
    gl::SetViewport(0, 0, w, h);
    gl::SetScissor({});
    render_detail::SetUnlit();
    batch_.SetDefaultMaterial(render_detail::DefaultUIMaterial().get());
    // One unit is one pixel with the origin at the bottom left: on a 1920 by 1080 screen, (960,
    // 540) is the centre.
    Matrix4x4 proj = Matrix4x4::Ortho(0, static_cast<float>(w), 0, static_cast<float>(h), -1000.0f, 1000.0f);
    OverlayContext ctx{batch_, w, h, proj};
    // Walked by index with the size read each time, because DrawOverlay may add overlays and move
    // the storage; one added now is drawn at the end of this pass.
    for (size_t i = 0; i < overlays_.size(); ++i) {
        OverlayRenderer* o = overlays_[i].first;
        if (!o) continue;
        // Set again for each overlay, as the one before may have changed the matrix.
        batch_.SetViewProjection(proj);
        o->DrawOverlay(ctx);
        batch_.Flush();
    }
    if (ctx.depthStencilCleared) ++current_.overlayDepthStencilClears;
    // Leaves no overlay's stencil or clip behind for whatever draws next.
    gl::SetStencil({});
    gl::SetScissor({});
    current_.drawCalls += batch_.drawCalls() - callsBefore;
    current_.vertices += batch_.verticesDrawn() - vertsBefore;
    current_.drawSeconds += Seconds(t0, SteadyClock::now());
}

}  // namespace engine
