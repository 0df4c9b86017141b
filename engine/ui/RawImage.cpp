/*
 * Draws one rectangle with a texture, or the white texture when none is set; setters mark the
 * vertices dirty only on a real change.
 */
#include "engine/ui/RawImage.h"

#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void RawImage::SetTexture(std::shared_ptr<Texture> t) {
    if (t == texture_) return;
    texture_ = std::move(t);
    SetVerticesDirty();
}

void RawImage::SetUvRect(Rect r) {
    if (r == uvRect_) return;
    uvRect_ = r;
    SetVerticesDirty();
}

Texture* RawImage::mainTexture() const { return texture_ ? texture_.get() : whiteTexture(); }

void RawImage::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!texture_ || !rt) return;
    // With both anchors equal, the parent's size adds nothing and sizeDelta is the full size: a
    // 512-pixel width with uv width 0.5 gives 256.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta({static_cast<float>(texture_->width()) * uvRect_.width,
                      static_cast<float>(texture_->height()) * uvRect_.height});
    SetAllDirty();
}

void RawImage::OnPopulateMesh(VertexHelper& vh) {
    RectTransform* rt = rectTransform();
    vh.AddRect(rt ? rt->rect() : Rect{}, uvRect_, Color32(color()));
}

}  // namespace engine
