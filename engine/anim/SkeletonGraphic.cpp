/*
 * Plays a skeletal figure as a canvas graphic. Update advances the player by scaled game time, and
 * a changed pose version marks the vertices dirty. OnPopulateMesh then refills the geometry and
 * records the version it showed, so an unchanged pose costs no refill.
 */
#include "engine/anim/SkeletonGraphic.h"

#include "engine/core/Time.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void SkeletonGraphic::SetSkeletonDataAsset(SkeletonDataAsset asset) {
    player_.Reset(std::move(asset));
    if (player_.valid()) {
        // The initial skin and starting animation are read only here, so they must be set before
        // the asset. Advance(0) then poses the figure without moving time.
        if (!initialSkin_.empty()) player_.skeleton()->SetSkin(initialSkin_);
        if (!startingAnimation_.empty()) player_.state()->SetAnimation(0, startingAnimation_, startingLoop_);
        player_.Advance(0);
    }
    // Needed for an empty asset too, so that the old figure's geometry is cleared.
    SetVerticesDirty();
}

void SkeletonGraphic::Advance(float dt) {
    player_.Advance(dt * timeScale_);
    if (player_.valid() && player_.skeleton()->poseVersion() != shownPose_) SetVerticesDirty();
}

void SkeletonGraphic::Update() { Advance(Time::deltaTime()); }

Texture* SkeletonGraphic::mainTexture() const {
    if (player_.valid() && player_.asset().atlas->texture()) return player_.asset().atlas->texture().get();
    return Graphic::mainTexture();
}

void SkeletonGraphic::SetNativeSize() {
    if (!player_.valid()) return;
    if (auto* rt = rectTransform()) {
        Rect box = player_.asset().data->setupBox();
        rt->SetSizeDelta({box.width, box.height});
    }
}

void SkeletonGraphic::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
    if (!player_.valid()) return;
    // The graphic's own colour is applied by the canvas with the tint; the mesh carries the slot colours.
    const SkeletonMesh& mesh = player_.Mesh(Color::white());
    shownPose_ = player_.skeleton()->poseVersion();
    const Color c = color();
    for (const SkeletonVertex& v : mesh.vertices()) {
        Color vc = v.color;
        // Channels multiply as floats: a slot red of 0.5 under a graphic red of 0.5 gives 0.25.
        vh.AddVert({v.position.x, v.position.y, 0}, Color32(Color{vc.r * c.r, vc.g * c.g, vc.b * c.b, vc.a * c.a}), v.uv);
    }
    const auto& idx = mesh.indices();
    for (size_t i = 0; i + 2 < idx.size(); i += 3) vh.AddTriangle(idx[i], idx[i + 1], idx[i + 2]);
}

}  // namespace engine
