/*
 * Keeps a graphic's colours, tint fade and cached mesh, and creates the shared default materials
 * and white texture on first request. Setters only raise a version number; GetMesh compares it
 * with the version last built and rebuilds when they differ. A fade registers the graphic with
 * UIService once, and StepFade then moves the tint until it returns false.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UIInterfaces.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIService.h"
#include "engine/ui/internal/UiResources.h"

namespace engine {

// The service was given a raw pointer, so a registered graphic must be taken out before it dies.
Graphic::~Graphic() {
    if (fadeRegistered_)
        if (auto* s = UIService::Find()) s->RemoveFade(this);
}

void Graphic::SetColor(Color c) {
    if (c == color_) return;
    color_ = c;
    SetVerticesDirty();
}

std::shared_ptr<Material> Graphic::material() const { return material_ ? material_ : defaultMaterial(); }

void Graphic::SetMaterial(std::shared_ptr<Material> m) {
    material_ = std::move(m);
    SetMaterialDirty();
}

const std::shared_ptr<Material>& Graphic::defaultMaterial() { return ui_detail::UiResources::Current().defaultMaterial(); }

Texture* Graphic::whiteTexture() { return ui_detail::UiResources::Current().whiteTexture().get(); }

namespace ui_detail {

UiResources::UiResources(World&) {}
UiResources::~UiResources() = default;

const std::shared_ptr<Material>& UiResources::defaultMaterial() {
    if (!default_) default_ = std::make_shared<Material>("UI/Default");
    return default_;
}

const std::shared_ptr<Texture2D>& UiResources::whiteTexture() {
    if (!white_) {
        white_ = std::make_shared<Texture2D>(4, 4, TextureFormat::RGBA32);
        white_->SetName("UIWhite");
        white_->Fill(Color32(255, 255, 255, 255));
        white_->Apply();
    }
    return white_;
}

const std::shared_ptr<Material>& UiResources::maskMaterial() {
    if (!mask_) mask_ = std::make_shared<Material>("Sprites/Mask");
    return mask_;
}

}  // namespace ui_detail

Texture* Graphic::mainTexture() const { return whiteTexture(); }

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

Canvas* Graphic::canvas() const {
    for (Transform* t = transform(); t; t = t->parent())
        for (auto& c : t->gameObject()->components())
            if (auto* cv = dynamic_cast<Canvas*>(c.get()); cv && cv->enabled() && !cv->IsDestroying()) return cv;
    return nullptr;
}

// Cancels a running fade but leaves the registration; the next StepFade clears it, or a new fade
// reuses it.
void Graphic::SetCanvasRendererColor(Color c) {
    tint_ = c;
    fade_.active = false;
}

void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB) {
    if (!useRGB && !useAlpha) return;
    Color to = target;
    // Channels left out keep the current tint: a white tint with target (1, 0, 0, 0.5) and alpha
    // only goes to (1, 1, 1, 0.5).
    if (!useRGB) to = {tint_.r, tint_.g, tint_.b, target.a};
    if (!useAlpha) to.a = tint_.a;
    if (duration <= 0.0f || to == tint_) {
        tint_ = to;
        fade_.active = false;
        return;
    }
    // Starting from the current tint lets a new fade take over from an unfinished one without a
    // jump.
    fade_ = {tint_, to, duration, 0.0f, ignoreTimeScale, true};
    if (!fadeRegistered_) {
        UIService::Get().AddFade(this);
        fadeRegistered_ = true;
    }
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    CrossFadeColor(Color(tint_.r, tint_.g, tint_.b, alpha), duration, ignoreTimeScale, true, false);
}

// Returning false also clears fadeRegistered_, so the caller must drop the graphic then, as the
// next fade adds it again. With duration 0.5 and steps of 0.2, t runs 0.4, 0.8, 1.2, and the last
// step lands exactly on the target.
bool Graphic::StepFade(float dt, float unscaledDt) {
    if (!fade_.active) {
        fadeRegistered_ = false;
        return false;
    }
    fade_.elapsed += fade_.ignoreTimeScale ? unscaledDt : dt;
    float t = fade_.duration > 0 ? fade_.elapsed / fade_.duration : 1.0f;
    if (t >= 1.0f) {
        tint_ = fade_.to;
        fade_.active = false;
        fadeRegistered_ = false;
        return false;
    }
    tint_ = Color::Lerp(fade_.from, fade_.to, t);
    return true;
}

void Graphic::SetLayoutDirty() {
    if (auto* rt = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(rt);
}

void Graphic::OnEnable() {
    SetAllDirty();
}

void Graphic::OnDisable() { SetLayoutDirty(); }

const VertexHelper& Graphic::GetMesh() {
    RectTransform* rt = rectTransform();
    uint64_t rv = rt ? rt->rectVersion() : 0;
    if (meshBuiltVersion_ != meshDirtyVersion_ || rv != builtRectVersion_ || builtTransform_ != transform() ||
        MeshOutOfDate()) {
        // Versions are recorded before building, so a SetVerticesDirty call made during the build
        // causes another rebuild on the next GetMesh.
        meshBuiltVersion_ = meshDirtyVersion_;
        builtRectVersion_ = rv;
        builtTransform_ = transform();
        mesh_.Clear();
        OnPopulateMesh(mesh_);
        // Modifiers run in component order, each on the result of the one before. Disabled
        // behaviours are skipped.
        for (auto& c : gameObject()->components())
            if (auto* m = dynamic_cast<IMeshModifier*>(c.get()))
                if (auto* b = dynamic_cast<Behaviour*>(c.get()); !b || (b->enabled() && !b->IsDestroying()))
                    m->ModifyMesh(mesh_);
    }
    return mesh_;
}

void Graphic::OnPopulateMesh(VertexHelper& vh) {
    RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect{};
    vh.AddRect(r, Rect(0, 0, 1, 1), Color32(color_));
}

bool Graphic::IsRaycastLocationValid(Vector2) const { return true; }

}  // namespace engine
