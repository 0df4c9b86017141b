/*
 * Keeps a paintable page in a render texture and turns pointer events into strokes on it. Events
 * pass through ToCanvas to the Drawer, while RenderTextureCamera renders into the texture without
 * clearing it, so paint builds up. Awake creates the texture, mesh and material, and SetPageConfig
 * later fits them to another page. The page's StartImageTexture links saving and clearing: DoSave
 * writes the drawing into it, and Clear puts it back.
 */
#include "Plugins/Paint/Scripts/Controllers/BackLayer.h"

#include "Plugins/Paint/Scripts/Camera/WorldCameraWithRaycast.h"
#include "Plugins/Paint/Scripts/Configs/Page/PageConfig.h"
#include "Plugins/Paint/Scripts/Controllers/Drawer.h"
#include "Plugins/Paint/Scripts/Controllers/RenderTextureCamera.h"
#include "Plugins/Paint/Scripts/Utils/MeshUtil.h"
#include "Plugins/Paint/Scripts/Utils/TextureUtil.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace Controllers {

BackLayer::BackLayer() = default;
BackLayer::~BackLayer() = default;

// The order matters: the page size feeds the bounds, mesh, texture and collider; the material step
// creates _renderTexture, which the camera then takes as its target; and Clear needs that target
// in place.
void BackLayer::Awake() {
    renderTextureCamera->Init(defaultBgColor);
    _drawer = std::make_unique<Drawer>(this);
    _pageSize = pageConfig->GetSize();
    UpdateInputBounds();
    SetUpMesh();
    SetupMaterialWithRenderTexture();
    renderTextureCamera->SetUpTargetTexture(_renderTexture);
    SetColliderSize();
    Clear();
}

// Converts world units to canvas pixels, measured from the world origin. At 100 pixels per unit, a
// world x of 1.5 becomes 150.
engine::Vector2 BackLayer::ToCanvas(engine::Vector2 screenPosition) const {
    engine::Vector3 w = cameraWithRaycast->GetWorldPosition(screenPosition);
    const float ppu = static_cast<float>(texturePixelPerUnit);
    return {w.x * ppu, w.y * ppu};
}

void BackLayer::OnPointerDown(engine::PointerEventData& e) {
    engine::Vector2 canvas = ToCanvas(e.position);
    if (StartSound) StartSound();
    // The pointer id goes with every begin, continue and end call, so the drawer can tell the
    // strokes of several fingers apart.
    _drawer->BeginLine(lineConfig, e.pointerId, canvas);
}

void BackLayer::OnDrag(engine::PointerEventData& e) { _drawer->ContinueLine(e.pointerId, ToCanvas(e.position)); }

void BackLayer::OnEndDrag(engine::PointerEventData& e) { _drawer->EndLine(e.pointerId, ToCanvas(e.position)); }

// Ends the line as OnEndDrag does, so EndLine can be called twice for one pointer.
void BackLayer::OnPointerUp(engine::PointerEventData& e) {
    engine::Vector2 canvas = ToCanvas(e.position);
    if (StopSound) StopSound();
    _drawer->EndLine(e.pointerId, canvas);
}

// Extents are half sizes, with the margin added on both sides: a 1000 by 800 page with margin 50
// gives 550 and 450. The centre is a copy of the current position, so moving the layer later does
// not move the bounds.
void BackLayer::UpdateInputBounds() {
    const float m = static_cast<float>(inputThresholdMargin);
    inputBounds_.center = transform()->position();
    inputBounds_.extents = {(_pageSize.x + 2 * m) * 0.5f, (_pageSize.y + 2 * m) * 0.5f, 0.5f};
}

void BackLayer::SetUpMesh() {
    if (meshFilter) meshFilter->SetMesh(Utils::MeshUtil::CreatePlaneMesh(_pageSize.x, _pageSize.y));
}

void BackLayer::SetupMaterialWithRenderTexture() {
    auto material = std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Transparent"));
    // The texture is created even without a mesh renderer, because the camera and the save methods
    // use it too.
    _renderTexture = Utils::TextureUtil::SetupRenderTextureOnMaterial(*material, _pageSize.x, _pageSize.y);
    if (meshRenderer) meshRenderer->SetMaterial(material);
}

void BackLayer::SetColliderSize() {
    const float ppu = static_cast<float>(texturePixelPerUnit);
    // The collider is measured in world units: 1000 pixels at 100 per unit make it 10 wide.
    if (collider) collider->SetSize({_pageSize.x / ppu, _pageSize.y / ppu});
}

// Needs a non-null config and a layer whose Awake has run, since UpdateSize works on the texture
// and material made there. Whatever was painted on the previous page and not saved is lost in the
// final Clear.
void BackLayer::SetPageConfig(std::shared_ptr<Configs::Page::PageConfig> newPageConfig) {
    pageConfig = std::move(newPageConfig);
    _pageSize = pageConfig->GetSize();
    UpdateInputBounds();
    UpdateSize();
    // UpdateSize has already attached the texture; this call is still needed because it also
    // recalculates the camera's size and aspect.
    renderTextureCamera->SetUpTargetTexture(_renderTexture);
    SetColliderSize();
    Clear();
}

void BackLayer::UpdateSize() {
    // The camera lets go of the old texture before it is resized or replaced, and gets the
    // resulting one below.
    renderTextureCamera->SetTargetTexture(nullptr);
    _renderTexture = Utils::TextureUtil::UpdateRenderTextureSize(_renderTexture, _pageSize.x, _pageSize.y);
    if (meshRenderer) meshRenderer->material()->SetMainTexture(_renderTexture);
    renderTextureCamera->SetTargetTexture(_renderTexture);
    if (meshFilter && sprite) meshFilter->SetMesh(Utils::MeshUtil::CreateMeshFromSprite(*sprite));
}

// A start picture takes precedence over the plain colour, so clearing a page that was loaded or
// saved returns it to that picture, not to an empty page.
void BackLayer::Clear() {
    if (pageConfig && pageConfig->StartImageTexture)
        renderTextureCamera->ClearRenderTextureWith(*pageConfig->StartImageTexture);
    else
        renderTextureCamera->ClearRenderTextureWith(defaultBgColor);
}

// Returns a new texture on each call and leaves the page config unchanged, unlike DoSave.
std::shared_ptr<engine::Texture2D> BackLayer::GetPaintedTexture() {
    engine::RenderTexture* previous = engine::RenderTexture::active();
    // ReadPixels copies from the active render texture, so the page is made active for the read
    // and the previous one is restored afterwards.
    engine::RenderTexture::SetActive(_renderTexture.get());
    const int w = _renderTexture->width(), h = _renderTexture->height();
    auto texture = std::make_shared<engine::Texture2D>(w, h, engine::TextureFormat::RGBA32, false);
    texture->ReadPixels(engine::Rect{0, 0, static_cast<float>(w), static_cast<float>(h)}, 0, 0);
    texture->Apply();
    engine::RenderTexture::SetActive(previous);
    return texture;
}

bool BackLayer::DoSave() {
    engine::RenderTexture* previous = engine::RenderTexture::active();
    engine::RenderTexture::SetActive(_renderTexture.get());
    const int w = _renderTexture->width(), h = _renderTexture->height();
    // An existing start picture is overwritten in place, so everyone sharing that texture sees the
    // new drawing. Only a page without one gets a new texture, in RGB24 and so without alpha.
    std::shared_ptr<engine::Texture2D> texture = pageConfig->StartImageTexture;
    if (!texture) texture = std::make_shared<engine::Texture2D>(w, h, engine::TextureFormat::RGB24, false);
    texture->ReadPixels(engine::Rect{0, 0, static_cast<float>(w), static_cast<float>(h)}, 0, 0);
    texture->Apply();
    // Set before the file is written, so Clear returns to this drawing even if the save fails; the
    // result reports the file write alone.
    pageConfig->StartImageTexture = texture;
    engine::RenderTexture::SetActive(previous);
    return Utils::TextureUtil::SaveTextureToFile(*texture, pageConfig->uniqueName);
}

// ---- RenderTextureCamera

const std::shared_ptr<engine::RenderTexture>& RenderTextureCamera::TargetTexture() const { return cumera->targetTexture(); }
void RenderTextureCamera::SetTargetTexture(std::shared_ptr<engine::RenderTexture> t) { cumera->SetTargetTexture(std::move(t)); }

void RenderTextureCamera::Init(const engine::Color& backgroundColor) {
    cumera->SetOrthographic(true);
    // With no clearing between renders, each one paints over what the texture already holds.
    cumera->SetClearFlags(engine::CameraClearFlags::Nothing);
    cumera->SetBackgroundColor(backgroundColor);
}

void RenderTextureCamera::SetUpTargetTexture(std::shared_ptr<engine::RenderTexture> renderTexture) {
    cumera->SetTargetTexture(std::move(renderTexture));
    UpdateCameraSize();
}

void RenderTextureCamera::UpdateCameraSize() {
    const auto& t = cumera->targetTexture();
    if (!t) return;
    // Orthographic size is half the visible height, so one world unit covers one texture pixel: a
    // 1000 by 800 texture gives size 400 and aspect 1.25.
    cumera->SetOrthographicSize(static_cast<float>(t->height()) * 0.5f);
    cumera->SetAspect(static_cast<float>(t->width()) / static_cast<float>(t->height()));
}

// The texture does not change during this call; the colour appears with the camera's next render,
// whereas the picture overload copies at once.
void RenderTextureCamera::ClearRenderTextureWith(engine::Color color) {
    ClearThisRenderTexture([this, color] {
        cumera->SetBackgroundColor(color);
        // The camera's next render clears the page once, then it accumulates again.
        cumera->ClearOnNextRender();
    });
}

void RenderTextureCamera::ClearRenderTextureWith(engine::Texture& imageTexture) {
    ClearThisRenderTexture([this, &imageTexture] {
        engine::Graphics::Blit(&imageTexture, cumera->targetTexture().get());
    });
}

// Runs the action before returning, which is why callers may capture references, and restores the
// previously active render texture so that other rendering code is not redirected to the page.
void RenderTextureCamera::ClearThisRenderTexture(const std::function<void()>& clearAction) {
    engine::RenderTexture* previous = engine::RenderTexture::active();
    engine::RenderTexture::SetActive(cumera->targetTexture().get());
    clearAction();
    engine::RenderTexture::SetActive(previous);
}

}  // namespace Controllers

namespace Plugins::Paint::Scripts::Camera {
engine::Vector3 WorldCameraWithRaycast::GetWorldPosition(const engine::Vector2& screenPosition) const {
    return cumera->ScreenToWorldPoint({screenPosition.x, screenPosition.y, 0});
}
}  // namespace Plugins::Paint::Scripts::Camera
