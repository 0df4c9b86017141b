/*
 * Registers a canvas with the UIService while it is enabled and fits a root canvas's RectTransform
 * to the screen or to its camera's view. The setters that influence that fit call UpdateRootRect
 * at once, and it does nothing for a nested or inactive canvas. Root and drawing canvases are
 * found by walking up the parents on each call, so there is no cached answer to refresh after
 * reparenting or disabling. Event camera, pixel rectangle and screen matrix follow from the root
 * canvas's camera.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/internal/CanvasDrawList.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIService.h"

namespace engine {

// registered_ is still set here only if OnDisable has not run since the last enable. The draw list
// is owned through a raw pointer and is freed here.
Canvas::~Canvas() {
    if (registered_)
        if (auto* s = UIService::Find()) s->RemoveCanvas(this);
    delete drawList_;
}

void Canvas::EnsureRectTransform() {
    if (!dynamic_cast<RectTransform*>(transform())) gameObject()->AddComponent<RectTransform>();
}

void Canvas::Awake() { EnsureRectTransform(); }

void Canvas::OnEnable() {
    EnsureRectTransform();
    // A new number is requested on each enable, so switching a canvas off and on again changes its
    // place among those with equal sorting order.
    enableOrder_ = UIService::Get().NextEnableOrder();
    UIService::Get().AddCanvas(this);
    registered_ = true;
    UpdateRootRect();
}

void Canvas::OnDisable() {
    if (registered_)
        if (auto* s = UIService::Find()) s->RemoveCanvas(this);
    registered_ = false;
    renderOrder_ = -1;
}

// Running OnDisable a second time is harmless: registered_ is already false by then, so the
// service is not called again.
void Canvas::OnDestroy() { OnDisable(); }

void Canvas::SetRenderMode(RenderMode m) {
    renderMode_ = m;
    UpdateRootRect();
}

Camera* Canvas::worldCamera() const { return camera_.get(); }

void Canvas::SetWorldCamera(Camera* c) {
    camera_ = c;
    UpdateRootRect();
}

void Canvas::SetPlaneDistance(float d) {
    planeDistance_ = d;
    UpdateRootRect();
}

void Canvas::SetSortingOrder(int order) { sortingOrder_ = order; }
void Canvas::SetOverrideSorting(bool o) { overrideSorting_ = o; }

float Canvas::scaleFactor() const {
    // A nested canvas reports its root's factor and ignores its own scaleFactor_; the r != this
    // test keeps the call from recursing into itself.
    if (!isRootCanvas())
        if (Canvas* r = rootCanvas(); r && r != this) return r->scaleFactor();
    return scaleFactor_;
}

void Canvas::SetScaleFactor(float s) {
    // Zero and negative factors are ignored. On an active root in a screen-space mode, an enabled
    // CanvasScaler replaces the value in the UpdateRootRect call below.
    if (s <= 0) return;
    scaleFactor_ = s;
    UpdateRootRect();
}

bool Canvas::isRootCanvas() const {
    for (Transform* p = transform()->parent(); p; p = p->parent())
        for (auto& c : p->gameObject()->components())
            if (auto* cv = dynamic_cast<Canvas*>(c.get()); cv && cv->enabled() && !cv->IsDestroying()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() const {
    const Canvas* root = this;
    for (Transform* p = transform()->parent(); p; p = p->parent())
        for (auto& c : p->gameObject()->components())
            if (auto* cv = dynamic_cast<Canvas*>(c.get()); cv && cv->enabled() && !cv->IsDestroying()) root = cv;
    return const_cast<Canvas*>(root);
}

// Unlike rootCanvas, this stops at the nearest match. With A above B above C and no overrides, C
// skips B and yields A; if B overrides sorting, C yields B.
Canvas* Canvas::drawingCanvas() const {
    if (overrideSorting_ || isRootCanvas()) return const_cast<Canvas*>(this);
    for (Transform* p = transform()->parent(); p; p = p->parent())
        for (auto& c : p->gameObject()->components())
            if (auto* cv = dynamic_cast<Canvas*>(c.get()); cv && cv->enabled() && !cv->IsDestroying())
                if (cv->overrideSorting() || cv->isRootCanvas()) return cv;
    return const_cast<Canvas*>(this);
}

RectTransform* Canvas::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

Camera* Canvas::eventCamera() const {
    if (renderMode_ == RenderMode::ScreenSpaceOverlay) return nullptr;
    Canvas* root = rootCanvas();
    if (root->renderMode_ == RenderMode::ScreenSpaceOverlay) return nullptr;
    Camera* c = root->camera_.get();
    // Only world-space roots fall back to the main camera. A ScreenSpaceCamera root without a
    // camera yields null and is mapped like an overlay, which matches how UpdateRootRect sizes it.
    if (!c && root->renderMode_ == RenderMode::WorldSpace) c = Camera::main();
    return c;
}

Rect Canvas::pixelRect() const {
    Camera* cam = eventCamera();
    if (cam) return cam->pixelRect();
    return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

Matrix4x4 Canvas::WorldToScreenMatrix(bool* projective) const {
    Camera* cam = eventCamera();
    if (!cam) {
        if (projective) *projective = false;
        return Matrix4x4::identity();
    }
    Rect px = cam->pixelRect();
    Matrix4x4 viewport;
    // Maps -1..1 onto the camera's pixel rectangle: with x 100 and width 800, -1 becomes -400 +
    // 500 = 100 and +1 becomes 900. The offsets sit in the column multiplied by w, so they stay
    // right after a perspective divide.
    viewport.at(0, 0) = px.width * 0.5f;
    viewport.at(1, 1) = px.height * 0.5f;
    viewport.at(0, 3) = px.x + px.width * 0.5f;
    viewport.at(1, 3) = px.y + px.height * 0.5f;
    if (projective) *projective = !cam->orthographic();
    return viewport * cam->viewProjectionMatrix();
}

void Canvas::UpdateRootRect() {
    if (!gameObject() || gameObject()->IsPrefabAsset() || !isActiveAndEnabled() || !isRootCanvas()) return;
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Camera* cam = renderMode_ == RenderMode::ScreenSpaceCamera ? camera_.get() : nullptr;
    if (renderMode_ == RenderMode::WorldSpace) return;
    Rect px = cam ? cam->pixelRect()
                  : Rect{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    float s = scaleFactor_;
    if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->enabled())
        s = scaler->ComputeScaleFactor({px.width, px.height});
    // Written as !(s > 0) so that NaN is caught along with zero and negative values; infinity is
    // caught by isfinite.
    if (!(s > 0) || !std::isfinite(s)) s = 1.0f;
    scaleFactor_ = s;

    // Size in canvas units: 1920x1080 pixels at factor 1.5 gives 1280x720, and the world scale set
    // below stretches that back over the pixels.
    Vector2 size{px.width / s, px.height / s};
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta(size);
    Vector3 position;
    Quaternion rotation;
    float worldScale;
    if (!cam) {
        // The pivot is the centre, so the position is too: (960, 540) for a 1920x1080 screen puts
        // the lower left corner at the origin.
        position = {px.x + px.width * 0.5f, px.y + px.height * 0.5f, 0};
        worldScale = s;
    } else {
        Transform* ct = cam->transform();
        rotation = ct->rotation();
        position = ct->position() + ct->forward() * planeDistance_;
        // Height of the view at the plane distance. With a 60 degree field of view and distance
        // 100 it is 2 * 100 * tan(30°), about 115.5, so a canvas 720 units high gets a scale of
        // about 0.16.
        float worldHeight = cam->orthographic()
                                ? 2.0f * cam->orthographicSize()
                                : 2.0f * planeDistance_ * std::tan(cam->fieldOfView() * 0.5f * Mathf::Deg2Rad);
        worldScale = px.height > 0 ? worldHeight / size.y : 1.0f;
        // The canvas is centred on the view's centre line; a viewport off the target's centre moves with it.
    }
    // A root canvas may still have ordinary parents, so their scale is divided out: 1.5 under a
    // parent scaled by 3 becomes 0.5. A parent axis scaled to zero gives 0 instead of a division
    // by zero.
    Vector3 parentScale = transform()->parent() ? transform()->parent()->lossyScale() : Vector3::one();
    auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    Vector3 local{div(worldScale, parentScale.x), div(worldScale, parentScale.y), div(worldScale, parentScale.z)};
    if (!(rt->localScale() == local)) rt->SetLocalScale(local);
    if (!(rt->rotation() == rotation)) rt->SetRotation(rotation);
    if (!(rt->position() == position)) rt->SetPosition(position);
}

void Canvas::ForceUpdateCanvases() { UIService::Get().UpdateCanvases(); }

const CanvasDrawList& Canvas::drawList() const { return const_cast<Canvas*>(this)->mutableDrawList(); }

// The list is created on first request, so drawList() returns a list even for a canvas that was
// never built.
CanvasDrawList& Canvas::mutableDrawList() {
    if (!drawList_) drawList_ = new CanvasDrawList();
    return *drawList_;
}

}  // namespace engine
