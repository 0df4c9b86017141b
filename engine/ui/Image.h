#pragma once
// A sprite drawn in a RectTransform.
//   Simple: the sprite stretched over the rectangle (or fitted inside it with preserveAspect).
//   Sliced: nine-sliced by the sprite's border (left, bottom, right, top in pixels): corners keep their size,
//           edges stretch one way, the centre both ways (fillCenter = false leaves it out). Borders shrink
//           together when the rectangle is smaller than they are. pixelsPerUnitMultiplier scales them.
//   Filled: a part of the sprite, fillAmount (0..1) of it along fillMethod from fillOrigin: loading bars.
// Without a sprite it is a plain rectangle in its colour. One sprite pixel is one canvas unit at the
// sprite's 100 pixels per unit (the canvas's reference pixels per unit).
//
// alphaHitTestMinimumThreshold > 0 makes the pointer pass through pixels whose alpha is below it (the
// sprite's texture must keep its CPU copy).
#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/UIInterfaces.h"

namespace engine {

class Sprite;

class Image : public Graphic, public ILayoutElement {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical };
    enum class OriginHorizontal { Left = 0, Right = 1 };
    enum class OriginVertical { Bottom = 0, Top = 1 };

    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> s);
    // Drawn instead of sprite while set (the SpriteSwap transition).
    const std::shared_ptr<Sprite>& overrideSprite() const { return overrideSprite_ ? overrideSprite_ : sprite_; }
    void SetOverrideSprite(std::shared_ptr<Sprite> s);

    Type type() const { return type_; }
    void SetType(Type t) { Set(type_, t); }
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool p) { Set(preserveAspect_, p); }
    bool fillCenter() const { return fillCenter_; }
    void SetFillCenter(bool f) { Set(fillCenter_, f); }
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { Set(fillMethod_, m); }
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float f) { Set(fillAmount_, Mathf::Clamp01(f)); }
    // 0: left or bottom, 1: right or top.
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int o) { Set(fillOrigin_, o); }
    float pixelsPerUnitMultiplier() const { return ppuMultiplier_; }
    void SetPixelsPerUnitMultiplier(float m) { Set(ppuMultiplier_, m > 0.01f ? m : 0.01f); }
    float alphaHitTestMinimumThreshold() const { return alphaThreshold_; }
    void SetAlphaHitTestMinimumThreshold(float t) { alphaThreshold_ = t; }

    // Sprite pixels per canvas unit (the sprite's pixels per unit over the canvas's reference).
    float pixelsPerUnit() const;
    bool hasBorder() const;

    Texture* mainTexture() const override;
    void SetNativeSize() override;
    bool IsRaycastLocationValid(Vector2 localPoint) const override;

    float minWidth() const override { return 0; }
    float preferredWidth() const override;
    float flexibleWidth() const override { return -1; }
    float minHeight() const override { return 0; }
    float preferredHeight() const override;
    float flexibleHeight() const override { return -1; }

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    template <class T>
    void Set(T& field, T v) {
        if (field == v) return;
        field = v;
        SetVerticesDirty();
    }
    // The rectangle drawn: the RectTransform's, fitted to the sprite's aspect when preserveAspect.
    Rect DrawingRect(bool shouldPreserveAspect) const;
    Vector4 AdjustedBorders(Vector4 border, const Rect& r) const;
    void PopulateSimple(VertexHelper& vh, const Sprite* s, Color32 c) const;
    void PopulateSliced(VertexHelper& vh, const Sprite* s, Color32 c) const;
    void PopulateFilled(VertexHelper& vh, const Sprite* s, Color32 c) const;

    std::shared_ptr<Sprite> sprite_, overrideSprite_;
    Type type_ = Type::Simple;
    bool preserveAspect_ = false;
    bool fillCenter_ = true;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    float fillAmount_ = 1.0f;
    int fillOrigin_ = 0;
    float ppuMultiplier_ = 1.0f;
    float alphaThreshold_ = 0.0f;
};

}  // namespace engine
