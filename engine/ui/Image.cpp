/*
 * Builds the mesh of a sprite rectangle as a plain quad, a nine-part sliced grid or a partly
 * filled bar, and answers pointer tests against the sprite's alpha. OnPopulateMesh picks the shape
 * by type; DrawingRect, AdjustedBorders and the UV helpers supply the geometry.
 * IsRaycastLocationValid repeats that mapping from position to texture, so the two sides have to
 * change together.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// Corners 0 and 2 are taken as opposite ones; with fewer than four points the whole texture is
// used.
Rect OuterUV(const Sprite* s) {
    const auto& uv = s->uv();
    if (uv.size() < 4) return {0, 0, 1, 1};
    return {uv[0].x, uv[0].y, uv[2].x - uv[0].x, uv[2].y - uv[0].y};
}

// The part inside the borders, whose x, y, z, w are left, bottom, right and top in pixels. In a
// texture 64 wide, a sprite at x 0, 32 wide, with side borders of 8 gives x 0.125 and width 0.25.
Rect InnerUV(const Sprite* s) {
    const Texture2D* t = s->texture().get();
    if (!t || t->width() == 0 || t->height() == 0) return OuterUV(s);
    float tw = static_cast<float>(t->width()), th = static_cast<float>(t->height());
    Rect r = s->rect();
    Vector4 b = s->border();
    return {(r.x + b.x) / tw, (r.y + b.y) / th, (r.width - b.x - b.z) / tw, (r.height - b.y - b.w) / th};
}

// Maps p through three linear segments. With edges 0, 10, 90, 100 and values 0, 0.25, 0.75, 1, p =
// 5 gives 0.125 and p = 50 gives 0.5. Positions outside are clamped to the end values, and an
// empty segment yields its start value instead of dividing by zero.
float Along(const float (&edges)[4], const float (&values)[4], float p) {
    for (int i = 0; i < 3; ++i)
        if (p <= edges[i + 1] || i == 2) {
            float len = edges[i + 1] - edges[i];
            float t = len > 0 ? (p - edges[i]) / len : 0.0f;
            return values[i] + (values[i + 1] - values[i]) * Mathf::Clamp01(t);
        }
    return values[3];
}
}  // namespace

void Image::SetSprite(std::shared_ptr<Sprite> s) {
    if (s == sprite_) return;
    sprite_ = std::move(s);
    SetAllDirty();
}

void Image::SetOverrideSprite(std::shared_ptr<Sprite> s) {
    if (s == overrideSprite_) return;
    overrideSprite_ = std::move(s);
    SetAllDirty();
}

// Sprite pixels per canvas unit: a sprite at 200 on a canvas with reference 100 gives 2, so 64
// pixels cover 32 units.
float Image::pixelsPerUnit() const {
    float spritePpu = overrideSprite() ? overrideSprite()->pixelsPerUnit() : 100.0f;
    Canvas* c = canvas();
    float ref = c ? c->referencePixelsPerUnit() : 100.0f;
    return ref > 0 ? spritePpu / ref : 1.0f;
}

bool Image::hasBorder() const {
    const Sprite* s = overrideSprite().get();
    if (!s) return false;
    Vector4 b = s->border();
    return b.x > 0 || b.y > 0 || b.z > 0 || b.w > 0;
}

Texture* Image::mainTexture() const {
    const Sprite* s = overrideSprite().get();
    return s && s->texture() ? s->texture().get() : whiteTexture();
}

void Image::SetNativeSize() {
    const Sprite* s = overrideSprite().get();
    RectTransform* rt = rectTransform();
    if (!s || !rt) return;
    float ppu = pixelsPerUnit();
    // Bringing the anchors together makes sizeDelta the size itself, with no share of the parent's
    // size added.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta({s->rect().width / ppu, s->rect().height / ppu});
    SetAllDirty();
}

float Image::preferredWidth() const {
    const Sprite* s = overrideSprite().get();
    if (!s) return 0;
    // A sliced sprite asks only for its borders, since the middle can shrink to nothing.
    if (type_ == Type::Sliced && hasBorder()) return (s->border().x + s->border().z) / pixelsPerUnit();
    return s->rect().width / pixelsPerUnit();
}

float Image::preferredHeight() const {
    const Sprite* s = overrideSprite().get();
    if (!s) return 0;
    if (type_ == Type::Sliced && hasBorder()) return (s->border().y + s->border().w) / pixelsPerUnit();
    return s->rect().height / pixelsPerUnit();
}

Rect Image::DrawingRect(bool shouldPreserveAspect) const {
    RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect{};
    const Sprite* s = overrideSprite().get();
    // Without a RectTransform the rectangle is empty and returns here, which is why rt needs no
    // check below.
    if (!shouldPreserveAspect || !s || s->rect().height <= 0 || r.height <= 0 || r.width <= 0) return r;
    float spriteRatio = s->rect().width / s->rect().height;
    float rectRatio = r.width / r.height;
    Vector2 pivot = rt->pivot();
    // The spare length is split by the pivot, so the pivot point stays put. A square sprite in a
    // 200 by 100 rectangle becomes 100 wide, and pivot.x 0.5 moves it right by 50.
    if (spriteRatio > rectRatio) {
        float old = r.height;
        r.height = r.width / spriteRatio;
        r.y += (old - r.height) * pivot.y;
    } else {
        float old = r.width;
        r.width = r.height * spriteRatio;
        r.x += (old - r.width) * pivot.x;
    }
    return r;
}

// Shrinks opposite borders in proportion when they don't fit, so the sliced edges never cross.
// Borders 30 and 10 in width 20 are halved to 15 and 5. Each axis is handled separately.
Vector4 Image::AdjustedBorders(Vector4 b, const Rect& r) const {
    float h = b.x + b.z, v = b.y + b.w;
    if (r.width < h && h > 0) {
        float k = r.width / h;
        b.x *= k;
        b.z *= k;
    }
    if (r.height < v && v > 0) {
        float k = r.height / v;
        b.y *= k;
        b.w *= k;
    }
    return b;
}

void Image::OnPopulateMesh(VertexHelper& vh) {
    const Sprite* s = overrideSprite().get();
    Color32 c(color());
    if (!s) {
        // A plain rectangle; filling still applies (a bar in a flat colour).
        if (type_ == Type::Filled)
            PopulateFilled(vh, nullptr, c);
        else
            vh.AddRect(DrawingRect(false), Rect(0, 0, 1, 1), c);
        return;
    }
    switch (type_) {
        case Type::Simple: PopulateSimple(vh, s, c); break;
        case Type::Sliced:
            // Without borders there is nothing to slice, so the sprite is drawn as Simple, where
            // preserveAspect_ applies again.
            if (hasBorder())
                PopulateSliced(vh, s, c);
            else
                PopulateSimple(vh, s, c);
            break;
        case Type::Filled: PopulateFilled(vh, s, c); break;
    }
}

void Image::PopulateSimple(VertexHelper& vh, const Sprite* s, Color32 c) const {
    vh.AddRect(DrawingRect(preserveAspect_), OuterUV(s), c);
}

void Image::PopulateSliced(VertexHelper& vh, const Sprite* s, Color32 c) const {
    Rect r = DrawingRect(false);
    Rect outer = OuterUV(s), inner = InnerUV(s);
    float ppu = pixelsPerUnit() * ppuMultiplier_;
    Vector4 b = s->border();
    b = AdjustedBorders({b.x / ppu, b.y / ppu, b.z / ppu, b.w / ppu}, r);
    // Four edges per axis bound the nine cells, paired with the texture edges below: corners keep
    // their size while the middle row and column stretch.
    float x[4] = {r.xMin(), r.xMin() + b.x, r.xMax() - b.z, r.xMax()};
    float y[4] = {r.yMin(), r.yMin() + b.y, r.yMax() - b.w, r.yMax()};
    float u[4] = {outer.xMin(), inner.xMin(), inner.xMax(), outer.xMax()};
    float v[4] = {outer.yMin(), inner.yMin(), inner.yMax(), outer.yMax()};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (!fillCenter_ && i == 1 && j == 1) continue;
            float w = x[i + 1] - x[i], h = y[j + 1] - y[j];
            // Borders that use up the whole width or height leave empty middle cells, which add no
            // quad.
            if (w <= 0 || h <= 0) continue;
            vh.AddRect({x[i], y[j], w, h}, {u[i], v[j], u[i + 1] - u[i], v[j + 1] - v[j]}, c);
        }
}

void Image::PopulateFilled(VertexHelper& vh, const Sprite* s, Color32 c) const {
    if (fillAmount_ <= 0.0f) return;
    Rect r = DrawingRect(preserveAspect_);
    Rect uv = s ? OuterUV(s) : Rect(0, 0, 1, 1);
    // Origin 1 fills from the right or top; any other value fills from the left or bottom.
    bool fromEnd = fillOrigin_ == 1;
    // Rectangle and UV are cut by the same fraction, so the sprite is uncovered rather than
    // squeezed.
    if (fillMethod_ == FillMethod::Horizontal) {
        float w = r.width * fillAmount_, uw = uv.width * fillAmount_;
        if (fromEnd) {
            // The far edge must be read before the width changes. For width 200 and fill 0.25, w
            // is 50 and x moves by 150.
            r.x = r.xMax() - w;
            uv.x = uv.xMax() - uw;
        }
        r.width = w;
        uv.width = uw;
    } else {
        float h = r.height * fillAmount_, vh2 = uv.height * fillAmount_;
        if (fromEnd) {
            r.y = r.yMax() - h;
            uv.y = uv.yMax() - vh2;
        }
        r.height = h;
        uv.height = vh2;
    }
    vh.AddRect(r, uv, c);
}

bool Image::IsRaycastLocationValid(Vector2 p) const {
    if (alphaThreshold_ <= 0.0f) return true;
    const Sprite* s = overrideSprite().get();
    // Pixels that cannot be read count as a hit, leaving the rectangle test to decide.
    if (!s || !s->texture() || !s->texture()->isReadable()) return true;
    Rect outer = OuterUV(s);
    float u, v;
    // Uses the same edges as PopulateSliced, so the sampled texel is the one drawn at p.
    if (type_ == Type::Sliced && hasBorder()) {
        Rect r = DrawingRect(false);
        Rect inner = InnerUV(s);
        float ppu = pixelsPerUnit() * ppuMultiplier_;
        Vector4 b = s->border();
        b = AdjustedBorders({b.x / ppu, b.y / ppu, b.z / ppu, b.w / ppu}, r);
        float x[4] = {r.xMin(), r.xMin() + b.x, r.xMax() - b.z, r.xMax()};
        float y[4] = {r.yMin(), r.yMin() + b.y, r.yMax() - b.w, r.yMax()};
        float us[4] = {outer.xMin(), inner.xMin(), inner.xMax(), outer.xMax()};
        float vs[4] = {outer.yMin(), inner.yMin(), inner.yMax(), outer.yMax()};
        u = Along(x, us, p.x);
        v = Along(y, vs, p.y);
    } else {
        Rect r = DrawingRect(preserveAspect_);
        if (!r.Contains(p) || r.width <= 0 || r.height <= 0) return false;
        u = outer.x + (p.x - r.x) / r.width * outer.width;
        v = outer.y + (p.y - r.y) / r.height * outer.height;
        if (type_ == Type::Filled) {
            // Outside the filled part nothing is drawn.
            float f = fillMethod_ == FillMethod::Horizontal ? (p.x - r.x) / r.width : (p.y - r.y) / r.height;
            // Measures from the far end instead: 0.9 becomes 0.1, which a fill of 0.25 covers.
            if (fillOrigin_ == 1) f = 1.0f - f;
            if (f > fillAmount_) return false;
        }
    }
    // Only the texture's alpha counts here; the graphic's own colour and tint play no part.
    return s->texture()->GetPixelBilinear(u, v).a >= alphaThreshold_;
}

}  // namespace engine
